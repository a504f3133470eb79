#pragma once
// Solid validity and measurement.
#include <functional>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// BRepCheck validity of a non-null shape; a solid built from a checked closed mesh
// (remember_mesh_volume) is valid without it.
bool is_valid(const TopoDS_Shape& shape);

// is_valid(shape), the caller's work on the shape (which it would do next) run meanwhile when the
// check is long: the check then runs on a detached copy (shape_copy.h), side by side with the work
// on the kernel's pool, and its answer is kept for `shape`. A short check runs alone, the work left
// undone. The work's failures are dropped (it is done again when needed); the check's propagate.
bool is_valid_beside(const TopoDS_Shape& shape, const std::function<void(const TopoDS_Shape&)>& work);

// is_valid(after) for a shape an operation made from `before`: when `before` is valid, only what
// the operation changed is checked.
bool is_valid_change(const TopoDS_Shape& before, const TopoDS_Shape& after);

// Volume of a closed shape: the kernel's whole-body figure (integrated about the mean of the
// shape's vertices), summed from face terms kept between calls; for a solid built from a mesh
// (remember_mesh_volume), the mesh's own figure.
double volume(const TopoDS_Shape& shape);

// Keeps the volume of a solid built from a closed triangle mesh, summed from its facets (the
// divergence theorem; exact for planar facets), for `volume` to give while the solid is among the
// last few so built. Safe from any thread.
void remember_mesh_volume(const TopoDS_Shape& solid, double volume);

// Builds a box and measures it: the kernel layer's self-test.
double probe_box_volume(double dx, double dy, double dz);

}  // namespace corvalen::kernel
