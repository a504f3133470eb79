/*
 * Places the extrude arrow, tests the mouse against it and turns a drag into a distance.
 * start_drag() stores the start point, the arrow's screen direction and the millimetres per pixel,
 * which update_drag() uses until end_drag().
 */
#include "ui/viewport/extrude_gizmo.h"

#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_geometry.h"

namespace corvalen::ui {

double round_to_half_mm(double value) { return std::nearbyint(value * 2.0) / 2.0; }

void ExtrudeArrowGizmo::set_active(bool active, const std::array<float, 3>& base, double initial_dist) {
  visible = active;
  base_pos = base;
  double len = length(direction);
  // A direction too short to normalise falls back to +Z.
  direction = len > 0.0001 ? (1.0 / len) * direction : Vec3{0, 0, 1};
  distance = initial_dist;
  is_dragging = false;
  is_hovered = false;
}

Vec3 ExtrudeArrowGizmo::get_tip_pos() const {
  double d = distance;
  // Only the drawn tip is pushed out, so that a short arrow can still be grabbed: distance 0 puts
  // it at +2, -0.5 at -2.
  if (d >= 0.0 && d < 2.0) d = 2.0;
  if (d < 0.0 && d > -2.0) d = -2.0;
  return to_vec3(base_pos) + d * direction;
}

bool ExtrudeArrowGizmo::hit_test(double x, double y, const Mat4& modelview, const Mat4& projection,
                                 const GlViewport& viewport, double dpr) const {
  if (!visible) return false;
  std::optional<Vec3> base = project_point(to_vec3(base_pos), modelview, projection, viewport);
  std::optional<Vec3> tip = project_point(get_tip_pos(), modelview, projection, viewport);
  if (!base || !tip || (*base)[2] < 0.0 || (*tip)[2] < 0.0) return false;
  // Mouse y runs down in logical pixels, the projected points run up in device pixels.
  double mx = x * dpr, my = viewport[3] - y * dpr;
  if (std::hypot(mx - (*tip)[0], my - (*tip)[1]) <= 35.0 * dpr) return true;
  double sx = (*tip)[0] - (*base)[0], sy = (*tip)[1] - (*base)[1];
  // An arrow seen end-on has no usable shaft, leaving only the tip test above.
  if (sx * sx + sy * sy > 0.0001)
    return distance_to_segment({mx, my}, {(*base)[0], (*base)[1]}, {(*tip)[0], (*tip)[1]}) <= 26.0 * dpr;
  return false;
}

void ExtrudeArrowGizmo::start_drag(double x, std::optional<double> y, const std::optional<Mat4>& modelview,
                                   const std::optional<Mat4>& projection, const std::optional<GlViewport>& viewport,
                                   double dpr) {
  is_dragging = true;
  drag_start_distance = distance;
  screen_axis = {0.0, -1.0};
  world_scale = 0.5;
  // With a single coordinate, x carries the vertical mouse position.
  if (!y) {
    drag_start_x = 0.0;
    drag_start_y = x;
    return;
  }
  drag_start_x = x;
  drag_start_y = *y;
  if (!modelview || !projection || !viewport) return;
  Vec3 base = to_vec3(base_pos);
  std::optional<Vec3> a = project_point(base, *modelview, *projection, *viewport);
  // Probes 100 mm along the arrow: if that spans 200 px, a pixel is worth 0.5 mm.
  std::optional<Vec3> b = project_point(base + 100.0 * direction, *modelview, *projection, *viewport);
  if (!a || !b) return;
  const double height = (*viewport)[3];
  double vx = ((*b)[0] - (*a)[0]) / dpr;
  double vy = ((height - (*b)[1]) - (height - (*a)[1])) / dpr;
  double len = std::hypot(vx, vy);
  // Too short a projection would give a huge scale, so the vertical defaults stay.
  if (!(len > 2.0) || !std::isfinite(len)) return;
  screen_axis = {vx / len, vy / len};
  world_scale = 100.0 / len;
}

double ExtrudeArrowGizmo::update_drag(double x, std::optional<double> y, std::optional<double> scale) {
  if (!is_dragging) return distance;
  double per_pixel = scale.value_or(world_scale);
  double delta = y ? ((x - drag_start_x) * screen_axis[0] + (*y - drag_start_y) * screen_axis[1]) * per_pixel
                   : (drag_start_y - x) * per_pixel;
  // Counted from the drag's start, so rounding never accumulates: 10 plus 13 px at 0.35 is 14.55,
  // giving 14.5.
  distance = std::clamp(round_to_half_mm(drag_start_distance + delta), -kMaxDistance, kMaxDistance);
  return distance;
}

void ExtrudeArrowGizmo::end_drag() { is_dragging = false; }

}  // namespace corvalen::ui
