#pragma once
// Solid validity and measurement.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// BRepCheck validity of a non-null shape.
bool is_valid(const TopoDS_Shape& shape);

double volume(const TopoDS_Shape& shape);

// Builds a box and measures it: the kernel layer's self-test.
double probe_box_volume(double dx, double dy, double dz);

}  // namespace corvalen::kernel
