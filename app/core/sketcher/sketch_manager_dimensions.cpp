// Size edits (rectangles, lines, circles) and the dimension list: adding, removing, finding and re-measuring.
#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_distance_constraints.h"
#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {

// The snapshot is taken before the resize, so undo brings back the old size, and the driven
// dimensions are measured again only once the new size is in place. The rectangle is used without
// a null test, so the caller must pass an existing one.
bool SketchManager::update_rect_dimensions(const RectPtr& rect, double new_width, double new_height) {
  push_undo_state();
  rect->update_dimensions(new_width, new_height);
  recalculate_driven_dimensions();
  return true;
}

bool SketchManager::update_center_rect_dimensions(const CenterRectPtr& crect, double new_width, double new_height) {
  push_undo_state();
  crect->update_dimensions(new_width, new_height);
  recalculate_driven_dimensions();
  return true;
}

// An edge of a rectangle resizes the whole rectangle, while a free line is stretched along its own
// direction with one end kept in place. A null line or one of almost no length is turned down
// first, since the scaling below divides by the current length.
bool SketchManager::update_line_length(const LinePtr& line, double new_length) {
  last_error_message.clear();
  if (!line || line->length() <= 0.0001) return false;
  const double length = std::max(new_length, min_line_length);
  const SketchEntity container = get_parent_container(line);
  if (!is_empty(container)) {
    // An upright edge sets the height and any other edge the width; the other size is passed on
    // unchanged. In a 40 by 20 rectangle, setting a horizontal edge to 60 gives 60 by 20, and
    // setting an upright one to 60 gives 40 by 60.
    const bool upright = is_upright(*line);
    if (const RectPtr rect = entity_as<SketchRect>(container))
      return update_rect_dimensions(rect, upright ? rect->width() : length, upright ? length : rect->height());
    if (const CenterRectPtr crect = entity_as<SketchCenterRect>(container))
      return update_center_rect_dimensions(crect, upright ? crect->width() : length,
                                           upright ? length : crect->height());
    return false;  // a polygon edge: the polygon keeps its radius
  }
  // The end that moves is the second unless that one is a shape's point: a line edit never bends a shape.
  const bool second_held = is_shape_point(line->p2);
  // This refusal comes before the snapshot, so a refused edit leaves no undo step behind.
  if (second_held && is_shape_point(line->p1)) {
    last_error_message = "Cannot set this length: both ends of the line are joined to shapes' corners or centres.";
    return false;
  }
  const PointPtr& kept = second_held ? line->p2 : line->p1;
  const PointPtr& moved = second_held ? line->p1 : line->p2;
  push_undo_state();
  // Offsets below 0.001 count as zero, so stretching a nearly straight line does not magnify its
  // slant: an offset of 0.0005 scaled by 100 would otherwise grow to 0.05.
  const auto settled = [](double delta) { return std::abs(delta) < 0.001 ? 0.0 : delta; };
  const double du = settled(moved->u - kept->u);
  const double dv = settled(moved->v - kept->v);
  // The scale is worked out before the end moves, because length() follows the points. A line kept
  // at (0, 0) and ending at (3, 4) has length 5; asking for 10 gives scale 2 and moves the end to
  // (6, 8).
  const double scale = length / line->length();
  moved->u = kept->u + du * scale;
  moved->v = kept->v + dv * scale;
  recalculate_driven_dimensions();
  return true;
}

bool SketchManager::update_circle_radius(const CirclePtr& circle, double new_radius) {
  if (!circle) return false;
  push_undo_state();
  // A radius below min_circle_radius is raised to it rather than refused, so the edit still
  // succeeds and still has its undo step.
  circle->radius = std::max(new_radius, min_circle_radius);
  recalculate_driven_dimensions();
  return true;
}

void SketchManager::remeasure(SketchDimension& dim) const {
  if (is_empty(dim.entity2)) {
    dim.recalculate(*this);
    return;
  }
  // A pair without a defined distance keeps its value rather than taking a made-up one.
  if (const std::optional<double> measured = measure_distance_between(dim.entity1, dim.entity2))
    dim.value = *measured;
}

// Only driven dimensions follow the geometry; the others keep their value, since they state a size
// instead of reporting one. Edits call this after the geometry has changed.
void SketchManager::recalculate_driven_dimensions() {
  for (const DimensionPtr& dim : dimensions)
    if (dim->is_driven) remeasure(*dim);
}

DimensionPtr SketchManager::add_dimension(const SketchEntity& entity1, const SketchEntity& entity2, double value,
                                          bool is_driven, const std::string& dim_type, std::optional<UV> pos) {
  push_undo_state();
  // Geometry that is fixed cannot follow a dimension, so such a dimension is made driven even when
  // the caller asked otherwise. For a pair, one movable entity is enough to leave the choice with
  // the caller.
  const bool fixed = is_empty(entity2) ? is_fixed_entity(entity1)
                                       : is_fixed_entity(entity1) && is_fixed_entity(entity2);
  auto dim = std::make_shared<SketchDimension>(entity1, entity2, value, is_driven || fixed, dim_type, pos,
                                               new_entity_id());
  // The measured size replaces the passed value for driving dimensions too; for a pair, the passed
  // value stays only when no distance is defined.
  remeasure(*dim);
  dimensions.push_back(dim);
  action_history.push_back({"dimension", {}, nullptr});
  return dim;
}

void SketchManager::remove_dimension(const DimensionPtr& dim) {
  if (!dim || !contains(dimensions, dim)) return;
  push_undo_state();
  remove_item(dimensions, dim);
  // For a pair, the distance constraints between both entities go too, or they would keep holding
  // the distance after the dimension is gone. The snapshot above covers both removals.
  if (!is_empty(dim->entity2)) remove_distance_constraints(*this, dim->entity1, dim->entity2);
}

// The search runs from the newest dimension to the oldest and takes the first one whose position
// is closer than tol, so among overlapping dimensions the last added wins, even if another is
// nearer.
DimensionPtr SketchManager::find_dimension_at(double u, double v, double tol) const {
  for (auto it = dimensions.rbegin(); it != dimensions.rend(); ++it)
    if (distance((*it)->pos, {u, v}) < tol) return *it;
  return nullptr;
}

}  // namespace corvalen
