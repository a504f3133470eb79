/*
 * Creates the sketch's entities and snaps positions to the origin, a point or the grid. Each
 * creator except add_point first asks for the undo snapshot, then lists its new entity and appends
 * one history entry. Shapes that add points of their own open a CompositeEdit between the snapshot
 * and the first add_point. Rectangles and polygons also put their edges in the sketch's `lines`,
 * as the same objects the shape holds.
 */
#include "core/sketcher/sketch_manager.h"

#include <cmath>
#include <unordered_set>

namespace corvalen {

SketchManager::SketchManager(std::string plane_name_) : plane_name(std::move(plane_name_)) {}

// Draws random ids until one is not taken. An id counts as taken once its entity is listed, so a
// shape goes into its list before the ids of its parts are drawn.
std::string SketchManager::new_entity_id() const {
  std::unordered_set<std::string> used;
  const auto collect = [&used](const auto& list) {
    for (const auto& item : list) used.insert(entity_id(item));
  };
  collect(points);
  collect(lines);
  collect(circles);
  collect(rects);
  collect(center_rects);
  collect(arcs);
  collect(slots);
  collect(polygons);
  collect(ellipses);
  collect(texts);
  for (const DimensionPtr& dim : dimensions) used.insert(dim->dim_id);
  std::string id = random_entity_id();
  while (used.count(id)) id = random_entity_id();
  return id;
}

SnapResult SketchManager::snap_coordinates(double raw_u, double raw_v) const {
  // The origin wins over a sketch point near it and comes back with a null point. Next, the first
  // point in list order within the radius is taken, even when a later one is closer. Otherwise, on
  // a grid of 5, 13.2 is 2.64 steps, rounds to 3 and gives 15.
  if (std::hypot(raw_u, raw_v) < point_snap_radius) return {0.0, 0.0, nullptr};
  for (const PointPtr& p : points)
    if (p->dist_to(raw_u, raw_v) < point_snap_radius) return {p->u, p->v, p};
  // Half-way quotients round to even (12.5 -> 10, 17.5 -> 20).
  return {std::nearbyint(raw_u / grid_snap_size) * grid_snap_size,
          std::nearbyint(raw_v / grid_snap_size) * grid_snap_size, nullptr};
}

// Records neither a snapshot nor a history entry, so on its own it leaves no undo step.
PointPtr SketchManager::add_point(double u, double v, bool is_fixed) {
  auto point = std::make_shared<SketchPoint>(u, v, is_fixed, false, new_entity_id());
  points.push_back(point);
  return point;
}

LinePtr SketchManager::add_line_segment(const PointPtr& p1, const PointPtr& p2) {
  // Must run before the line is listed, or the snapshot would already hold it.
  push_undo_state_before({p1, p2});
  auto line = std::make_shared<SketchLine>(p1, p2, false, false, std::string{}, new_entity_id());
  lines.push_back(line);
  action_history.push_back({"line", line, nullptr});
  return line;
}

RectPtr SketchManager::add_rectangle(const PointPtr& p1, const PointPtr& p2) {
  push_undo_state_before({p1, p2});
  // Opened only after the snapshot, because a raised depth would suppress it.
  CompositeEdit composite(*this);
  auto rect = std::make_shared<SketchRect>(p1, p2, new_entity_id());
  rects.push_back(rect);
  action_history.push_back({"rect", rect, nullptr});
  const PointPtr pb = add_point(p2->u, p1->v);
  const PointPtr pd = add_point(p1->u, p2->v);
  // The order goes round the outline: p1 (0, 0) and p2 (20, 10) give pb (20, 0) and pd (0, 10).
  // Edges 0 and 2 are then horizontal and 1 and 3 vertical, which the constraint kinds below must
  // match.
  rect->points = {p1, pb, p2, pd};
  for (std::size_t i = 0; i < 4; ++i) {
    auto edge = std::make_shared<SketchLine>(rect->points[i], rect->points[(i + 1) % 4], false, false,
                                             std::string{}, new_entity_id());
    edge->set_parent_rect(rect);
    rect->lines.push_back(edge);
  }
  // The clicked p1 and p2 are corners themselves, so they get the link too.
  for (const PointPtr& corner : rect->points) corner->_parent_rect = make_rect_link(rect);
  lines.insert(lines.end(), rect->lines.begin(), rect->lines.end());
  const char* kinds[4] = {ConstraintType::HORIZONTAL, ConstraintType::VERTICAL, ConstraintType::HORIZONTAL,
                          ConstraintType::VERTICAL};
  for (std::size_t i = 0; i < 4; ++i) constraints.push_back({kinds[i], {rect->lines[i]}, 0.0});
  return rect;
}

// Unlike add_rectangle, this makes all four corners anew, keeps the clicked points out of
// crect->points and adds no constraints.
CenterRectPtr SketchManager::add_center_rectangle(const PointPtr& center, const PointPtr& corner) {
  push_undo_state_before({center, corner});
  CompositeEdit composite(*this);
  auto crect = std::make_shared<SketchCenterRect>(center, corner, new_entity_id());
  center_rects.push_back(crect);
  action_history.push_back({"center_rect", crect, nullptr});
  const double hw = crect->width() / 2.0;
  const double hh = crect->height() / 2.0;
  const UV c = crect->center();
  // Goes round from the lowest u and v: centre (10, 10), width 8 and height 6 give (6, 7), (14,
  // 7), (14, 13) and (6, 13).
  crect->points = {add_point(c.u - hw, c.v - hh), add_point(c.u + hw, c.v - hh), add_point(c.u + hw, c.v + hh),
                   add_point(c.u - hw, c.v + hh)};
  for (std::size_t i = 0; i < 4; ++i) {
    auto edge = std::make_shared<SketchLine>(crect->points[i], crect->points[(i + 1) % 4], false, false,
                                             std::string{}, new_entity_id());
    edge->set_parent_rect(crect);
    crect->lines.push_back(edge);
  }
  for (const PointPtr& p : crect->points) p->_parent_rect = make_rect_link(crect);
  lines.insert(lines.end(), crect->lines.begin(), crect->lines.end());
  return crect;
}

CirclePtr SketchManager::add_circle(const PointPtr& center, double radius) {
  push_undo_state_before({center});
  auto circle = std::make_shared<SketchCircle>(center, radius, new_entity_id());
  circles.push_back(circle);
  action_history.push_back({"circle", circle, nullptr});
  return circle;
}

// Adds no points or edge lines to the sketch, so no CompositeEdit is needed.
SlotPtr SketchManager::add_slot(const PointPtr& p1, const PointPtr& p2, double height) {
  push_undo_state_before({p1, p2});
  auto slot = std::make_shared<SketchSlot>(p1, p2, height, new_entity_id());
  slots.push_back(slot);
  action_history.push_back({"slot", slot, nullptr});
  return slot;
}

PolygonPtr SketchManager::add_polygon(const PointPtr& center, double radius, int sides, double angle) {
  push_undo_state_before({center});
  CompositeEdit composite(*this);
  auto polygon = std::make_shared<SketchPolygon>(center, radius, sides, angle, new_entity_id());
  polygons.push_back(polygon);
  action_history.push_back({"polygon", polygon, nullptr});
  for (const UV& vertex : polygon->get_vertices()) {
    PointPtr p = add_point(vertex.u, vertex.v);
    p->_parent_poly = polygon;
    polygon->points.push_back(p);
  }
  const std::size_t n = polygon->points.size();
  // The remainder closes the ring: with 6 points, edge 5 runs from point 5 back to point 0.
  for (std::size_t i = 0; i < n; ++i) {
    auto edge = std::make_shared<SketchLine>(polygon->points[i], polygon->points[(i + 1) % n], false, false,
                                             std::string{}, new_entity_id());
    edge->_parent_poly = polygon;
    polygon->lines.push_back(edge);
    lines.push_back(edge);
  }
  return polygon;
}

EllipsePtr SketchManager::add_ellipse(const PointPtr& center, double radius_x, double radius_y, double angle) {
  push_undo_state_before({center});
  auto ellipse = std::make_shared<SketchEllipse>(center, radius_x, radius_y, angle, new_entity_id());
  ellipses.push_back(ellipse);
  action_history.push_back({"ellipse", ellipse, nullptr});
  return ellipse;
}

ArcPtr SketchManager::add_arc(const PointPtr& p1, const PointPtr& p2, const PointPtr& p3) {
  push_undo_state_before({p1, p2, p3});
  auto arc = std::make_shared<SketchArc>(p1, p2, p3, new_entity_id());
  arcs.push_back(arc);
  action_history.push_back({"arc", arc, nullptr});
  return arc;
}

TextPtr SketchManager::add_text(const std::string& text, const PointPtr& center, double font_size,
                                const std::string& font, double center_x, double center_y) {
  push_undo_state_before({center});
  CompositeEdit composite(*this);
  // Without a centre the anchor is made here, after the snapshot, which therefore does not hold
  // it. With one, center_x and center_y are ignored.
  const PointPtr anchor = center ? center : add_point(center_x, center_y);
  auto entity = std::make_shared<SketchText>(text, anchor, font_size, font, new_entity_id());
  texts.push_back(entity);
  action_history.push_back({"text", entity, nullptr});
  return entity;
}

}  // namespace corvalen
