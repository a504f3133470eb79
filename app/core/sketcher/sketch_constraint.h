#pragma once
// Geometric constraints kept with the sketch and handed to the solver.
#include <string>
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

namespace ConstraintType {
inline constexpr const char* COINCIDENT = "coincident";
inline constexpr const char* HORIZONTAL = "horizontal";
inline constexpr const char* VERTICAL = "vertical";
inline constexpr const char* DISTANCE = "distance";
inline constexpr const char* FIX = "fix";
}  // namespace ConstraintType

struct SketchConstraint {
  std::string c_type;
  std::vector<SketchEntity> entities;  // in the order the kind binds them
  double value = 0.0;                  // the distance in mm for "distance"
};

}  // namespace corvalen
