/*
 * Checks sizes and then builds boxes, cylinders and spheres with BRepPrimAPI, so a bad size ends
 * in an exception before the modeller is called.
 */
#include "core/kernel/primitives.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Precision.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <stdexcept>

namespace corvalen::kernel {
namespace {

// Sizes at or below the modelling precision give no solid, or an invalid one.
bool degenerate(double size) { return !(size > Precision::Confusion()); }

}  // namespace

TopoDS_Shape make_box(double length, double width, double height, const gp_XYZ& base_center) {
  // Sizes are compared without their sign, so negative ones pass; a NaN is refused.
  if (degenerate(std::abs(length)) || degenerate(std::abs(width)) || degenerate(std::abs(height)))
    throw std::invalid_argument("Box length, width and height must not be zero.");
  // Length 4 at x = 0 starts at -2 and ends at 2; length -4 starts at 2 and ends at -2. A negative
  // height goes below the base.
  gp_Pnt corner(base_center.X() - length / 2, base_center.Y() - width / 2, base_center.Z());
  return BRepPrimAPI_MakeBox(corner, length, width, height).Shape();
}

TopoDS_Shape make_cylinder(double radius, double height, const gp_XYZ& base_center) {
  // No absolute value here, so negative sizes are refused too.
  if (degenerate(radius) || degenerate(height))
    throw std::invalid_argument("Cylinder radius and height must be greater than zero.");
  gp_Ax2 axis(gp_Pnt(base_center), gp::DZ());
  return BRepPrimAPI_MakeCylinder(axis, radius, height).Shape();
}

TopoDS_Shape make_sphere(double radius, const gp_XYZ& center) {
  if (degenerate(radius)) throw std::invalid_argument("Sphere radius must be greater than zero.");
  return BRepPrimAPI_MakeSphere(gp_Pnt(center), radius).Shape();
}

}  // namespace corvalen::kernel
