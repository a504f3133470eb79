/*
 * Resizes a rectangle along one axis while respecting the sides already held. set_rect_span picks
 * which side gives way and move_rect_side shifts it by changing point coordinates in place, so
 * whatever shares those points moves too.
 */
#include "core/sketcher/sketch_rect_sides.h"

#include <cmath>
#include <vector>

namespace corvalen {
namespace {

constexpr double side_tolerance = 0.001;

}  // namespace

void move_rect_side(const RectShape& shape, const std::string& side, double delta) {
  const bool along_u = is_upright_kind(side);
  // Read once before the loop, since moving points may change the shape's own limits.
  const double at = side == "left" ? shape.u_min() : side == "right" ? shape.u_max()
                  : side == "bottom" ? shape.v_min() : shape.v_max();
  std::vector<PointPtr> candidates = entity_points(shape.entity());
  // The centre is left out of the side test and moved by half the delta instead, which keeps it in
  // the middle: right going from 10 to 14 takes the centre from 5 to 7.
  if (shape.center_rect()) std::erase(candidates, shape.center_rect()->center_pt);
  for (const PointPtr& p : candidates) {
    double& coordinate = along_u ? p->u : p->v;
    if (std::abs(coordinate - at) <= side_tolerance) coordinate += delta;
  }
  if (const CenterRectPtr& crect = shape.center_rect()) (along_u ? crect->center_pt->u : crect->center_pt->v) += delta / 2.0;
}

void set_rect_span(const RectShape& shape, bool width_axis, double target, const std::set<std::string>& pins) {
  const std::string low = width_axis ? "left" : "bottom";
  const std::string high = width_axis ? "right" : "top";
  const double min = width_axis ? shape.u_min() : shape.v_min();
  const double max = width_axis ? shape.u_max() : shape.v_max();
  // With a span of 0 to 10 and target 6, a held right side moves left by (10 - 6) - 0 = 4, and a
  // held left side moves right by (0 + 6) - 10 = -4. When neither or both are held, the shape
  // resizes itself, with the other size passed back unchanged.
  if (pins.count(high) && !pins.count(low))
    move_rect_side(shape, low, (max - target) - min);
  else if (pins.count(low) && !pins.count(high))
    move_rect_side(shape, high, (min + target) - max);
  else if (width_axis)
    shape.update_dimensions(target, shape.height());
  else
    shape.update_dimensions(shape.width(), target);
}

}  // namespace corvalen
