#include "core/kernel/mesh_nesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace corvalen::kernel {
namespace {

using Point = std::array<double, 3>;

// Facets of a part whose middles are tested against a larger part.
constexpr std::size_t kProbes = 3;

struct Box {
  Point low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
  Point high{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity()};

  void add(const Point& p) {
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  bool holds(const Point& p) const {
    for (std::size_t k = 0; k < 3; ++k)
      if (p[k] < low[k] || p[k] > high[k]) return false;
    return true;
  }
};

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Whether the ray from the point along a direction that no mesh of axis-aligned or evenly spaced
// facets runs along crosses the triangle (Moller-Trumbore).
bool ray_crosses(const Point& from, const Point& a, const Point& b, const Point& c) {
  static const Point direction = [] {
    const Point d{0.2718281828459045, 0.3141592653589793, 0.9092974268256817};
    const double length = std::sqrt(dot(d, d));
    return Point{d[0] / length, d[1] / length, d[2] / length};
  }();
  const Point ab = minus(b, a), ac = minus(c, a);
  const Point p = cross(direction, ac);
  const double det = dot(ab, p);
  if (det == 0.0) return false;
  const Point s = minus(from, a);
  const double u = dot(s, p) / det;
  if (u < 0.0 || u > 1.0) return false;
  const Point q = cross(s, ab);
  const double v = dot(direction, q) / det;
  if (v < 0.0 || u + v > 1.0) return false;
  return dot(ac, q) / det > 0.0;
}

class ProbeGrid {
 public:
  explicit ProbeGrid(const std::vector<Point>& probes) {
    for (const Point& p : probes) extent_.add(p);
    side_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::cbrt(static_cast<double>(probes.size()))));
    for (std::size_t k = 0; k < 3; ++k) {
      const double span = extent_.high[k] - extent_.low[k];
      scale_[k] = span > 0.0 ? static_cast<double>(side_) / span : 0.0;
    }
    cells_.resize(side_ * side_ * side_);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      std::array<std::size_t, 3> at{};
      for (std::size_t k = 0; k < 3; ++k) at[k] = cell(probes[i][k], k);
      cells_[(at[0] * side_ + at[1]) * side_ + at[2]].push_back(i);
    }
  }

  template <typename Visit>
  void for_each_within(const Box& box, Visit&& visit) const {
    std::array<std::size_t, 3> low{}, high{};
    for (std::size_t k = 0; k < 3; ++k) {
      if (box.high[k] < extent_.low[k] || box.low[k] > extent_.high[k]) return;
      low[k] = cell(box.low[k], k);
      high[k] = cell(box.high[k], k);
    }
    for (std::size_t x = low[0]; x <= high[0]; ++x)
      for (std::size_t y = low[1]; y <= high[1]; ++y)
        for (std::size_t z = low[2]; z <= high[2]; ++z)
          for (std::size_t i : cells_[(x * side_ + y) * side_ + z]) visit(i);
  }

 private:
  std::size_t cell(double value, std::size_t axis) const {
    const double at = std::floor((value - extent_.low[axis]) * scale_[axis]);
    return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(side_ - 1)));
  }

  Box extent_;
  std::size_t side_ = 1;
  std::array<double, 3> scale_{};
  std::vector<std::vector<std::size_t>> cells_;
};

}  // namespace

MeshSolids mesh_solids(const StlMesh& mesh, const MeshParts& parts) {
  const std::size_t count = parts.volume.size();
  std::vector<Box> boxes(count);
  std::vector<std::vector<std::size_t>> triangles(count);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const auto part = static_cast<std::size_t>(parts.of_triangle[t]);
    triangles[part].push_back(t);
    for (int node : mesh.triangles[t]) boxes[part].add(mesh.nodes[static_cast<std::size_t>(node)]);
  }
  const auto corner = [&](std::size_t t, std::size_t i) -> const Point& {
    return mesh.nodes[static_cast<std::size_t>(mesh.triangles[t][i])];
  };
  // Where each part is: the middle of its box, for the grid and the boxes' test.
  std::vector<Point> centres(count);
  for (std::size_t part = 0; part < count; ++part)
    for (std::size_t k = 0; k < 3; ++k) centres[part][k] = (boxes[part].low[k] + boxes[part].high[k]) / 2.0;
  // Whether `inner` lies within `outer`: a ray from most of three points within the inner part crosses
  // an odd number of the outer part's facets. Each point is just inside one of three facets spread over
  // the part (just inside, as a facet may lie on the outer shell where the two touch); the majority
  // outvotes a ray that runs through an edge or a corner of the outer shell.
  const auto within = [&](const Point& probe, std::size_t outer) {
    bool odd = false;
    for (std::size_t t : triangles[outer])
      if (ray_crosses(probe, corner(t, 0), corner(t, 1), corner(t, 2))) odd = !odd;
    return odd;
  };
  const auto inside = [&](std::size_t inner, std::size_t outer) {
    const std::vector<std::size_t>& facets = triangles[inner];
    constexpr int kNeeded = static_cast<int>(kProbes / 2 + 1);
    int in = 0, out = 0;
    for (std::size_t i = 0; i < kProbes && in < kNeeded && out < kNeeded; ++i) {
      const std::size_t t = facets[i * facets.size() / kProbes];
      const Point normal = cross(minus(corner(t, 1), corner(t, 0)), minus(corner(t, 2), corner(t, 0)));
      // A thousandth of the facet's size, towards the side the part encloses.
      const double twice_area = std::sqrt(dot(normal, normal));
      const double step = twice_area > 0.0 ? (parts.volume[inner] > 0.0 ? -1e-3 : 1e-3) / std::sqrt(twice_area) : 0.0;
      Point probe{};
      for (std::size_t k = 0; k < 3; ++k)
        probe[k] = (corner(t, 0)[k] + corner(t, 1)[k] + corner(t, 2)[k]) / 3.0 + step * normal[k];
      ++(within(probe, outer) ? in : out);
    }
    return in >= kNeeded;
  };
  // Larger parts first: a part can lie only inside a larger one, and its enclosing parts come before it.
  MeshSolids solids;
  std::vector<std::size_t>& order = solids.order;
  order.resize(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::abs(parts.volume[a]) > std::abs(parts.volume[b]);
  });
  std::vector<std::size_t> rank(count);
  for (std::size_t i = 0; i < count; ++i) rank[order[i]] = i;
  // The parts' middles on a grid of about one cell per part, so that each part looks only at the
  // parts whose middles are within its own box.
  const ProbeGrid grid(centres);
  std::vector<int> depth(count, 0);
  std::vector<std::size_t> parent(count);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  for (std::size_t around : order)
    grid.for_each_within(boxes[around], [&](std::size_t part) {
      if (rank[part] <= rank[around] || !boxes[around].holds(centres[part]) || !inside(part, around)) return;
      ++depth[part];
      // The smallest enclosing part comes last in the order: it is the one just around.
      parent[part] = around;
    });
  solids.reversed.resize(count);
  solids.solid_of_part.assign(count, -1);
  for (std::size_t part : order) {
    const bool cavity = depth[part] % 2 == 1;
    solids.reversed[part] = cavity ? parts.volume[part] > 0.0 : parts.volume[part] < 0.0;
    solids.volume += cavity ? -std::abs(parts.volume[part]) : std::abs(parts.volume[part]);
    solids.solid_of_part[part] = cavity ? solids.solid_of_part[parent[part]] : solids.count++;
  }
  return solids;
}

}  // namespace corvalen::kernel
