#include "core/sketcher/sketch_driving_edit.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {

bool SketchManager::solve() {
  last_error_message.clear();
  if (constraints.empty()) return true;
  // Solved on a copy first: a solution that changes what a driving dimension measures is not taken.
  SketchManager trial(plane_name);
  static_cast<SketchLists&>(trial) = copy_sketch_graph(*this);
  if (!solver.solve(trial.points, trial.lines, trial.constraints)) return false;
  last_error_message = broken_dimension_refusal("Cannot solve the constraints", *this, dimension_measures(*this),
                                                dimension_measures(trial));
  if (!last_error_message.empty()) return false;
  if (!solver.solve(points, lines, constraints)) return false;
  recalculate_driven_dimensions();
  return true;
}

}  // namespace corvalen
