#include "core/kernel/mesh_nesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace corvalen::kernel {
namespace {

using Point = std::array<double, 3>;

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
  bool holds(const Box& other) const {
    for (std::size_t k = 0; k < 3; ++k)
      if (other.low[k] < low[k] || other.high[k] > high[k]) return false;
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
  // Whether a node of `inner` lies within `outer`: an odd number of its facets crossed by a ray.
  const auto inside = [&](std::size_t inner, std::size_t outer) {
    const Point& probe = corner(triangles[inner].front(), 0);
    bool odd = false;
    for (std::size_t t : triangles[outer])
      if (ray_crosses(probe, corner(t, 0), corner(t, 1), corner(t, 2))) odd = !odd;
    return odd;
  };
  // Larger parts first: a part can lie only inside a larger one, and its enclosing parts come before it.
  MeshSolids solids;
  std::vector<std::size_t>& order = solids.order;
  order.resize(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::abs(parts.volume[a]) > std::abs(parts.volume[b]);
  });
  std::vector<int> depth(count, 0);
  std::vector<std::size_t> parent(count);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t part = order[i];
    for (std::size_t j = 0; j < i; ++j) {
      const std::size_t around = order[j];
      if (!boxes[around].holds(boxes[part]) || !inside(part, around)) continue;
      ++depth[part];
      // The smallest enclosing part comes last in the order: it is the one just around.
      parent[part] = around;
    }
  }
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
