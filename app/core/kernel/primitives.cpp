#include "core/kernel/primitives.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>

namespace corvalen::kernel {

TopoDS_Shape make_box(double length, double width, double height, const gp_XYZ& base_center) {
  gp_Pnt corner(base_center.X() - length / 2, base_center.Y() - width / 2, base_center.Z());
  return BRepPrimAPI_MakeBox(corner, length, width, height).Shape();
}

TopoDS_Shape make_cylinder(double radius, double height, const gp_XYZ& base_center) {
  gp_Ax2 axis(gp_Pnt(base_center), gp::DZ());
  return BRepPrimAPI_MakeCylinder(axis, radius, height).Shape();
}

TopoDS_Shape make_sphere(double radius, const gp_XYZ& center) {
  return BRepPrimAPI_MakeSphere(gp_Pnt(center), radius).Shape();
}

}  // namespace corvalen::kernel
