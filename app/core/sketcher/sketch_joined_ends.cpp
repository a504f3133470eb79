/*
 * Decides which existing points a line or arc end may share, and finds one at a position.
 * end_point_at puts each nearby point to is_free_end and is_shape_point and falls back to
 * add_point when none is accepted. Points are matched by object identity, so two points at one
 * position stay distinct.
 */
#include <algorithm>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

template <class List>
bool any_holds(const List& list, const PointPtr& point) {
  return std::any_of(list.begin(), list.end(),
                     [&point](const auto& entity) { return contains(entity_points(entity), point); });
}

}  // namespace

bool SketchManager::is_free_end(const PointPtr& point) const {
  if (!point || point->is_fixed || point->is_projected || !is_empty(get_parent_container(point))) return false;
  if (any_holds(rects, point) || any_holds(center_rects, point) || any_holds(circles, point) ||
      any_holds(slots, point) || any_holds(polygons, point) || any_holds(ellipses, point) || any_holds(texts, point))
    return false;
  // An arc's p2 is refused, while p1 and p3 are its ends and stay joinable.
  return std::none_of(arcs.begin(), arcs.end(), [&point](const ArcPtr& arc) { return arc->p2 == point; });
}

bool SketchManager::is_shape_point(const PointPtr& point) const {
  const auto corner_of = [&point](const auto& shapes) {
    return std::any_of(shapes.begin(), shapes.end(),
                       [&point](const auto& shape) { return contains(shape->points, point); });
  };
  return point && (corner_of(rects) || corner_of(center_rects) || corner_of(polygons) ||
                   std::any_of(circles.begin(), circles.end(),
                               [&point](const CirclePtr& circle) { return circle->center == point; }));
}

PointPtr SketchManager::end_point_at(double u, double v, double tolerance) {
  // With the default tolerance of 0 a point must lie exactly at (u, v). One that fails both tests,
  // such as a fixed point of no shape, is passed over and the search goes on.
  for (const PointPtr& p : points)
    if (p->dist_to(u, v) <= tolerance && (is_free_end(p) || is_shape_point(p))) return p;
  return add_point(u, v);
}

bool SketchManager::end_is_joined(const PointPtr& point, const SketchEntity& owner) const {
  const bool by_line = std::any_of(lines.begin(), lines.end(), [&](const LinePtr& line) {
    // The owner is skipped, since its own use of the point would count as a join.
    return SketchEntity{line} != owner && (line->p1 == point || line->p2 == point);
  });
  return by_line || std::any_of(arcs.begin(), arcs.end(), [&](const ArcPtr& arc) {
           return SketchEntity{arc} != owner && (arc->p1 == point || arc->p3 == point);
         });
}

}  // namespace corvalen
