#pragma once
// A cheap box that holds a shape: from its geometry's poles, never from a mesh, so it may be larger
// than the tight box but is the same for the same shape whether or not it was meshed.
#include <TopoDS_Shape.hxx>

#include "core/kernel/bounds.h"

namespace corvalen::kernel {

// Holds every point of the shape's geometry (its tolerance margin aside); empty for a null or empty shape.
Bounds enclosing_box(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
