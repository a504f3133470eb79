/*
 * Checks kernel::volume against reference figures. Most tests build an OpenCASCADE shape,
 * integrate it with BRepGProp and demand agreement to one part in 1e9; the plate test instead
 * works out its figure by hand. The parameterised suites run one comparison over tables of shape
 * builders, with the free-form bodies also built far from the origin. The remaining tests measure
 * several shapes in a row that have faces in common, so there the order of the volume calls
 * matters.
 */
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

double kernel_reference_volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  // VolumeProperties counts at unit density, so the mass is the volume.
  return props.Mass();
}

TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Vec& by) {
  gp_Trsf move;
  move.SetTranslation(by);
  // With the copy flag false, a pure translation is kept as a location on the shape: the faces'
  // own geometry stays where it was built, unlike in the bodies made around `at`.
  return BRepBuilderAPI_Transform(shape, move, false).Shape();
}

TopoDS_Shape filleted_box() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(30, 20, 10).Shape();
  BRepFilletAPI_MakeFillet fillet(box);
  // The explorer reaches an edge through each face it bounds, so the 12 box edges come up 24
  // times. A radius of 2 leaves room even on the shortest side: 10 - 2 * 2 = 6.
  for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next()) fillet.Add(2.0, TopoDS::Edge(edges.Current()));
  return fillet.Shape();
}

// Bodies whose surfaces are B-splines or surfaces of revolution, built in place around `at` (no
// location), so that their faces' own coordinates lie far from the origin when `at` does.

// A smooth loft through three tilted, offset circles: B-spline side, planar caps.
TopoDS_Shape lofted_body(const gp_XYZ& at) {
  // The first flag asks for a closed solid rather than a shell, the second for a smooth side
  // instead of ruled strips between sections.
  BRepOffsetAPI_ThruSections loft(true, false);
  const double radii[] = {12.0, 7.0, 10.0};
  for (int i = 0; i < 3; ++i) {
    // For i = 2 the centre is `at` + (3, -2, 18), the radius 10 and the normal leans along (0.2,
    // 0.05, 1), so no two sections are parallel or coaxial.
    gp_Ax2 axis(gp_Pnt(at + gp_XYZ(1.5 * i, -i, 9.0 * i)), gp_Dir(0.1 * i, 0.05, 1));
    loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(GC_MakeCircle(axis, radii[i]).Value())));
  }
  loft.Build();
  return loft.Shape();
}

// The loft with a slanted hole through it: trimmed B-spline faces.
TopoDS_Shape drilled_loft(const gp_XYZ& at) {
  // The axis starts at x = -20 and, 40 long, ends near x = 19 relative to `at`, outside the loft
  // on both sides, so the hole goes right through.
  const gp_Ax2 axis(gp_Pnt(at + gp_XYZ(-20, 2, 9)), gp_Dir(1, 0.2, 0.1));
  return BRepAlgoAPI_Cut(lofted_body(at), BRepPrimAPI_MakeCylinder(axis, 3.5, 40).Shape()).Shape();
}

// A filleted box turned wholly into B-spline faces.
TopoDS_Shape nurbs_filleted_box(const gp_XYZ& at) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(at), 30, 20, 10).Shape();
  BRepFilletAPI_MakeFillet fillet(box);
  for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next()) fillet.Add(2.0, TopoDS::Edge(edges.Current()));
  return BRepBuilderAPI_NurbsConvert(fillet.Shape(), true).Shape();
}

// A closed profile with a B-spline side, turned 300 degrees about a vertical axis through `at`.
TopoDS_Shape revolved_spline_body(const gp_XYZ& at) {
  // The array counts from 1, hence points(i + 1) below. All points share the y of `at`, which
  // keeps the profile flat enough to carry a planar face.
  TColgp_Array1OfPnt points(1, 5);
  const double r[] = {4.0, 7.5, 5.0, 8.0, 4.5};
  for (int i = 0; i < 5; ++i) points(i + 1) = gp_Pnt(at + gp_XYZ(r[i], 0, 5.0 * i));
  const gp_Pnt bottom(at + gp_XYZ(1, 0, 0));
  const gp_Pnt top(at + gp_XYZ(1, 0, 20));
  BRepBuilderAPI_MakeWire wire;
  // Each edge has to meet the wire built so far, so they go round the profile in turn: up the
  // spline, in along the top, down the straight side, out along the bottom to points(1). The
  // straight side stays 1 away from the axis, leaving a bore down the middle.
  wire.Add(BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()));
  wire.Add(BRepBuilderAPI_MakeEdge(points(5), top));
  wire.Add(BRepBuilderAPI_MakeEdge(top, bottom));
  wire.Add(BRepBuilderAPI_MakeEdge(bottom, points(1)));
  const TopoDS_Face profile = BRepBuilderAPI_MakeFace(wire.Wire(), true);
  // The angle is in radians, about 5.236. Stopping short of a full turn leaves two planar end
  // faces.
  return BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(at), gp_Dir(0, 0, 1)), 300.0 * std::numbers::pi / 180.0).Shape();
}

// The revolved body with a hole across it: trimmed faces of revolution.
TopoDS_Shape drilled_revolved_body(const gp_XYZ& at) {
  const gp_Ax2 axis(gp_Pnt(at + gp_XYZ(-15, 1, 11)), gp_Dir(1, 0.1, 0.05));
  return BRepAlgoAPI_Cut(revolved_spline_body(at), BRepPrimAPI_MakeCylinder(axis, 2.5, 30).Shape()).Shape();
}

struct PlacedBody {
  const char* name;
  TopoDS_Shape (*make)(const gp_XYZ& at);
};

struct PlacedVolumeCase {
  PlacedBody body;
  gp_XYZ at;
  const char* place;
};

class PlacedVolumeMatchesKernel : public ::testing::TestWithParam<PlacedVolumeCase> {};

// The floor of 100 stops an empty or failed build from passing, since zero would agree with zero.
// The tolerance scales with the body: a volume of 6000 allows a difference of 6e-6.
TEST_P(PlacedVolumeMatchesKernel, WithinOnePartInAThousandMillion) {
  const TopoDS_Shape shape = GetParam().body.make(GetParam().at);
  ASSERT_FALSE(shape.IsNull());
  const double expected = kernel_reference_volume(shape);
  ASSERT_GT(expected, 100.0);
  EXPECT_NEAR(kernel::volume(shape), expected, 1e-9 * expected);
}

// Pairs each of the 5 bodies with 3 places, 15 cases in all. The last place is far out along all
// three axes, so an error tied to one coordinate direction can't hide.
std::vector<PlacedVolumeCase> placed_volume_cases() {
  const PlacedBody bodies[] = {{"loft", lofted_body},
                               {"drilled_loft", drilled_loft},
                               {"nurbs_filleted_box", nurbs_filleted_box},
                               {"revolved_spline", revolved_spline_body},
                               {"drilled_revolved", drilled_revolved_body}};
  std::vector<PlacedVolumeCase> cases;
  for (const PlacedBody& body : bodies) {
    cases.push_back({body, gp_XYZ(0.5, -0.25, 0.75), "near_origin"});
    cases.push_back({body, gp_XYZ(1e4, 0, 0), "at_1e4_x"});
    cases.push_back({body, gp_XYZ(-7e3, 7e3, 1e4), "at_1e4_xyz"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Bodies, PlacedVolumeMatchesKernel, ::testing::ValuesIn(placed_volume_cases()),
                         [](const ::testing::TestParamInfo<PlacedVolumeCase>& placed) {
                           // GoogleTest needs distinct names of letters, digits and underscores,
                           // so `name` and `place` must keep to those; one result is
                           // "loft_at_1e4_x".
                           return std::string(placed.param.body.name) + "_" + placed.param.place;
                         });

// A face met again in a body elsewhere (its term kept from the first) still gives that body's figure.
TEST(Volume, FacesKeptFromOneBodyServeAnotherFarAway) {
  const TopoDS_Shape near = drilled_loft(gp_XYZ(0, 0, 0));
  const TopoDS_Shape far = drilled_loft(gp_XYZ(1e4, 0, 0));
  // This must come before the compound is measured: it is the call that first meets the faces of
  // `near`, which the compound then presents again.
  ASSERT_NEAR(kernel::volume(near), kernel_reference_volume(near), 1e-9 * kernel_reference_volume(near));
  TopoDS_Compound both;
  BRep_Builder builder;
  builder.MakeCompound(both);
  // The builder adds the shape itself, not a copy, so the compound holds the very faces already
  // measured.
  builder.Add(both, near);
  builder.Add(both, far);
  const double expected = kernel_reference_volume(both);
  EXPECT_NEAR(kernel::volume(both), expected, 1e-9 * expected);
}

struct VolumeCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

class VolumeMatchesKernel : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeMatchesKernel, AsTheKernelIntegratesIt) {
  const TopoDS_Shape shape = GetParam().make();
  const double expected = kernel_reference_volume(shape);
  // The absolute value keeps the tolerance from going negative should a shape integrate to a
  // negative volume.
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
                     // The sphere spans x = 47 to 53 and the box ends at 10, so nothing overlaps
                     // and the volumes add up: 1000 + 36 pi, about 1113.1.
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
    // Holes fall on a grid of 4 columns and 3 rows, 25 apart; i = 11 lands at (35, 10). With
    // radius 3 they neither touch each other nor reach the plate's rim, which the expected figure
    // relies on. Starting at z = -1 with height 12 overshoots both plate faces by 1.
    const gp_Ax2 axis(gp_Pnt(-40 + (i % 4) * 25.0, -40 + (i / 4) * 25.0, -1), gp_Dir(0, 0, 1));
    plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(axis, 3, 12).Shape()).Shape();
    // Each hole removes pi * 9 * 10, about 282.74, leaving about 96607.1 after the twelfth. The
    // tolerance is near 0.1, so a volume left over from the previous plate would fail.
    const double expected = 100.0 * 100.0 * 10.0 - (i + 1) * std::numbers::pi * 9.0 * 10.0;
    EXPECT_NEAR(kernel::volume(plate), expected, 1e-6 * expected) << "after hole " << i + 1;
  }
}

}  // namespace
}  // namespace corvalen
