#pragma once
// The faces that closed outlines fill under a fill rule wherever they cross, touch or overlap: the
// plane is cut along every outline and each piece is filled by its winding number, as a renderer
// fills artwork. Folds back along an edge, bridges drawn twice and slivers without area fill nothing.
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include "core/kernel/planar_regions.h"

namespace corvalen::kernel {

// Each outline is a closed chain of edges on the XY plane in the order and direction drawn.
// The filled pieces come merged into the fewest faces; an empty compound when nothing is filled.
// Throws Standard_Failure when the kernel cannot cut the plane consistently.
TopoDS_Shape filled_regions(const std::vector<std::vector<TopoDS_Edge>>& outlines, FillRule rule);

}  // namespace corvalen::kernel
