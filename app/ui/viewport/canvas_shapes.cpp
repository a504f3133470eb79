/*
 * Samples outlines as point lists in plane coordinates, with angles in degrees counter-clockwise
 * from +u. The circle and the slot are both built from canvas_ring, which places its points
 * through polar. Closed outlines do not repeat their first point.
 */
#include "ui/viewport/canvas_shapes.h"

#include <cmath>
#include <numbers>

namespace corvalen::ui {
namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

UV polar(const UV& c, double radius, double degrees) {
  return {c.u + radius * std::cos(radians(degrees)), c.v + radius * std::sin(radians(degrees))};
}

}  // namespace

std::vector<UV> canvas_box(double u_min, double v_min, double u_max, double v_max) {
  return {{u_min, v_min}, {u_max, v_min}, {u_max, v_max}, {u_min, v_max}};
}

std::vector<UV> canvas_ring(const UV& c, double radius, double step_deg, int count, double start_deg) {
  std::vector<UV> points;
  for (int k = 0; k < count; ++k) points.push_back(polar(c, radius, start_deg + k * step_deg));
  return points;
}

// 72 steps of 5 degrees end at 355, one step short of the start.
std::vector<UV> canvas_circle(const UV& c, double radius) { return canvas_ring(c, radius, 5.0, 72); }

std::vector<UV> canvas_ellipse(const UV& c, double radius_x, double radius_y, double angle_deg, double step_deg,
                               int count) {
  const double turn = radians(angle_deg);
  std::vector<UV> points;
  for (int k = 0; k < count; ++k) {
    const double t = radians(k * step_deg);
    const double x = radius_x * std::cos(t);
    const double y = radius_y * std::sin(t);
    points.push_back({c.u + x * std::cos(turn) - y * std::sin(turn), c.v + x * std::sin(turn) + y * std::cos(turn)});
  }
  return points;
}

std::vector<UV> canvas_slot(const UV& p1, const UV& p2, double radius, double step_deg) {
  const double a = std::atan2(p2.v - p1.v, p2.u - p1.u) * 180.0 / std::numbers::pi;
  // The extra point includes both ends of the half circle: a step of 10 gives 19 points. A step
  // that divides 180 evenly ends exactly on the straight side.
  const int count = static_cast<int>(std::lround(180.0 / step_deg)) + 1;
  // This arc ends on the left side of p1 to p2, where the next one starts, so joining the points
  // in order also draws the straight sides. Coincident centres give a full circle.
  std::vector<UV> points = canvas_ring(p2, radius, step_deg, count, a - 90.0);
  for (const UV& p : canvas_ring(p1, radius, step_deg, count, a + 90.0)) points.push_back(p);
  return points;
}

}  // namespace corvalen::ui
