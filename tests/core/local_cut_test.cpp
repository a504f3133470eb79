#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>

#include "core/kernel/booleans.h"
#include "core/kernel/local_cut.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// 100 x 100 x 10 plate, lower left corner at the origin.
TopoDS_Shape plate() { return BRepPrimAPI_MakeBox(100, 100, 10).Shape(); }

TopoDS_Shape through(double x, double y, double radius) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1), gp_Dir(0, 0, 1)), radius, 12).Shape();
}

// A drilled blind hole: a cylinder 6 deep from the top with a cone tip.
TopoDS_Shape blind(double x, double y) {
  const TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, 4), gp_Dir(0, 0, 1)), 2, 7).Shape();
  const TopoDS_Shape tip = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(x, y, 4), gp_Dir(0, 0, -1)), 2, 0, 1.2).Shape();
  return BRepAlgoAPI_Fuse(bore, tip).Shape();
}

TopoDS_Shape counterbored(double x, double y) {
  const TopoDS_Shape seat = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, 7), gp_Dir(0, 0, 1)), 3.5, 4).Shape();
  return BRepAlgoAPI_Fuse(through(x, y, 2), seat).Shape();
}

// The plate with `holes` made by `hole` at the points of a 10 mm grid from (10, 10), row by row.
TopoDS_Shape drilled(int holes, const std::function<TopoDS_Shape(double, double)>& hole) {
  TopoDS_Shape body = plate();
  for (int i = 0; i < holes; ++i) body = BRepAlgoAPI_Cut(body, hole(10.0 + (i % 9) * 10.0, 10.0 + (i / 9) * 10.0)).Shape();
  return body;
}

// The plate with round bosses 3 high standing on its top face, on the same grid.
TopoDS_Shape bossed(int bosses) {
  TopoDS_Shape body = plate();
  for (int i = 0; i < bosses; ++i) {
    const gp_Ax2 axis(gp_Pnt(10.0 + (i % 9) * 10.0, 10.0 + (i / 9) * 10.0, 10), gp_Dir(0, 0, 1));
    body = BRepAlgoAPI_Fuse(body, BRepPrimAPI_MakeCylinder(axis, 2, 3).Shape()).Shape();
  }
  return body;
}

int face_count(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces.Extent();
}

struct LocalCutCase {
  const char* name;
  std::function<TopoDS_Shape()> body;
  std::function<TopoDS_Shape()> tool;
  bool set_aside;  // the holes far from the tool are set aside
};

class LocalCut : public ::testing::TestWithParam<LocalCutCase> {};

// Where it applies, the cut put together from the holes set aside is the kernel's whole cut: valid
// to the full check, with the same volume and faces.
TEST_P(LocalCut, GivesTheWholeCut) {
  const TopoDS_Shape body = GetParam().body();
  const TopoDS_Shape tool = GetParam().tool();
  const std::optional<TopoDS_Shape> local = kernel::cut_away_from_holes(body, tool);
  ASSERT_EQ(local.has_value(), GetParam().set_aside);
  if (!local) return;
  const TopoDS_Shape whole = BRepAlgoAPI_Cut(body, tool).Shape();
  EXPECT_TRUE(BRepCheck_Analyzer(*local).IsValid());
  EXPECT_EQ(kernel::solid_count(*local), 1);
  EXPECT_NEAR(kernel::volume(*local), kernel::volume(whole), 1e-7 * kernel::volume(whole));
  EXPECT_EQ(face_count(*local), face_count(whole));
}

auto through_holes = [](double x, double y) { return through(x, y, 2); };

INSTANTIATE_TEST_SUITE_P(
    Plates, LocalCut,
    ::testing::Values(
        LocalCutCase{"new_hole_clear_of_the_others", [] { return drilled(30, through_holes); },
                     [] { return through(55, 85, 2); }, true},
        LocalCutCase{"hole_over_an_old_one", [] { return drilled(30, through_holes); },
                     [] { return through(21.5, 10, 2); }, true},
        LocalCutCase{"thin_tool_inside_an_old_hole", [] { return drilled(30, through_holes); },
                     [] { return through(30, 20, 1); }, true},
        LocalCutCase{"corner_notch", [] { return drilled(30, through_holes); },
                     [] { return BRepPrimAPI_MakeBox(gp_Pnt(90, 90, -1), 20, 20, 12).Shape(); }, true},
        LocalCutCase{"blind_holes", [] { return drilled(20, blind); }, [] { return through(55, 85, 2); }, true},
        LocalCutCase{"counterbored_holes", [] { return drilled(20, counterbored); },
                     [] { return through(55, 85, 2); }, true},
        LocalCutCase{"bosses_instead_of_holes", [] { return bossed(20); }, [] { return through(55, 85, 2); }, true},
        LocalCutCase{"groove_splitting_the_top_face", [] { return drilled(45, through_holes); },
                     [] { return BRepPrimAPI_MakeBox(gp_Pnt(-1, 44, 5), 102, 2, 6).Shape(); }, true},
        LocalCutCase{"slot_splitting_the_plate", [] { return drilled(30, through_holes); },
                     [] { return BRepPrimAPI_MakeBox(gp_Pnt(-1, 94, -1), 102, 2, 12).Shape(); }, false},
        LocalCutCase{"too_few_holes", [] { return drilled(5, through_holes); }, [] { return through(55, 85, 2); },
                     false},
        LocalCutCase{"tool_over_every_hole", [] { return drilled(12, through_holes); },
                     [] { return BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 90, 20, 10).Shape(); }, false}),
    [](const ::testing::TestParamInfo<LocalCutCase>& c) { return std::string(c.param.name); });

// Tools dropped anywhere on the plate, over its edges, over and between old holes: where the holes
// are set aside, the result is still the kernel's whole cut.
TEST(LocalCut, RandomToolsGiveTheWholeCut) {
  const TopoDS_Shape body = drilled(36, through_holes);
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> position(-5.0, 105.0), radius(0.5, 6.0);
  int set_aside = 0;
  for (int i = 0; i < 24; ++i) {
    const double x = position(random), y = position(random), r = radius(random);
    const TopoDS_Shape tool = i % 3 == 2 ? BRepPrimAPI_MakeBox(gp_Pnt(x - r, y - r, 4), 2 * r, 2 * r, 7).Shape()
                                         : through(x, y, r);
    const std::optional<TopoDS_Shape> local = kernel::cut_away_from_holes(body, tool);
    if (!local) continue;
    ++set_aside;
    const TopoDS_Shape whole = BRepAlgoAPI_Cut(body, tool).Shape();
    EXPECT_TRUE(BRepCheck_Analyzer(*local).IsValid()) << "tool " << i;
    EXPECT_NEAR(kernel::volume(*local), kernel::volume(whole), 1e-7 * kernel::volume(whole)) << "tool " << i;
    EXPECT_EQ(face_count(*local), face_count(whole)) << "tool " << i;
  }
  EXPECT_GT(set_aside, 12);
}

// The boolean every feature calls takes the same path: a plate drilled hole by hole through it
// stays valid with the volume it should have.
TEST(LocalCut, APlateDrilledHoleByHoleKeepsItsVolume) {
  TopoDS_Shape body = plate();
  const int holes = 45;
  for (int i = 0; i < holes; ++i)
    body = kernel::boolean(kernel::BooleanOp::Cut, body, through(10.0 + (i % 9) * 10.0, 10.0 + (i / 9) * 10.0, 2));
  EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
  EXPECT_EQ(face_count(body), 6 + holes);
  const double expected = 100.0 * 100.0 * 10.0 - holes * std::numbers::pi * 4.0 * 10.0;
  EXPECT_NEAR(kernel::volume(body), expected, 1e-7 * expected);
}

}  // namespace
}  // namespace corvalen
