#pragma once
// A copy of a shape that shares nothing with it, for work that must not read what other work on the
// shape writes (the mesher's triangles and polygons on the faces and edges).
#include <string_view>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// The shape written in the kernel's binary form, triangulations included, and read back: new
// sub-shapes and geometry throughout, with the same sharing of sub-shapes, places, orientations,
// tolerances, flags and representations (curves on surfaces with their ranges, points on curves and
// surfaces, polygons and triangulations). Kernel work: run it guarded.
TopoDS_Shape detached_copy(const TopoDS_Shape& shape);

// The shape that bytes in the kernel's binary form hold (as a reader's worker sends it), read anew at
// each call: every call gives a copy that shares nothing with another. Kernel work: run it guarded.
TopoDS_Shape binary_shape(std::string_view bytes);

}  // namespace corvalen::kernel
