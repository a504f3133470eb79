// Kept apart from sketch_dimension.cpp: it needs the manager's distance measurement.
#include <optional>

#include "core/sketcher/sketch_dimension.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {

double SketchDimension::recalculate(const SketchManager& manager) {
  if (!is_empty(entity2)) {
    // A pair without a defined distance keeps its stored value rather than an invented one.
    if (std::optional<double> measured = manager.measure_distance_between(entity1, entity2)) value = *measured;
  } else if (const RectPtr rect = entity_as<SketchRect>(entity1)) {
    value = dim_type == "rect_h" ? rect->height() : rect->width();
  } else if (const CenterRectPtr crect = entity_as<SketchCenterRect>(entity1)) {
    value = dim_type == "rect_h" ? crect->height() : crect->width();
  } else if (const CirclePtr circle = entity_as<SketchCircle>(entity1)) {
    value = 2.0 * circle->radius;
  } else if (const LinePtr line = entity_as<SketchLine>(entity1)) {
    value = line->length();
  } else if (const ArcPtr arc = entity_as<SketchArc>(entity1)) {
    value = arc->radius();
  }
  return value;
}

}  // namespace corvalen
