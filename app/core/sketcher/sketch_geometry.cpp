#include "core/sketcher/sketch_geometry.h"

#include <algorithm>
#include <cmath>

namespace corvalen {

double distance(const UV& a, const UV& b) { return std::hypot(a.u - b.u, a.v - b.v); }

double distance_to_segment(const UV& p, const UV& a, const UV& b) {
  const double du = b.u - a.u;
  const double dv = b.v - a.v;
  const double length_sq = du * du + dv * dv;
  if (length_sq == 0.0) return distance(p, a);
  const double t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / length_sq, 0.0, 1.0);
  return distance(p, {a.u + t * du, a.v + t * dv});
}

}  // namespace corvalen
