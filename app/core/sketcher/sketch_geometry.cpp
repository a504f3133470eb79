/*
 * Computes distances, projections onto segments and an arc test from plain coordinates, keeping no
 * state; the segment distance builds on the clamped projection.
 */
#include "core/sketcher/sketch_geometry.h"

#include <algorithm>
#include <cmath>

namespace corvalen {

double distance(const UV& a, const UV& b) { return std::hypot(a.u - b.u, a.v - b.v); }

UV point_on_segment(const UV& a, const UV& b, double t) { return {a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)}; }

std::optional<double> nearest_segment_parameter(const UV& p, const UV& a, const UV& b, double min_length_sq) {
  const double du = b.u - a.u;
  const double dv = b.v - a.v;
  const double length_sq = du * du + dv * dv;
  // Also guards the division below: with the default limit of 0, coinciding ends return here.
  if (length_sq <= min_length_sq) return std::nullopt;
  return std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / length_sq, 0.0, 1.0);
}

double distance_to_segment(const UV& p, const UV& a, const UV& b, double min_length_sq) {
  const std::optional<double> t = nearest_segment_parameter(p, a, b, min_length_sq);
  return distance(p, t ? point_on_segment(a, b, *t) : a);
}

bool makes_arc(const UV& start, const UV& through, const UV& end, double min_gap) {
  const double spread = std::max({distance(start, through), distance(through, end), distance(start, end)});
  if (std::min({distance(start, through), distance(through, end), distance(start, end)}) <= min_gap) return false;
  // Twice the signed area of the triangle, compared with the squared spread so the test does not
  // depend on scale. For ends 10 apart, a point between them must lie more than 0.00001 off their
  // line.
  const double cross = (through.u - start.u) * (end.v - start.v) - (through.v - start.v) * (end.u - start.u);
  return std::abs(cross) > 1e-6 * spread * spread;
}

}  // namespace corvalen
