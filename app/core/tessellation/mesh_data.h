#pragma once
// Display and picking meshes of one body.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"

namespace corvalen {

using Polyline = std::vector<std::array<float, 3>>;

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
};

struct EdgeInfo {
  int edge_idx = 0;
  std::string body_name;
  Polyline polyline;
  bool is_line = false;
  double length = 0.0;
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
};

}  // namespace corvalen
