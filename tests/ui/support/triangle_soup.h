#pragma once
// A wavy plate meshed as an imported STL file is: every triangle its own planar face with its own
// corners and flat normals, every cell side one straight two-point edge. Optionally with a square
// hole through the middle. Header-only: the UI tests and the viewport benchmarks both build it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/tessellation/mesh_data.h"

namespace corvalen::test {

struct SoupPlate {
  int cells = 10;         // cells per side; two triangles each
  float size = 100.0f;    // side length, mm, centred on `centre`
  std::array<float, 3> centre{0, 0, 0};
  bool hole = false;      // leaves out the middle fifth of the cells each way
};

// Cells per side for about `triangles` triangles.
inline int soup_cells_for(int triangles) { return std::max(1, static_cast<int>(std::lround(std::sqrt(triangles / 2.0)))); }

inline MeshData triangle_soup(const SoupPlate& plate, const std::string& body_name = "Body 1") {
  const int n = plate.cells;
  const float step = plate.size / static_cast<float>(n);
  const auto in_hole = [&](int i, int j) {
    return plate.hole && 5 * i >= 2 * n && 5 * i < 3 * n && 5 * j >= 2 * n && 5 * j < 3 * n;
  };
  const auto corner = [&](int i, int j) {
    const float x = -plate.size / 2 + step * static_cast<float>(i), y = -plate.size / 2 + step * static_cast<float>(j);
    const float z = 3.0f * std::sin(x * 0.07f) * std::cos(y * 0.05f);
    return std::array<float, 3>{plate.centre[0] + x, plate.centre[1] + y, plate.centre[2] + 10.0f + z};
  };
  MeshData mesh;
  const auto add_triangle = [&](const std::array<float, 3>& a, const std::array<float, 3>& b,
                                const std::array<float, 3>& c) {
    const std::array<float, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    std::array<float, 3> normal{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (float& k : normal) k /= length;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.normals.insert(mesh.normals.end(), 3, normal);
    mesh.triangles.push_back({first, first + 1, first + 2});
    FaceInfo face;
    face.face_idx = static_cast<int>(mesh.faces_info.size());
    face.body_name = body_name;
    face.is_planar = true;
    face.normal = {normal[0], normal[1], normal[2]};
    face.vertices = {a, b, c};
    face.triangles = {{0, 1, 2}};
    mesh.faces_info.push_back(std::move(face));
  };
  const auto add_edge = [&](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    EdgeInfo edge;
    edge.edge_idx = static_cast<int>(mesh.edge_infos.size());
    edge.body_name = body_name;
    edge.polyline = {a, b};
    edge.is_line = true;
    mesh.edges.push_back(edge.polyline);
    mesh.edge_infos.push_back(std::move(edge));
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (in_hole(i, j)) continue;
      add_triangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
      add_triangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
    }
  // Each cell side once (a side between a cell and the hole still bounds a triangle), and each
  // cell's diagonal.
  const auto cell = [&](int i, int j) { return i >= 0 && j >= 0 && i < n && j < n && !in_hole(i, j); };
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      if (i < n && (cell(i, j) || cell(i, j - 1))) add_edge(corner(i, j), corner(i + 1, j));
      if (j < n && (cell(i, j) || cell(i - 1, j))) add_edge(corner(i, j), corner(i, j + 1));
      if (cell(i, j)) add_edge(corner(i, j), corner(i + 1, j + 1));
    }
  const float half = plate.size / 2;
  mesh.bbox = {plate.centre[0] - half, plate.centre[1] - half, plate.centre[2] + 7.0,
               plate.centre[0] + half, plate.centre[1] + half, plate.centre[2] + 13.0};
  return mesh;
}

}  // namespace corvalen::test
