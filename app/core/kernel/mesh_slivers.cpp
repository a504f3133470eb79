#include "core/kernel/mesh_slivers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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

// Slivers that share a side lie on one line. Each line keeps the corners of its slivers in order along
// it; a triangle side that is a side of one of its slivers is split at every corner between its ends.
class SliverLines {
 public:
  SliverLines(const StlMesh& mesh, const std::vector<Sliver>& slivers) : mesh_(mesh) {
    // Slivers joined through their shared sides: each side names the first sliver that has it.
    std::vector<std::size_t> root(slivers.size());
    for (std::size_t i = 0; i < root.size(); ++i) root[i] = i;
    const auto find = [&root](std::size_t i) {
      while (root[i] != i) i = root[i] = root[root[i]];
      return i;
    };
    std::unordered_map<std::uint64_t, std::size_t> first_with;
    for (std::size_t i = 0; i < slivers.size(); ++i)
      for (const std::uint64_t side : sides(slivers[i])) {
        const auto [known, inserted] = first_with.try_emplace(side, i);
        if (!inserted) root[find(i)] = find(known->second);
      }
    std::unordered_map<std::size_t, std::size_t> line_of_root;
    for (std::size_t i = 0; i < slivers.size(); ++i) {
      const auto [known, inserted] = line_of_root.try_emplace(find(i), lines_.size());
      if (inserted) lines_.push_back(Line{slivers[i].from, slivers[i].to, {}});
      Line& line = lines_[known->second];
      for (int corner : {slivers[i].from, slivers[i].middle, slivers[i].to})
        line.corners.emplace_back(along(mesh_, line.from, line.to, corner), corner);
    }
    for (Line& line : lines_) {
      std::sort(line.corners.begin(), line.corners.end());
      line.corners.erase(std::unique(line.corners.begin(), line.corners.end()), line.corners.end());
      corner_count_ += line.corners.size();
    }
    for (const auto& [side, sliver] : first_with) line_of_side_.emplace(side, line_of_root.at(find(sliver)));
  }

  std::size_t corner_count() const { return corner_count_; }

  // The corners of the line strictly between a and b, in order from a, when a b is a side of its slivers.
  void corners_between(int a, int b, std::vector<int>& between) const {
    between.clear();
    const auto found = line_of_side_.find(side_key(a, b));
    if (found == line_of_side_.end()) return;
    const Line& line = lines_[found->second];
    const double at_a = along(mesh_, line.from, line.to, a), at_b = along(mesh_, line.from, line.to, b);
    const auto low = std::upper_bound(line.corners.begin(), line.corners.end(),
                                      std::pair{std::min(at_a, at_b), std::numeric_limits<int>::max()});
    for (auto it = low; it != line.corners.end() && it->first < std::max(at_a, at_b); ++it)
      if (it->second != a && it->second != b) between.push_back(it->second);
    if (at_a > at_b) std::reverse(between.begin(), between.end());
  }

 private:
  struct Line {
    int from, to;                                // two of its corners, which set its direction
    std::vector<std::pair<double, int>> corners;  // how far along from -> to, and the node
  };

  static std::array<std::uint64_t, 3> sides(const Sliver& s) {
    return {side_key(s.from, s.middle), side_key(s.middle, s.to), side_key(s.from, s.to)};
  }

  const StlMesh& mesh_;
  std::vector<Line> lines_;
  std::unordered_map<std::uint64_t, std::size_t> line_of_side_;
  std::size_t corner_count_ = 0;
};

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
  const SliverLines lines(mesh, slivers);
  // A mesh that was closed with its slivers gains about one triangle per corner on each side of a
  // line; past a generous bound the rest is left whole (and the mesh check refuses it as open).
  std::size_t spare = 4 * lines.corner_count() + 16;
  std::vector<std::array<int, 3>> split;
  split.reserve(mesh.triangles.size() + 2 * slivers.size());
  std::vector<std::array<int, 3>> pending;
  std::vector<int> between;
  for (const std::array<int, 3>& triangle : mesh.triangles) {
    pending.push_back(triangle);
    while (!pending.empty()) {
      const std::array<int, 3> t = pending.back();
      pending.pop_back();
      bool fanned = false;
      for (std::size_t s = 0; s < 3 && !fanned; ++s) {
        const int a = t[s], b = t[(s + 1) % 3], c = t[(s + 2) % 3];
        lines.corners_between(a, b, between);
        if (between.empty() || between.size() > spare) continue;
        // a, the corners in order, b: one triangle to c from each piece of the side.
        spare -= between.size();
        int from = a;
        for (int corner : between) {
          pending.push_back({from, corner, c});
          from = corner;
        }
        pending.push_back({from, b, c});
        fanned = true;
      }
      if (!fanned) split.push_back(t);
    }
  }
  mesh.triangles = std::move(split);
}

}  // namespace corvalen::kernel
