/*
 * Works out where copies go, as plain arithmetic on coordinates without touching a sketch. The
 * preview and the pattern commands take their offsets and steps from here, so both place copies
 * alike.
 */
#include "core/sketcher/sketch_pattern_layout.h"

#include <cmath>
#include <numbers>

namespace corvalen {

UV _rotate_uv(double u, double v, double cx, double cy, double angle_deg) {
  if (std::abs(angle_deg) < 1e-6) return {u, v};
  const double a = angle_deg * std::numbers::pi / 180.0;
  const double du = u - cx;
  const double dv = v - cy;
  return {cx + du * std::cos(a) - dv * std::sin(a), cy + du * std::sin(a) + dv * std::cos(a)};
}

UV CopyTransform::apply(const UV& p) const {
  const UV moved{p.u + du, p.v + dv};
  // The offset is applied before the turn, so with both set the shifted point is what turns about
  // the pivot.
  if (!pivot || std::abs(angle_deg) <= 1e-6) return moved;
  return _rotate_uv(moved.u, moved.v, pivot->u, pivot->v, angle_deg);
}

std::vector<UV> grid_offsets(int count_x, int count_y, double spacing_x, double spacing_y, double angle_deg,
                             bool symmetric) {
  const double a = angle_deg * std::numbers::pi / 180.0;
  std::vector<UV> offsets;
  for (int ix = 0; ix < count_x; ++ix) {
    for (int iy = 0; iy < count_y; ++iy) {
      if (ix == 0 && iy == 0) continue;
      const double rx = ix * spacing_x;
      const double ry = iy * spacing_y;
      const UV offset{rx * std::cos(a) - ry * std::sin(a), rx * std::sin(a) + ry * std::cos(a)};
      offsets.push_back(offset);
      if (symmetric) offsets.push_back({-offset.u, -offset.v});
    }
  }
  return offsets;
}

double circular_step(double total_angle, int count) {
  // On a full turn the last copy would land on the seed, so the angle is divided by count: 360
  // over 6 gives 60. A span of 90 over 4 gives 30, with copies at 30, 60 and 90. For a span, count
  // must be above 1.
  if (std::abs(std::abs(total_angle) - 360.0) <= 0.01) return total_angle / count;
  return total_angle / (count - 1);
}

}  // namespace corvalen
