#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>
#include <numbers>

#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

double kernel_reference_volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Vec& by) {
  gp_Trsf move;
  move.SetTranslation(by);
  return BRepBuilderAPI_Transform(shape, move, false).Shape();
}

TopoDS_Shape filleted_box() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(30, 20, 10).Shape();
  BRepFilletAPI_MakeFillet fillet(box);
  for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next()) fillet.Add(2.0, TopoDS::Edge(edges.Current()));
  return fillet.Shape();
}

struct VolumeCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

class VolumeMatchesKernel : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeMatchesKernel, AsTheKernelIntegratesIt) {
  const TopoDS_Shape shape = GetParam().make();
  const double expected = kernel_reference_volume(shape);
  EXPECT_NEAR(kernel::volume(shape), expected, 1e-9 * std::abs(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, VolumeMatchesKernel,
    ::testing::Values(
        VolumeCase{"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }},
        VolumeCase{"cylinder", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }},
        VolumeCase{"sphere", [] { return BRepPrimAPI_MakeSphere(7).Shape(); }},
        VolumeCase{"torus", [] { return BRepPrimAPI_MakeTorus(10, 3).Shape(); }},
        VolumeCase{"filleted_box", filleted_box},
        VolumeCase{"far_from_origin", [] { return moved(BRepPrimAPI_MakeBox(5, 5, 5).Shape(), {9.0e5, -9.0e5, 9.0e5}); }},
        VolumeCase{"located_copy", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape().Moved(TopLoc_Location(gp_Trsf())); }},
        VolumeCase{"two_solids",
                   [] {
                     TopoDS_Compound both;
                     BRep_Builder builder;
                     builder.MakeCompound(both);
                     builder.Add(both, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
                     builder.Add(both, moved(BRepPrimAPI_MakeSphere(3).Shape(), {50, 0, 0}));
                     return TopoDS_Shape(both);
                   }}),
    [](const ::testing::TestParamInfo<VolumeCase>& shape) { return std::string(shape.param.name); });

// Bodies made one from another share faces; each keeps the volume of what it is.
TEST(Volume, EachCutOfAGrowingPlateHasItsOwnVolume) {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-50, -50, 0), 100, 100, 10).Shape();
  for (int i = 0; i < 12; ++i) {
    const gp_Ax2 axis(gp_Pnt(-40 + (i % 4) * 25.0, -40 + (i / 4) * 25.0, -1), gp_Dir(0, 0, 1));
    plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(axis, 3, 12).Shape()).Shape();
    const double expected = 100.0 * 100.0 * 10.0 - (i + 1) * std::numbers::pi * 9.0 * 10.0;
    EXPECT_NEAR(kernel::volume(plate), expected, 1e-6 * expected) << "after hole " << i + 1;
  }
}

}  // namespace
}  // namespace corvalen
