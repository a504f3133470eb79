#include <algorithm>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

// Removes the line from the list and every constraint that binds it.
void remove_line(SketchLists& sketch, const LinePtr& line) {
  remove_item(sketch.lines, line);
  std::erase_if(sketch.constraints, [&line](const SketchConstraint& c) {
    return std::find(c.entities.begin(), c.entities.end(), SketchEntity{line}) != c.entities.end();
  });
}

// Removes a shape's own edges and corners, as the creator made them.
template <class Shape>
void remove_outline(SketchLists& sketch, const Shape& shape) {
  for (const LinePtr& edge : shape.lines) remove_line(sketch, edge);
  for (const PointPtr& corner : shape.points) remove_item(sketch.points, corner);
}

// Removes the last point when it belongs to the entity that was just taken out.
void remove_last_point_of(SketchLists& sketch, std::initializer_list<PointPtr> own) {
  if (!sketch.points.empty() && std::find(own.begin(), own.end(), sketch.points.back()) != own.end())
    sketch.points.pop_back();
}

template <class List>
bool any_uses(const List& list, const PointPtr& point) {
  return std::any_of(list.begin(), list.end(),
                     [&point](const auto& entity) { return contains(entity_points(entity), point); });
}

// A point that some shape, constraint or dimension of the sketch refers to, or one the sketch must keep.
bool point_in_use(const SketchLists& sketch, const PointPtr& point) {
  const SketchEntity entity{point};
  return point->is_fixed || point->is_projected || any_uses(sketch.lines, point) || any_uses(sketch.circles, point) ||
         any_uses(sketch.rects, point) || any_uses(sketch.center_rects, point) || any_uses(sketch.arcs, point) ||
         any_uses(sketch.slots, point) || any_uses(sketch.polygons, point) || any_uses(sketch.ellipses, point) ||
         any_uses(sketch.texts, point) ||
         std::any_of(sketch.constraints.begin(), sketch.constraints.end(),
                     [&entity](const SketchConstraint& c) {
                       return std::find(c.entities.begin(), c.entities.end(), entity) != c.entities.end();
                     }) ||
         std::any_of(sketch.dimensions.begin(), sketch.dimensions.end(), [&entity](const DimensionPtr& d) {
           return d->entity1 == entity || d->entity2 == entity;
         });
}

}  // namespace

SketchSnapshot SketchManager::capture_snapshot() const { return copy_sketch_graph(*this); }

void SketchManager::restore_snapshot(const SketchSnapshot& state) {
  static_cast<SketchLists&>(*this) = copy_sketch_graph(state);
  clear_pending_clicks();
}

void SketchManager::push_undo_state() {
  if (_composite_depth > 0) return;
  undo_stack.push_back(capture_snapshot());
  redo_stack.clear();
  if (undo_stack.size() > max_undo_snapshots) undo_stack.erase(undo_stack.begin());
}

void SketchManager::push_undo_state_before(std::initializer_list<PointPtr> clicked) {
  if (_composite_depth > 0) return;
  // The clicked points that nothing uses yet were added for this edit: the snapshot is the sketch without them.
  std::vector<std::pair<std::size_t, PointPtr>> taken;
  for (std::size_t i = points.size(); i-- > 0;) {
    const PointPtr point = points[i];
    if (std::find(clicked.begin(), clicked.end(), point) == clicked.end() || point_in_use(*this, point)) continue;
    taken.emplace_back(i, point);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
  }
  push_undo_state();
  for (auto it = taken.rbegin(); it != taken.rend(); ++it)
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
}

void SketchManager::discard_loose_point(const PointPtr& point) {
  if (point && !point_in_use(*this, point)) remove_item(points, point);
}

bool SketchManager::undo() {
  // The latest pending click goes with its point.
  for (PointPtr* pending : {&temp_through_point, &temp_start_point}) {
    if (!*pending) continue;
    discard_loose_point(*pending);
    *pending = nullptr;
    return true;
  }
  if (!undo_stack.empty()) {
    redo_stack.push_back(capture_snapshot());
    SketchSnapshot state = std::move(undo_stack.back());
    undo_stack.pop_back();
    restore_snapshot(state);
    return true;
  }
  if (action_history.empty()) return false;
  const HistoryEntry entry = action_history.back();
  action_history.pop_back();
  return reverse_history_entry(entry);
}

bool SketchManager::redo() {
  if (redo_stack.empty()) return false;
  undo_stack.push_back(capture_snapshot());
  SketchSnapshot state = std::move(redo_stack.back());
  redo_stack.pop_back();
  restore_snapshot(state);
  return true;
}

void SketchManager::reset() {
  static_cast<SketchLists&>(*this) = SketchLists{};
  undo_stack.clear();
  redo_stack.clear();
  clear_pending_clicks();
}

void SketchManager::clear_pending_clicks() {
  temp_start_point = nullptr;
  temp_through_point = nullptr;
}

// Only an entry whose objects are still in the sketch is replayed; anything else would remove the
// wrong entities.
bool SketchManager::reverse_history_entry(const HistoryEntry& entry) {
  if (entry.kind == "fillet") return entry.fillet && reverse_fillet(*entry.fillet);
  if (entry.kind == "rect") {
    const RectPtr rect = entity_as<SketchRect>(entry.entity);
    if (!rect || !remove_item(rects, rect)) return false;
    remove_outline(*this, *rect);
    return true;
  }
  if (entry.kind == "center_rect") {
    const CenterRectPtr crect = entity_as<SketchCenterRect>(entry.entity);
    if (!crect || !remove_item(center_rects, crect)) return false;
    remove_outline(*this, *crect);
    return true;
  }
  if (entry.kind == "polygon") {
    const PolygonPtr polygon = entity_as<SketchPolygon>(entry.entity);
    if (!polygon || !remove_item(polygons, polygon)) return false;
    remove_outline(*this, *polygon);
    return true;
  }
  if (entry.kind == "circle") {
    const CirclePtr circle = entity_as<SketchCircle>(entry.entity);
    if (!circle || !remove_item(circles, circle)) return false;
    remove_last_point_of(*this, {circle->center});
    return true;
  }
  if (entry.kind == "line") {
    const LinePtr line = entity_as<SketchLine>(entry.entity);
    if (!line || !contains(lines, line)) return false;
    remove_line(*this, line);
    remove_last_point_of(*this, {line->p1, line->p2});
    return true;
  }
  if (entry.kind == "slot") {
    const SlotPtr slot = entity_as<SketchSlot>(entry.entity);
    return slot && remove_item(slots, slot);
  }
  if (entry.kind == "ellipse") {
    const EllipsePtr ellipse = entity_as<SketchEllipse>(entry.entity);
    return ellipse && remove_item(ellipses, ellipse);
  }
  if (entry.kind == "arc") {
    const ArcPtr arc = entity_as<SketchArc>(entry.entity);
    return arc && remove_item(arcs, arc);
  }
  return false;
}

bool SketchManager::reverse_fillet(const FilletHistory& fillet) {
  if (!fillet.pv || !contains(arcs, fillet.arc) || !contains(lines, fillet.l1) || !contains(lines, fillet.l2))
    return false;
  remove_item(arcs, fillet.arc);
  (fillet.l1_is_p1 ? fillet.l1->p1 : fillet.l1->p2) = fillet.pv;
  (fillet.l2_is_p1 ? fillet.l2->p1 : fillet.l2->p2) = fillet.pv;
  for (const PointPtr& p : fillet.points) remove_item(points, p);
  if (!contains(points, fillet.pv)) points.push_back(fillet.pv);
  if (!fillet.rects.empty()) rects = fillet.rects;
  if (!fillet.center_rects.empty()) center_rects = fillet.center_rects;
  return true;
}

}  // namespace corvalen
