#pragma once
// Display and picking meshes of one body. Face and edge records keep their index in the body's
// face and edge order (kernel::indexed_faces / indexed_edges); look them up by that index, since a
// face or edge that could not be processed is left out of the lists.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/polyline.h"
#include "core/value.h"

namespace corvalen {

struct FaceInfo {
  int face_idx = 0;
  std::string body_name;
  bool is_planar = false;
  std::array<double, 3> center{};
  std::array<double, 3> normal{0, 0, 1};
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<Polyline> boundary_polys;
  Value plane_data;

  bool operator==(const FaceInfo&) const = default;
};

struct EdgeInfo {
  int edge_idx = 0;
  std::string body_name;
  Polyline polyline;
  bool is_line = false;
  double length = 0.0;

  bool operator==(const EdgeInfo&) const = default;
};

struct MeshData {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<float, 3>> normals;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<Polyline> edges;
  std::array<double, 6> bbox{};
  std::array<float, 4> color{0.75f, 0.77f, 0.8f, 1.0f};
  std::vector<FaceInfo> faces_info;
  std::vector<EdgeInfo> edge_infos;

  bool operator==(const MeshData&) const = default;
};

// The record of a face or edge by its index in the body's order; nullptr when it was left out.
inline const FaceInfo* find_face_info(const MeshData& mesh, int face_idx) {
  for (const FaceInfo& info : mesh.faces_info)
    if (info.face_idx == face_idx) return &info;
  return nullptr;
}

inline const EdgeInfo* find_edge_info(const MeshData& mesh, int edge_idx) {
  for (const EdgeInfo& info : mesh.edge_infos)
    if (info.edge_idx == edge_idx) return &info;
  return nullptr;
}

}  // namespace corvalen
