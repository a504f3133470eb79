/*
 * Answers which entity lies at a position, which shape owns a line or point, and whether an entity
 * is still in the sketch. Picking goes through the kinds in a fixed order, points first and
 * rectangles last, so small targets are not hidden by larger ones. Ownership relies on the back
 * links of the line or point and falls back to searching the shapes' own lists. Nothing here
 * changes the sketch.
 */
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

template <class Shape>
bool outline_holds(const Shape& shape, const SketchEntity& entity) {
  if (const LinePtr line = entity_as<SketchLine>(entity)) return contains(shape.lines, line);
  if (const PointPtr point = entity_as<SketchPoint>(entity)) return contains(shape.points, point);
  return false;
}

// The first shape of the list whose edges or corners hold the entity.
template <class Shape>
SketchEntity first_owner(const std::vector<std::shared_ptr<Shape>>& shapes, const SketchEntity& entity) {
  for (const auto& shape : shapes)
    if (outline_holds(*shape, entity)) return shape;
  return {};
}

// The back links of a line or point, which count only while their owner is still in the sketch.
template <class Owned>
SketchEntity linked_owner(const SketchLists& sketch, const Owned& owned) {
  const SketchEntity rect_owner = lock_rect_link(owned._parent_rect);
  // A link alone is not enough: the owner must also be in the list, because a removed shape can
  // still be alive in a snapshot or history entry.
  if (const RectPtr rect = entity_as<SketchRect>(rect_owner); rect && contains(sketch.rects, rect)) return rect;
  if (const CenterRectPtr crect = entity_as<SketchCenterRect>(rect_owner);
      crect && contains(sketch.center_rects, crect))
    return crect;
  if (const PolygonPtr polygon = owned._parent_poly.lock(); polygon && contains(sketch.polygons, polygon))
    return polygon;
  return {};
}

bool near_rect_outline(const SketchRect& rect, double u, double v, double tol) {
  // Each side counts only along its own extent, widened by tol. For a rectangle from (0, 0) to
  // (10, 5) with tol 0.5, (10.3, 2) is near the right side, (10.3, 7) is beyond its end, and (5,
  // 2.5) is inside and does not count.
  const bool within_v = rect.v_min() - tol <= v && v <= rect.v_max() + tol;
  const bool within_u = rect.u_min() - tol <= u && u <= rect.u_max() + tol;
  return ((std::abs(u - rect.u_min()) < tol || std::abs(u - rect.u_max()) < tol) && within_v) ||
         ((std::abs(v - rect.v_min()) < tol || std::abs(v - rect.v_max()) < tol) && within_u);
}

// The position's direction from the centre lies within the arc's sweep from p1 through p2 to p3.
bool within_sweep(const SketchArc& arc, const ArcCircle& circle, const UV& at) {
  constexpr double turn = 2.0 * std::numbers::pi;
  const auto angle = [&circle](const UV& p) { return std::atan2(p.v - circle.cy, p.u - circle.cx); };
  const double start = angle(arc.p1->pos());
  const auto counter_clockwise_from_start = [&](const UV& p) {
    // fmod keeps the sign of its first argument, so a negative difference gets a full turn added;
    // all angles are then in one range, measured counter-clockwise from p1.
    const double a = std::fmod(angle(p) - start, turn);
    return a < 0.0 ? a + turn : a;
  };
  const double through = counter_clockwise_from_start(arc.p2->pos());
  const double end = counter_clockwise_from_start(arc.p3->pos());
  const double here = counter_clockwise_from_start(at);
  // If p2 comes before p3 counter-clockwise, the arc runs that way and covers 0 up to end.
  // Otherwise it runs clockwise and covers end up to a full turn, plus the start, which measures
  // 0. With p2 at 270 degrees and p3 at 180, 200 lies on the arc and 90 does not.
  if (through < end) return here <= end;
  return here >= end || here == 0.0;
}

}  // namespace

SketchEntity SketchManager::get_parent_container(const SketchEntity& entity) const {
  SketchEntity owner;
  if (const LinePtr line = entity_as<SketchLine>(entity))
    owner = linked_owner(*this, *line);
  else if (const PointPtr point = entity_as<SketchPoint>(entity))
    owner = linked_owner(*this, *point);
  else
    return {};
  // The lists are searched only when no valid link was found, in the order rectangles, centre
  // rectangles, polygons; the first match is the owner.
  if (is_empty(owner)) owner = first_owner(rects, entity);
  if (is_empty(owner)) owner = first_owner(center_rects, entity);
  if (is_empty(owner)) owner = first_owner(polygons, entity);
  return owner;
}

bool SketchManager::holds(const SketchEntity& entity) const {
  // The variant's held type picks the list to search; an empty entity or a null pointer is held by
  // no sketch.
  return std::visit(
      [this](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>)
          return false;
        else
          return held && contains(entity_list<typename Held::element_type>(*this), held);
      },
      entity);
}

bool SketchManager::holds(const DimensionPtr& dimension) const { return dimension && contains(dimensions, dimension); }

SketchEntity SketchManager::find_entity_at(double u, double v, double tol) const {
  const UV at{u, v};

  PointPtr nearest_point;
  // Points get a slightly smaller reach than the rest, so a line can still be picked close to its
  // end: with tol 10 a point must be nearer than 8.5. Among the points in reach the nearest wins.
  double best = 0.85 * tol;
  for (const PointPtr& p : points) {
    const double d = p->dist_to(u, v);
    if (d < best) {
      best = d;
      nearest_point = p;
    }
  }
  if (nearest_point) return nearest_point;

  LinePtr nearest_line;
  best = tol;
  for (const LinePtr& line : lines) {
    if (line->length() <= 0.0001) continue;
    const double d = distance_to_segment(at, line->p1->pos(), line->p2->pos());
    if (d < best) {
      best = d;
      nearest_line = line;
    }
  }
  if (nearest_line) return nearest_line;

  for (const CirclePtr& circle : circles) {
    const double d = circle->center->dist_to(u, v);
    // A circle is hit on its rim or near its centre, and unlike points and lines the first hit in
    // list order is returned, not the nearest.
    if (std::abs(d - circle->radius) < tol || d < tol) return circle;
  }

  for (const ArcPtr& arc : arcs) {
    const ArcCircle c = arc->circle_params();
    if (std::abs(distance(at, {c.cx, c.cy}) - c.r) < tol && within_sweep(*arc, c, at)) return arc;
    // The three defining points are tested separately because a click just past an end of the arc
    // falls outside its sweep.
    for (const PointPtr& p : {arc->p1, arc->p2, arc->p3})
      if (p->dist_to(u, v) < tol) return arc;
  }

  for (const RectPtr& rect : rects)
    if (near_rect_outline(*rect, u, v, tol)) return rect;
  return {};
}

}  // namespace corvalen
