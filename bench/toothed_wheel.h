#pragma once
// A toothed wheel for the import benchmarks and the validity tests: a solid whose two caps have many
// edges each.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <numbers>

namespace corvalen::bench {

// A wheel 20 mm thick: each tooth a root arc, a flank, a tip arc and a flank, so 4 * teeth side faces
// (half of them cylindrical) between two caps of 4 * teeth edges each.
inline TopoDS_Shape toothed_wheel(int teeth) {
  const auto at = [](double radius, double angle) {
    return gp_Pnt(radius * std::cos(angle), radius * std::sin(angle), 0);
  };
  const double root = 100, tip = 108, step = 2 * std::numbers::pi / teeth;
  BRepBuilderAPI_MakeWire wire;
  for (int t = 0; t < teeth; ++t) {
    const double a = t * step;
    const gp_Pnt p0 = at(root, a), p1 = at(root, a + step / 2), q1 = at(tip, a + step / 2), q2 = at(tip, a + step);
    const gp_Pnt p2 = t + 1 == teeth ? at(root, 0) : at(root, a + step);
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p0, at(root, a + step / 4), p1).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(p1, q1).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(q1, at(tip, a + 3 * step / 4), q2).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(q2, p2).Edge());
  }
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire(), true).Face(), gp_Vec(0, 0, 20)).Shape();
}

}  // namespace corvalen::bench
