#include "core/sketcher/sketch_manager.h"

namespace corvalen {

bool SketchManager::solve() {
  if (constraints.empty()) return true;
  return solver.solve(points, lines, constraints);
}

}  // namespace corvalen
