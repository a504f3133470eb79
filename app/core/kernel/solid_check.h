#pragma once
// Solid validity and measurement.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// BRepCheck validity of a non-null shape; a solid built from a checked closed mesh
// (remember_mesh_volume) is valid without it.
bool is_valid(const TopoDS_Shape& shape);

// Keeps `valid`, the check's answer found on a detached copy of the shape (shape_copy.h), as is_valid's
// answer for the shape itself; returns it.
bool keep_validity(const TopoDS_Shape& shape, bool valid);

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
