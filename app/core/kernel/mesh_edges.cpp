/*
 * Finds the edges of a triangle mesh by sorting its sides, then groups the triangles that share
 * them. In mesh_edges equal keys come to lie side by side, and the length and directions of each
 * run decide how the edge is counted. mesh_parts takes that table, which must be of the same mesh,
 * and joins triangles with a union-find.
 */
#include "core/kernel/mesh_edges.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace corvalen::kernel {
namespace {

struct HalfEdge {
  std::uint64_t key;  // lower node, higher node
  std::uint32_t side; // triangle * 3 + side
  bool forward;       // runs from the lower node to the higher
};

// The signed volume of the tetrahedron of the triangle and the origin.
double tetrahedron_volume(const StlMesh& mesh, const std::array<int, 3>& t) {
  const auto& a = mesh.nodes[static_cast<std::size_t>(t[0])];
  const auto& b = mesh.nodes[static_cast<std::size_t>(t[1])];
  const auto& c = mesh.nodes[static_cast<std::size_t>(t[2])];
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
}

}  // namespace

MeshEdges mesh_edges(const StlMesh& mesh) {
  std::vector<HalfEdge> halves;
  halves.reserve(3 * mesh.triangles.size());
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    for (std::size_t s = 0; s < 3; ++s) {
      const auto a = static_cast<std::uint32_t>(mesh.triangles[t][s]);
      const auto b = static_cast<std::uint32_t>(mesh.triangles[t][(s + 1) % 3]);
      // Both directions give one key: side 1 of triangle 2, from node 7 to node 3, gets 3 in the
      // high half and 7 in the low, side number 7 and forward false. Dividing 7 by 3 later gives
      // back triangle 2, side 1.
      halves.push_back({(std::uint64_t{std::min(a, b)} << 32) | std::max(a, b),
                        static_cast<std::uint32_t>(3 * t + s), a < b});
    }
  std::sort(halves.begin(), halves.end(), [](const HalfEdge& x, const HalfEdge& y) {
    return x.key != y.key ? x.key < y.key : x.side < y.side;
  });
  MeshEdges edges;
  edges.of_triangle.resize(mesh.triangles.size());
  for (std::size_t first = 0; first < halves.size();) {
    std::size_t last = first;
    while (last < halves.size() && halves[last].key == halves[first].key) ++last;
    const int edge = static_cast<int>(edges.ends.size());
    edges.ends.push_back({static_cast<int>(halves[first].key >> 32), static_cast<int>(halves[first].key & 0xffffffffu)});
    for (std::size_t h = first; h < last; ++h) edges.of_triangle[halves[h].side / 3][halves[h].side % 3] = edge;
    const std::size_t uses = last - first;
    if (uses == 1) ++edges.open;
    if (uses > 2) ++edges.crowded;
    // Neighbours that face the same way run along their shared edge in opposite directions; equal
    // directions mean that one of them is turned over.
    if (uses == 2 && halves[first].forward == halves[first + 1].forward) ++edges.same_way;
    first = last;
  }
  return edges;
}

MeshParts mesh_parts(const StlMesh& mesh, const MeshEdges& edges) {
  // Union of the triangles on each edge, then one part per root.
  std::vector<int> root(mesh.triangles.size());
  std::iota(root.begin(), root.end(), 0);
  // Each step also points the triangle at its grandparent, which keeps later searches short.
  const auto find = [&root](int t) {
    while (root[static_cast<std::size_t>(t)] != t)
      t = root[static_cast<std::size_t>(t)] = root[static_cast<std::size_t>(root[static_cast<std::size_t>(t)])];
    return t;
  };
  std::vector<int> first_on_edge(edges.ends.size(), -1);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    for (int e : edges.of_triangle[t]) {
      // The first triangle on an edge stands for it and the others join its group. Triangles that
      // meet only at a node stay apart.
      int& first = first_on_edge[static_cast<std::size_t>(e)];
      if (first < 0)
        first = static_cast<int>(t);
      else
        root[static_cast<std::size_t>(find(static_cast<int>(t)))] = find(first);
    }
  MeshParts parts;
  parts.of_triangle.resize(mesh.triangles.size());
  std::vector<int> part_of_root(mesh.triangles.size(), -1);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    int& part = part_of_root[static_cast<std::size_t>(find(static_cast<int>(t)))];
    if (part < 0) {
      part = static_cast<int>(parts.volume.size());
      parts.volume.push_back(0.0);
    }
    parts.of_triangle[t] = part;
    // Over a closed part the origin cancels out and the enclosed volume remains, negative if the
    // facets face inwards. For an open part the sum depends on where the origin lies.
    parts.volume[static_cast<std::size_t>(part)] += tetrahedron_volume(mesh, mesh.triangles[t]);
  }
  return parts;
}

}  // namespace corvalen::kernel
