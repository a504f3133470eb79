#pragma once
// Curves of edges in the parameters of the flat faces they bound.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// Stores on each edge of the shape's flat faces its curve in the plane's parameters. The kernel
// otherwise projects the edge again at every query, and a body is queried by every later step.
void store_plane_curves(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
