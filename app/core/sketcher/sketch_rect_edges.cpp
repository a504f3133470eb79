// Which edge of a rectangle a line is, which sides and sizes are already held, and whether a new
// dimension may drive.
#include <cmath>

#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

bool pinned(const std::set<std::string>& pins, const std::string& word) { return pins.count(word) > 0; }

// "width" or both "left" and "right".
bool width_held(const std::set<std::string>& pins) {
  // Two held opposite sides fix the distance between them, so the width counts as held even when
  // no dimension names it.
  return pinned(pins, "width") || (pinned(pins, "left") && pinned(pins, "right"));
}

bool height_held(const std::set<std::string>& pins) {
  return pinned(pins, "height") || (pinned(pins, "bottom") && pinned(pins, "top"));
}

// The order of a and b does not matter. An empty kind, meaning not an edge of the rectangle,
// matches no pair.
bool is_side_pair(const std::string& a, const std::string& b, const char* first, const char* second) {
  return (a == first && b == second) || (a == second && b == first);
}

}  // namespace

// An empty result means the first entity is no rectangle, the second is no line, or the rectangle
// does not own the line. Callers rely on this and pass containers that may be empty or of another
// kind.
std::string SketchManager::get_rect_edge_type(const SketchEntity& rect, const SketchEntity& line) const {
  const RectShape shape(rect);
  const LinePtr edge = entity_as<SketchLine>(line);
  if (!shape || !edge || !shape.owns_line(edge)) return {};
  const UV m = line_midpoint(*edge);
  if (is_upright(*edge))
    return std::abs(m.u - shape.u_min()) <= std::abs(m.u - shape.u_max()) ? "left" : "right";
  return std::abs(m.v - shape.v_min()) <= std::abs(m.v - shape.v_max()) ? "bottom" : "top";
}

// Collects the words "left", "right", "bottom", "top", "width" and "height" for whatever is
// already held. The set is worked out afresh from the constraints and dimensions on each call, so
// it can't go stale, but each call scans both lists.
std::set<std::string> SketchManager::get_rect_constrained_edges(const SketchEntity& rect) const {
  std::set<std::string> pins;
  const RectShape shape(rect);
  if (!shape) return pins;
  const auto in_shape = [&shape](const SketchEntity& e) { return shape.owns_line(entity_as<SketchLine>(e)); };
  const auto kind_of = [this, &rect](const SketchEntity& e) { return get_rect_edge_type(rect, e); };

  for (const SketchConstraint& constraint : constraints) {
    std::vector<SketchEntity> inside;
    bool any_fixed = false;
    for (const SketchEntity& e : constraint.entities) {
      if (in_shape(e)) inside.push_back(e);
      if (is_fixed_entity(e)) any_fixed = true;
    }
    // Two edges of this rectangle in one constraint count only as an opposite pair; left with
    // bottom holds nothing. A single edge holds its side only if the constraint also involves
    // something fixed.
    if (inside.size() == 2) {
      const std::string a = kind_of(inside[0]);
      const std::string b = kind_of(inside[1]);
      if (is_side_pair(a, b, "left", "right")) pins.insert("width");
      if (is_side_pair(a, b, "bottom", "top")) pins.insert("height");
    } else if (inside.size() == 1 && any_fixed) {
      if (const std::string kind = kind_of(inside[0]); !kind.empty()) pins.insert(kind);
    }
  }

  const SketchEntity self = shape.entity();
  for (const DimensionPtr& dim : dimensions) {
    // A driven dimension only reports a measured value, so it holds nothing.
    if (dim->is_driven) continue;
    if (dim->entity1 == self || dim->entity2 == self) {
      if (dim->dim_type == "rect_w") pins.insert("width");
      if (dim->dim_type == "rect_h") pins.insert("height");
    }
    // An entity outside the rectangle gets an empty kind. The cases below run from both edges
    // inside, to one edge alone, to one edge against a fixed reference; a dimension to something
    // movable holds no side.
    const bool first_in = in_shape(dim->entity1);
    const bool second_in = in_shape(dim->entity2);
    const std::string a = first_in ? kind_of(dim->entity1) : std::string{};
    const std::string b = second_in ? kind_of(dim->entity2) : std::string{};
    if (first_in && second_in && is_side_pair(a, b, "left", "right")) {
      pins.insert("width");
    } else if (first_in && second_in && is_side_pair(a, b, "bottom", "top")) {
      pins.insert("height");
    } else if (first_in && is_empty(dim->entity2)) {
      // A one-edge dimension sets that edge's length.
      if (!a.empty()) pins.insert(is_upright_kind(a) ? "height" : "width");
    } else if (first_in && is_fixed_entity(dim->entity2)) {
      if (!a.empty()) pins.insert(a);
    } else if (second_in && is_fixed_entity(dim->entity1)) {
      if (!b.empty()) pins.insert(b);
    }
  }
  return pins;
}

// Answers false when the value is already decided by fixed geometry or by what the rectangle
// holds, so the new dimension could only repeat or contradict it. One entity is handled first,
// then two edges of the same rectangle, then an edge against a fixed reference.
bool SketchManager::can_be_driving(const SketchEntity& ent1, const SketchEntity& ent2) const {
  if (is_empty(ent2)) {
    if (is_fixed_entity(ent1)) return false;
    if (entity_as<SketchLine>(ent1)) {
      const SketchEntity container = get_parent_container(ent1);
      const std::string kind = get_rect_edge_type(container, ent1);
      // A line outside any rectangle has no kind and is free to take a length.
      if (kind.empty()) return true;
      const std::set<std::string> pins = get_rect_constrained_edges(container);
      // An upright edge's length is the rectangle's height. With left and right both held, the
      // bottom edge is refused, while the left edge may still drive the height.
      return is_upright_kind(kind) ? !height_held(pins) : !width_held(pins);
    }
    if (RectShape(ent1)) {
      const std::set<std::string> pins = get_rect_constrained_edges(ent1);
      // A dimension on the whole rectangle is refused only when both sizes are held, as one free
      // size still leaves it something to set.
      return !(width_held(pins) && height_held(pins));
    }
    return true;
  }

  if (is_fixed_entity(ent1) && is_fixed_entity(ent2)) return false;
  const SketchEntity container1 = get_parent_container(ent1);
  const SketchEntity container2 = get_parent_container(ent2);
  // The container must be non-empty as well as equal, or two loose lines would pass as edges of
  // one rectangle.
  if (entity_as<SketchLine>(ent1) && entity_as<SketchLine>(ent2) && !is_empty(container1) &&
      container1 == container2) {
    const std::string a = get_rect_edge_type(container1, ent1);
    const std::string b = get_rect_edge_type(container1, ent2);
    const std::set<std::string> pins = get_rect_constrained_edges(container1);
    if (is_side_pair(a, b, "left", "right") && width_held(pins)) return false;
    if (is_side_pair(a, b, "bottom", "top") && height_held(pins)) return false;
  }

  // The contained entity is taken as the one that moves. If both are contained, ent1 is; if
  // neither is, the container stays empty and the check below is passed over.
  const bool first_moves = !is_empty(container1);
  const SketchEntity& moving = first_moves ? ent1 : ent2;
  const SketchEntity& reference = first_moves ? ent2 : ent1;
  const SketchEntity& container = first_moves ? container1 : container2;
  if (entity_as<SketchLine>(moving) && !is_empty(container) && is_fixed_entity(reference)) {
    const std::string kind = get_rect_edge_type(container, moving);
    if (kind.empty()) return true;
    const std::set<std::string> pins = get_rect_constrained_edges(container);
    const char* size = is_upright_kind(kind) ? "width" : "height";
    if (pinned(pins, kind)) return false;
    // An opposite side and a size together fix this side: right held at 10 with width 4 puts left
    // at 6. Testing the bare size word is enough, because a width held through both sides would
    // include this side, already refused above.
    if (pinned(pins, opposite_side(kind)) && pinned(pins, size)) return false;
  }
  return true;
}

}  // namespace corvalen
