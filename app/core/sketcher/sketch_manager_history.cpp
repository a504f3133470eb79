/*
 * Undo and redo work on whole copies of the sketch lists: an edit stores a snapshot before it
 * changes anything, and undo and redo swap the current state with the top of their stacks. Undo
 * first takes back a pending click, then a snapshot, and only with no snapshots left does it
 * reverse the last entry of the action history. Those reversals take a single shape out of the
 * lists through the functions in shape_history, or rejoin the lines of a fillet. Code that adds
 * points before its snapshot must use the variant that leaves those points out.
 */
#include <algorithm>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_kind_parts.h"
#include "core/sketcher/sketch_shape_kinds.h"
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
  // Edges go through remove_line so that the constraints bound to them disappear as well; the
  // corners are taken out directly, without asking whether anything else uses them.
  for (const LinePtr& edge : shape.lines) remove_line(sketch, edge);
  for (const PointPtr& corner : shape.points) remove_item(sketch.points, corner);
}

// Removes the last point when it belongs to the entity that was just taken out.
void remove_last_point_of(SketchLists& sketch, std::initializer_list<PointPtr> own) {
  // Only the newest point in the list is considered, so at most one point goes. A line between two
  // older points therefore leaves both of them in the sketch.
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
  // The point is wrapped as an entity because constraints and dimensions refer to entities of any
  // kind, and the comparison needs the same type. Fixed and projected points count as used even
  // when nothing refers to them.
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

// Takes out a shape made with its own edges and corners.
template <class Shape>
bool remove_outlined(SketchLists& sketch, const SketchEntity& entity) {
  const std::shared_ptr<Shape> shape = entity_as<Shape>(entity);
  // The outline is touched only after the shape itself was found and removed; a shape that is
  // already gone leaves its former edges and corners alone and reports false.
  if (!shape || !remove_item(entity_list<Shape>(sketch), shape)) return false;
  remove_outline(sketch, *shape);
  return true;
}

// Takes out a shape that shares its points with the sketch.
template <class Shape>
bool remove_shape(SketchLists& sketch, const SketchEntity& entity) {
  const std::shared_ptr<Shape> shape = entity_as<Shape>(entity);
  return shape && remove_item(entity_list<Shape>(sketch), shape);
}

}  // namespace

namespace shape_history {

bool rect(SketchLists& sketch, const SketchEntity& shape) { return remove_outlined<SketchRect>(sketch, shape); }
bool center_rect(SketchLists& sketch, const SketchEntity& shape) {
  return remove_outlined<SketchCenterRect>(sketch, shape);
}
bool polygon(SketchLists& sketch, const SketchEntity& shape) { return remove_outlined<SketchPolygon>(sketch, shape); }
bool slot(SketchLists& sketch, const SketchEntity& shape) { return remove_shape<SketchSlot>(sketch, shape); }
bool ellipse(SketchLists& sketch, const SketchEntity& shape) { return remove_shape<SketchEllipse>(sketch, shape); }
bool arc(SketchLists& sketch, const SketchEntity& shape) { return remove_shape<SketchArc>(sketch, shape); }

bool circle(SketchLists& sketch, const SketchEntity& shape) {
  const CirclePtr circle = entity_as<SketchCircle>(shape);
  if (!circle || !remove_item(sketch.circles, circle)) return false;
  remove_last_point_of(sketch, {circle->center});
  return true;
}

bool line(SketchLists& sketch, const SketchEntity& shape) {
  const LinePtr line = entity_as<SketchLine>(shape);
  // Presence is tested beforehand because remove_line does not report whether it found the line,
  // and an absent line must not cost the sketch its last point.
  if (!line || !contains(sketch.lines, line)) return false;
  remove_line(sketch, line);
  remove_last_point_of(sketch, {line->p1, line->p2});
  return true;
}

}  // namespace shape_history

SketchSnapshot SketchManager::capture_snapshot() const { return copy_sketch_graph(*this); }

void SketchManager::restore_snapshot(const SketchSnapshot& state) {
  // Only the SketchLists part of the manager is replaced, with a fresh copy of the snapshot.
  // Pending clicks are dropped afterwards, since they refer to points of the lists just replaced.
  static_cast<SketchLists&>(*this) = copy_sketch_graph(state);
  clear_pending_clicks();
}

void SketchManager::push_undo_state() {
  // Inside a composite edit nothing is recorded, so the creators it calls add no undo steps of
  // their own. The composite edit must therefore take its snapshot before it starts.
  if (_composite_depth > 0) return;
  undo_stack.push_back(capture_snapshot());
  // A new edit starts from the current state, so the states kept for redo no longer follow from
  // it. When the limit is passed, the oldest snapshot is dropped.
  redo_stack.clear();
  if (undo_stack.size() > max_undo_snapshots) undo_stack.erase(undo_stack.begin());
}

void SketchManager::push_undo_state_before(std::initializer_list<PointPtr> clicked) {
  if (_composite_depth > 0) return;
  // The clicked points that nothing uses yet were added for this edit: the snapshot is the sketch without them.
  std::vector<std::pair<std::size_t, PointPtr>> taken;
  // Walking from the back keeps the remaining indices valid while points are erased, and leaves
  // the taken points in falling order of index. With A, B, C, D and new clicks B and D, it takes D
  // at 3, then B at 1.
  for (std::size_t i = points.size(); i-- > 0;) {
    // The pointer is copied, not referenced, because the erase below shifts the list under it.
    const PointPtr point = points[i];
    if (std::find(clicked.begin(), clicked.end(), point) == clicked.end() || point_in_use(*this, point)) continue;
    taken.emplace_back(i, point);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
  }
  push_undo_state();
  // Putting the points back in rising order of index restores the original order: B returns to 1
  // first, which makes 3 the right place for D again.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it)
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
}

void SketchManager::discard_loose_point(const PointPtr& point) {
  // A point that a shape, constraint or dimension has come to use stays, even though the click
  // that placed it is taken back.
  if (point && !point_in_use(*this, point)) remove_item(points, point);
}

bool SketchManager::undo() {
  // The latest pending click goes with its point.
  for (PointPtr* pending : {&temp_through_point, &temp_start_point}) {
    // The through point is tried before the start point, so each call takes back one click, and
    // the snapshots are not reached while a click is pending.
    if (!*pending) continue;
    discard_loose_point(*pending);
    *pending = nullptr;
    return true;
  }
  if (!undo_stack.empty()) {
    // The current state is saved for redo before it is overwritten, and the snapshot is moved off
    // the stack before it is restored.
    redo_stack.push_back(capture_snapshot());
    SketchSnapshot state = std::move(undo_stack.back());
    undo_stack.pop_back();
    restore_snapshot(state);
    return true;
  }
  // Reached only when no snapshot is left. The entry is popped before it is replayed, so one that
  // can no longer be reversed is used up as well and the call returns false.
  if (action_history.empty()) return false;
  const HistoryEntry entry = action_history.back();
  action_history.pop_back();
  return reverse_history_entry(entry);
}

bool SketchManager::redo() {
  if (redo_stack.empty()) return false;
  // The state is pushed directly because push_undo_state would clear the redo stack that is being
  // read here.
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
  const HistoryReversal* reversal = find_history_reversal(entry.kind);
  // A kind without a known reversal returns false and changes nothing.
  return reversal && reversal->reverse(*this, entry.entity);
}

bool SketchManager::reverse_fillet(const FilletHistory& fillet) {
  // Everything is checked before the first change, so a fillet whose arc or lines are gone is
  // refused as a whole, not half undone.
  if (!fillet.pv || !contains(arcs, fillet.arc) || !contains(lines, fillet.l1) || !contains(lines, fillet.l2))
    return false;
  // With the arc out, the end of each line that the flags name is joined to pv again, which
  // restores the shared corner. The points the fillet brought in go only after the lines have let
  // go of them.
  remove_item(arcs, fillet.arc);
  (fillet.l1_is_p1 ? fillet.l1->p1 : fillet.l1->p2) = fillet.pv;
  (fillet.l2_is_p1 ? fillet.l2->p1 : fillet.l2->p2) = fillet.pv;
  for (const PointPtr& p : fillet.points) remove_item(points, p);
  if (!contains(points, fillet.pv)) points.push_back(fillet.pv);
  // An empty saved list means there is nothing to restore, so the present rectangles stay;
  // otherwise the saved list replaces the whole current one.
  if (!fillet.rects.empty()) rects = fillet.rects;
  if (!fillet.center_rects.empty()) center_rects = fillet.center_rects;
  return true;
}

}  // namespace corvalen
