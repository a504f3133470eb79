#pragma once
// The kernel's validity check of a whole shape (BRepCheck_Analyzer with its geometric controls), with
// the same answer, at a cost that grows with the size of a face instead of with its square.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// BRepCheck_Analyzer(shape, true, true).IsValid(), reached by the same checks of each sub-shape in
// its contexts and the same reading of their statuses. Two things differ, neither in the answer: a
// vertex is checked on a face only when it holds a point on a surface (without one the kernel's
// check of it can find nothing, but searches the face's vertices for it first), and every check of
// a sub-shape in a context is its own task on the kernel's pool, so the edges of one face of
// thousands are checked side by side. A shape whose faces all have fewer than 200 edges is given to
// the analyzer itself. A non-null shape; the kernel's failures propagate as its analyzer's do.
bool passes_kernel_check(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
