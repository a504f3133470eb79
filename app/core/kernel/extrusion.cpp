/*
 * Sweeps a profile along a vector; for both sides it first shifts a copy back, then sweeps twice
 * the length.
 */
#include "core/kernel/extrusion.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Precision.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace corvalen::kernel {

TopoDS_Shape extrude(const TopoDS_Shape& profile, const gp_Dir& direction, double amount, bool both_sides) {
  if (profile.IsNull() || std::abs(amount) <= Precision::Confusion()) return {};
  gp_Vec step(direction);
  step *= amount;
  if (!both_sides) return BRepPrimAPI_MakePrism(profile, step, true).Shape();
  gp_Trsf back;
  back.SetTranslation(-step);
  // With amount 5 the copy starts at -5 and the sweep of 10 ends at +5, giving one prism.
  TopoDS_Shape start = BRepBuilderAPI_Transform(profile, back, true).Shape();
  return BRepPrimAPI_MakePrism(start, 2 * step, true).Shape();
}

}  // namespace corvalen::kernel
