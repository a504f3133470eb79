#pragma once
// Solves the sketch's constraints with libslvs as one group in one workplane.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/sketcher/sketch_constraint.h"
#include "core/sketcher/sketch_entities.h"

namespace corvalen {

class SlvsSystem;  // core/sketcher/slvs_system.h

class GeometricConstraintSolver {
 public:
  std::shared_ptr<SlvsSystem> system;  // the system of the last solve; null until the first
  std::uint32_t group = 1;

  // Points become 2D points at (u, v), fixed ones held where they are; lines whose two end points are
  // in the system become segments; horizontal, vertical, point-point distance and coincident
  // constraints are honoured, every other constraint is left out. True when libslvs solved the
  // system, after the solved positions were written into the points; false with every point unchanged
  // (a redundant system counts as a failure, as libslvs reports it inconsistent).
  bool solve(const std::vector<PointPtr>& points, const std::vector<LinePtr>& lines,
             const std::vector<SketchConstraint>& constraints);
};

}  // namespace corvalen
