// The distance edit: moves or resizes geometry so that two entities lie a given distance apart.
#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_distance_constraints.h"
#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_rect_sides.h"

namespace corvalen {
namespace {

constexpr const char* both_fixed_sentence = "Cannot set this distance: both entities are fixed.";
constexpr const char* zero_reference_sentence = "Cannot set this distance: the reference line has zero length.";
constexpr const char* no_point_sentence =
    "Cannot set this distance: the selected geometry has no point to measure from.";
constexpr const char* reference_kind_sentence =
    "Cannot set this distance: measure it from a line, a point or a circle.";
constexpr const char* undefined_sentence =
    "Cannot set this distance: no distance is defined between these entities.";
constexpr const char* polygon_sentence =
    "Cannot set this distance: the edges of a regular polygon do not move apart.";
constexpr const char* one_shape_sentence = "Cannot set this distance: both entities move together as one shape.";
constexpr const char* rect_span_sentence =
    "Cannot set this distance: it sets neither the width nor the height of the rectangle both entities belong to.";

constexpr const char* joined_shape_sentence =
    "Cannot set this distance: an end of the moving line or arc is joined to a shape's corner or centre, "
    "which the move would drag along.";

constexpr double same_coordinate = 0.001;

const std::vector<LinePtr>* shape_lines(const SketchEntity& shape) {
  if (const RectShape rect(shape); rect) return &rect.lines();
  if (const PolygonPtr polygon = entity_as<SketchPolygon>(shape)) return &polygon->lines;
  return nullptr;
}

// The point of a moving rectangle that a distance from a line is measured at: the midpoint of its edge
// parallel to the line and nearest to it, else its centre.
UV rect_point_facing(const RectShape& shape, const LineFrame& reference) {
  std::optional<UV> best;
  double best_distance = 0.0;
  for (const LinePtr& edge : shape.lines()) {
    const LineFrame frame = line_frame(*edge);
    if (frame.length <= 0.0001) continue;
    const double cosine = frame.direction.u * reference.direction.u + frame.direction.v * reference.direction.v;
    if (std::abs(cosine) <= 0.5) continue;
    const UV mid = line_midpoint(*edge);
    const double d = std::abs(signed_distance(reference, mid));
    if (!best || d < best_distance) {
      best = mid;
      best_distance = d;
    }
  }
  return best.value_or(shape.center());
}

// The move of a line across itself that puts a point that stays where it is at the target distance from
// the line's own line, on the side it is on now: what the measure reads when the line is the one measured across.
UV move_line_across(const SketchLine& line, const UV& held, double target) {
  const LineFrame frame = line_frame(line);
  const double c = signed_distance(frame, held);
  const double shift = c - (c >= 0.0 ? target : -target);
  return {shift * frame.normal.u, shift * frame.normal.v};
}

// Width (true) or height (false) for two parts of one rectangle whose distance is one of its sizes.
std::optional<bool> span_between_parts(const SketchManager& sketch, const RectShape& shape, const SketchEntity& a,
                                       const SketchEntity& b) {
  const PointPtr pa = entity_as<SketchPoint>(a);
  const PointPtr pb = entity_as<SketchPoint>(b);
  if (pa && pb) {
    const double du = std::abs(pa->u - pb->u);
    const double dv = std::abs(pa->v - pb->v);
    if (dv <= same_coordinate && du > same_coordinate) return true;
    if (du <= same_coordinate && dv > same_coordinate) return false;
    return std::nullopt;
  }
  const LinePtr edge = entity_as<SketchLine>(pa ? b : a);
  const PointPtr corner = pa ? pa : pb;
  const std::string kind = sketch.get_rect_edge_type(shape.entity(), edge);
  if (!corner || kind.empty()) return std::nullopt;
  const UV mid = line_midpoint(*edge);
  const bool upright = is_upright_kind(kind);
  const double across = upright ? std::abs(corner->u - mid.u) : std::abs(corner->v - mid.v);
  if (across <= same_coordinate) return std::nullopt;
  return upright;
}

// What a distance edit moves for the moving entity: its owner; for the centre of a polygon or the centre
// or clicked corner of a centre rectangle, that shape; else the entity itself.
SketchEntity movable_target_of(const SketchManager& sketch, const SketchEntity& moving) {
  if (SketchEntity container = sketch.get_parent_container(moving); !is_empty(container)) return container;
  if (const PointPtr point = entity_as<SketchPoint>(moving)) {
    for (const PolygonPtr& polygon : sketch.polygons)
      if (polygon->center == point) return polygon;
    for (const CenterRectPtr& crect : sketch.center_rects)
      if (crect->center_pt == point || crect->corner_pt == point) return crect;
  }
  return moving;
}

}  // namespace

bool SketchManager::constrain_distance_to_edge(const SketchEntity& entity1, const SketchEntity& entity2,
                                               double target_distance) {
  last_error_message.clear();
  last_translation.reset();
  const auto refuse = [this](const char* sentence) {
    last_error_message = sentence;
    return false;
  };
  const double target = std::max(target_distance, 0.0);

  const SketchEntity container = get_parent_container(entity1);
  if (entity_as<SketchLine>(entity1) && entity_as<SketchLine>(entity2) && !is_empty(container) &&
      container == get_parent_container(entity2)) {
    const RectShape shape(container);
    if (!shape) return refuse(polygon_sentence);
    const bool width_axis = is_upright(*entity_as<SketchLine>(entity1));
    const std::set<std::string> pins = get_rect_constrained_edges(container);
    push_undo_state();
    set_rect_span(shape, width_axis, target, pins);
    set_distance_constraint(*this, entity1, entity2, target);
    recalculate_driven_dimensions();
    return true;
  }

  const bool first_is_reference = is_fixed_entity(entity1);
  const SketchEntity& reference = first_is_reference ? entity1 : entity2;
  const SketchEntity& moving = first_is_reference ? entity2 : entity1;
  if (is_fixed_entity(moving)) return refuse(both_fixed_sentence);
  const SketchEntity target_shape = movable_target_of(*this, moving);
  if (entity_as<SketchLine>(target_shape) || entity_as<SketchArc>(target_shape)) {
    const std::vector<PointPtr> ends = entity_points(target_shape);
    if (std::any_of(ends.begin(), ends.end(), [this](const PointPtr& p) { return is_shape_point(p); }))
      return refuse(joined_shape_sentence);
  }

  // The move follows the measure: a moving line measured across its own line (from a point, a circle, or a
  // first line's midpoint) moves across itself; everything else moves its measured point.
  const LinePtr moving_line = entity_as<SketchLine>(moving);
  UV move;
  if (const LinePtr line = entity_as<SketchLine>(reference)) {
    const LineFrame frame = line_frame(*line);
    if (frame.length < 1e-6) return refuse(zero_reference_sentence);
    if (moving_line && first_is_reference) {
      move = move_line_across(*moving_line, line_midpoint(*line), target);
    } else {
      const RectShape moving_rect(moving);
      const std::optional<UV> measured =
          moving_rect ? rect_point_facing(moving_rect, frame) : _get_entity_center_point(moving);
      if (!measured) return refuse(no_point_sentence);
      const double c = signed_distance(frame, *measured);
      const double shift = (c >= 0.0 ? target : -target) - c;
      move = {shift * frame.normal.u, shift * frame.normal.v};
    }
  } else if (entity_as<SketchPoint>(reference) || entity_as<SketchCircle>(reference)) {
    const UV from = *_get_entity_center_point(reference);
    const std::optional<UV> measured = _get_entity_center_point(moving);
    if (moving_line) {
      move = move_line_across(*moving_line, from, target);
    } else if (!measured) {
      return refuse(no_point_sentence);
    } else if (const double d = distance(from, *measured); d < 1e-6) {
      move = {target, 0.0};
    } else {
      move = {from.u + (measured->u - from.u) * target / d - measured->u,
              from.v + (measured->v - from.v) * target / d - measured->v};
    }
  } else {
    return refuse(reference_kind_sentence);
  }
  if (!measure_distance_between(entity1, entity2)) return refuse(undefined_sentence);

  // A reference that the move would carry along: only a resize of the shape can set the distance.
  const std::vector<PointPtr> carried = entity_points(target_shape);
  const std::vector<PointPtr> reference_points = entity_points(reference);
  const bool moves_reference = std::any_of(reference_points.begin(), reference_points.end(),
                                           [&carried](const PointPtr& p) { return contains(carried, p); });
  const RectShape shape(target_shape);
  if (moves_reference) {
    if (!shape || get_parent_container(reference) != target_shape || get_parent_container(moving) != target_shape)
      return refuse(one_shape_sentence);
    const std::optional<bool> width_axis = span_between_parts(*this, shape, moving, reference);
    if (!width_axis) return refuse(rect_span_sentence);
    const std::set<std::string> pins = get_rect_constrained_edges(target_shape);
    push_undo_state();
    set_rect_span(shape, *width_axis, target, pins);
  } else {
    const std::string side = get_rect_edge_type(target_shape, moving);
    const bool resize = shape && !side.empty() && get_rect_constrained_edges(target_shape).count(opposite_side(side));
    push_undo_state();
    if (resize) {
      const UV across = is_upright_kind(side) ? UV{move.u, 0.0} : UV{0.0, move.v};
      move_rect_side(shape, side, is_upright_kind(side) ? across.u : across.v);
      last_translation = across;
      for (const DimensionPtr& dim : dimensions)
        if (dim->entity1 == moving || dim->entity2 == moving) dim->translate(across.u, across.v);
    } else {
      translate_entity(target_shape, move.u, move.v);
      last_translation = move;
      const std::vector<LinePtr>* lines_of_target = shape_lines(target_shape);
      for (const DimensionPtr& dim : dimensions) {
        const LinePtr line = entity_as<SketchLine>(dim->entity1);
        const PointPtr point = entity_as<SketchPoint>(dim->entity1);
        const bool follows = dim->entity1 == target_shape || (line && lines_of_target && contains(*lines_of_target, line)) ||
                             (point && contains(carried, point));
        if (follows) dim->translate(move.u, move.v);
      }
    }
  }
  set_distance_constraint(*this, moving, reference, target);
  action_history.push_back({"distance_constraint", moving, nullptr});
  recalculate_driven_dimensions();
  return true;
}

}  // namespace corvalen
