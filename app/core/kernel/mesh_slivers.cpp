#include "core/kernel/mesh_slivers.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace corvalen::kernel {
namespace {

using Point = std::array<double, 3>;

const Point& at(const StlMesh& mesh, int node) { return mesh.nodes[static_cast<std::size_t>(node)]; }

double squared_distance(const Point& a, const Point& b) {
  double sum = 0.0;
  for (std::size_t k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

// How far along from -> to the node lies, as a share of the side's squared length.
double along(const StlMesh& mesh, int from, int to, int node) {
  const Point &a = at(mesh, from), &b = at(mesh, to), &p = at(mesh, node);
  double dot = 0.0;
  for (std::size_t k = 0; k < 3; ++k) dot += (p[k] - a[k]) * (b[k] - a[k]);
  return dot / squared_distance(a, b);
}

std::uint64_t side_key(int a, int b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b)), high = static_cast<std::uint32_t>(std::max(a, b));
  return (std::uint64_t{low} << 32) | high;
}

}  // namespace

Sliver sliver_of(const StlMesh& mesh, const std::array<int, 3>& facet) {
  std::size_t longest = 0;
  double length = -1.0;
  for (std::size_t s = 0; s < 3; ++s) {
    const double side = squared_distance(at(mesh, facet[s]), at(mesh, facet[(s + 1) % 3]));
    if (side > length) {
      length = side;
      longest = s;
    }
  }
  return Sliver{facet[longest], facet[(longest + 1) % 3], facet[(longest + 2) % 3]};
}

void split_at_slivers(StlMesh& mesh, const std::vector<Sliver>& slivers) {
  if (slivers.empty()) return;
  // Each side holds at most one middle corner; a second corner on the same side belongs to the part
  // of it between its ends and the first.
  std::unordered_map<std::uint64_t, int> middle_of;
  for (const Sliver& sliver : slivers) {
    int from = sliver.from, to = sliver.to;
    for (;;) {
      const auto [known, inserted] = middle_of.try_emplace(side_key(from, to), sliver.middle);
      if (inserted || known->second == sliver.middle) break;
      const int first = known->second;
      if (along(mesh, from, to, sliver.middle) < along(mesh, from, to, first))
        to = first;
      else
        from = first;
    }
  }
  std::vector<std::array<int, 3>> split;
  split.reserve(mesh.triangles.size() + 2 * slivers.size());
  std::vector<std::array<int, 3>> pending;
  for (const std::array<int, 3>& triangle : mesh.triangles) {
    pending.push_back(triangle);
    while (!pending.empty()) {
      const std::array<int, 3> t = pending.back();
      pending.pop_back();
      bool halved = false;
      for (std::size_t s = 0; s < 3 && !halved; ++s) {
        const int a = t[s], b = t[(s + 1) % 3], c = t[(s + 2) % 3];
        const auto found = middle_of.find(side_key(a, b));
        if (found == middle_of.end() || found->second == c) continue;
        const int m = found->second;
        const double share = along(mesh, a, b, m);
        if (!(share > 0.0 && share < 1.0)) continue;  // not between the ends: leave the side whole
        pending.push_back({m, b, c});
        pending.push_back({a, m, c});
        halved = true;
      }
      if (!halved) split.push_back(t);
    }
  }
  mesh.triangles = std::move(split);
}

}  // namespace corvalen::kernel
