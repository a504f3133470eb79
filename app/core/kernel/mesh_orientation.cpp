#include "core/kernel/mesh_orientation.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvalen::kernel {
namespace {

constexpr std::int8_t kUnseen = -1;

// The side of triangle `t` that is edge `e`.
std::size_t side_of(const MeshEdges& edges, std::size_t t, int e) {
  const std::array<int, 3>& sides = edges.of_triangle[t];
  return sides[0] == e ? 0 : sides[1] == e ? 1 : 2;
}

// Whether triangle `t` runs edge `e` from its lower node to its higher, as the file gives it.
bool runs_up(const StlMesh& mesh, const MeshEdges& edges, std::size_t t, int e) {
  return mesh.triangles[t][side_of(edges, t, e)] == edges.ends[static_cast<std::size_t>(e)][0];
}

// The two triangles of each edge.
std::vector<std::array<int, 2>> triangles_of_edges(const MeshEdges& edges) {
  std::vector<std::array<int, 2>> of_edge(edges.ends.size(), {-1, -1});
  for (std::size_t t = 0; t < edges.of_triangle.size(); ++t)
    for (int e : edges.of_triangle[t]) {
      std::array<int, 2>& pair = of_edge[static_cast<std::size_t>(e)];
      pair[pair[0] < 0 ? 0 : 1] = static_cast<int>(t);
    }
  return of_edge;
}

}  // namespace

std::size_t turn_facets_to_agree(StlMesh& mesh, MeshEdges& edges) {
  const std::vector<std::array<int, 2>> of_edge = triangles_of_edges(edges);
  // Per triangle: whether it is turned (1) or kept (0), spread from the first triangle of each part
  // across its edges; then within the part the fewer are turned.
  std::vector<std::int8_t> turned(mesh.triangles.size(), kUnseen);
  std::vector<std::size_t> part, pending;
  std::size_t count = 0;
  for (std::size_t seed = 0; seed < mesh.triangles.size(); ++seed) {
    if (turned[seed] != kUnseen) continue;
    part.clear();
    turned[seed] = 0;
    pending.push_back(seed);
    std::size_t turned_in_part = 0;
    while (!pending.empty()) {
      const std::size_t t = pending.back();
      pending.pop_back();
      part.push_back(t);
      turned_in_part += static_cast<std::size_t>(turned[t]);
      for (int e : edges.of_triangle[t]) {
        const std::array<int, 2>& pair = of_edge[static_cast<std::size_t>(e)];
        const auto other = static_cast<std::size_t>(pair[0] == static_cast<int>(t) ? pair[1] : pair[0]);
        if (turned[other] != kUnseen) continue;
        // The neighbour runs the edge against this triangle once both are as they will be built.
        const bool up = runs_up(mesh, edges, t, e) != (turned[t] == 1);
        turned[other] = runs_up(mesh, edges, other, e) == up ? 1 : 0;
        pending.push_back(other);
      }
    }
    const bool fewer_kept = 2 * turned_in_part > part.size();
    for (std::size_t t : part) {
      if (fewer_kept) turned[t] = static_cast<std::int8_t>(1 - turned[t]);
      if (turned[t] == 0) continue;
      ++count;
      // a c b: sides ac, cb, ba are the edges of ca, bc, ab.
      std::swap(mesh.triangles[t][1], mesh.triangles[t][2]);
      std::array<int, 3>& sides = edges.of_triangle[t];
      std::swap(sides[0], sides[2]);
    }
  }
  edges.same_way = 0;
  for (std::size_t e = 0; e < of_edge.size(); ++e) {
    const auto [a, b] = of_edge[e];
    const int edge = static_cast<int>(e);
    if (runs_up(mesh, edges, static_cast<std::size_t>(a), edge) == runs_up(mesh, edges, static_cast<std::size_t>(b), edge))
      ++edges.same_way;
  }
  return count;
}

}  // namespace corvalen::kernel
