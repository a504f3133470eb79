/*
 * Samples an arc by finding the circle's centre from the three points, then stepping the angle
 * from the first point to the last in the direction that passes the second.
 */
#include "ui/viewport/sketch_arc_sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvalen::ui {

std::vector<UV> _sample_3pt_arc(const UV& p1, const UV& p2, const UV& p3, int steps) {
  // Four times the signed area of the triangle; near zero there is no usable centre to divide out.
  const double d = 2.0 * (p1.u * (p2.v - p3.v) + p2.u * (p3.v - p1.v) + p3.u * (p1.v - p2.v));
  if (std::abs(d) < 0.0001) return {p1, p2, p3};
  const auto sq = [](const UV& p) { return p.u * p.u + p.v * p.v; };
  const double cx = (sq(p1) * (p2.v - p3.v) + sq(p2) * (p3.v - p1.v) + sq(p3) * (p1.v - p2.v)) / d;
  const double cy = (sq(p1) * (p3.u - p2.u) + sq(p2) * (p1.u - p3.u) + sq(p3) * (p2.u - p1.u)) / d;
  const double r = std::hypot(p1.u - cx, p1.v - cy);

  constexpr double full_turn = 2.0 * std::numbers::pi;
  const double a1 = std::atan2(p1.v - cy, p1.u - cx);
  double a2 = std::atan2(p2.v - cy, p2.u - cx);
  double a3 = std::atan2(p3.v - cy, p3.u - cx);
  while (a2 < a1) a2 += full_turn;
  while (a3 < a1) a3 += full_turn;
  // With a1 = 0 and a3 = pi, a p2 at pi/2 gives end = pi, counterclockwise; a p2 at 3 pi/2 gives
  // end = -pi, clockwise.
  const double end = a2 < a3 ? a3 : a3 - full_turn;

  // At least one step, which avoids dividing by zero below.
  const int n = std::max(steps, 1);
  std::vector<UV> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = a1 + (end - a1) * i / n;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

}  // namespace corvalen::ui
