#pragma once
// Reads a sketch manager's own state, for tests of its undo steps.
#include "core/sketcher/sketch_manager.h"

namespace corvalen {

class SketchManagerProbe {
 public:
  static int composite_depth(const SketchManager& sketch) { return sketch._composite_depth; }
};

}  // namespace corvalen
