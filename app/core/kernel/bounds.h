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

// A cheap box from the geometry's poles, never from a mesh: it may be larger than the tight box but is
// the same for the same shape whether or not it was meshed. Holds every point of the shape's geometry
// (its tolerance margin aside); empty for a null or empty shape.
Bounds enclosing_box(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
