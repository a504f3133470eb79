#pragma once
// Axis-aligned bounds of shapes.
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace corvalen::kernel {

struct Bounds {
  gp_Pnt min;
  gp_Pnt max;
  bool empty = true;
  gp_Pnt center() const { return gp_Pnt((min.XYZ() + max.XYZ()) / 2); }
};

// Tight bounding box (optimal, no enlargement); empty for a null shape.
Bounds bounding_box(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
