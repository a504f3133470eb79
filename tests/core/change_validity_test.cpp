#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <vector>

#include "core/kernel/booleans.h"
#include "core/kernel/change_validity.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

bool fully_valid(const TopoDS_Shape& shape) { return BRepCheck_Analyzer(shape).IsValid(); }

TopoDS_Wire hole_wire(double x, double y, double radius) {
  gp_Circ circle(gp_Ax2(gp_Pnt(x, y, 0), gp::DZ()), radius);
  return TopoDS::Wire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire().Reversed());
}

// A 100 x 100 square face with nine holes of radius 3 on a 25 mm grid.
TopoDS_Face drilled_square() {
  BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()),
                               BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0), gp_Pnt(100, 100, 0),
                                                          gp_Pnt(0, 100, 0), true)
                                   .Wire());
  for (int i = 0; i < 9; ++i) make.Add(hole_wire(25.0 + 25.0 * (i % 3), 25.0 + 25.0 * (i / 3), 3.0));
  return make.Face();
}

TopoDS_Shape slab(const TopoDS_Face& face) { return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 10)).Shape(); }

// The face on the same plane with the same wires and one more hole wire.
TopoDS_Face with_extra_hole(const TopoDS_Face& face, double x, double y, double radius) {
  TopoDS_Face copy = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) builder.Add(copy, wires.Current());
  builder.Add(copy, hole_wire(x, y, radius));
  return copy;
}

// The local check agrees with the full one for slabs whose drilled face gained one more hole
// wire: well apart, crossing a hole, inside a hole, around a hole, outside the outline, across it.
TEST(ChangeValidity, ExtraHoleWireJudgedAsTheFullCheckJudgesIt) {
  struct Case {
    const char* what;
    double x, y, radius;
    bool valid;
  } cases[] = {
      {"apart", 62.5, 37.5, 3.0, true},
      {"crossing a hole", 29.0, 25.0, 3.0, false},
      {"inside a hole", 25.0, 25.0, 1.0, false},
      {"around a hole", 50.0, 50.0, 6.0, false},
      {"outside the outline", 150.0, 50.0, 3.0, false},
      {"across the outline", 99.0, 60.0, 3.0, false},
  };
  const TopoDS_Face face = drilled_square();
  const TopoDS_Shape before = slab(face);
  ASSERT_TRUE(fully_valid(before));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Shape after = slab(with_extra_hole(face, c.x, c.y, c.radius));
    ASSERT_EQ(fully_valid(after), c.valid);
    EXPECT_EQ(kernel::passes_change_check(before, after), c.valid);
    EXPECT_EQ(kernel::is_valid_change(before, after), c.valid);
  }
}

// Real operations on a plate with many holes: each result passes the local check, as the full one.
TEST(ChangeValidity, BooleansOnAManyHoledPlatePass) {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 120, 120, 10).Shape();
  for (int i = 0; i < 12; ++i) {
    TopoDS_Shape before = plate;
    gp_Ax2 axis(gp_Pnt(15.0 + 30.0 * (i % 4), 15.0 + 30.0 * (i / 4), -1), gp::DZ());
    plate = kernel::boolean(kernel::BooleanOp::Cut, plate, BRepPrimAPI_MakeCylinder(axis, 4.0, 12.0).Shape());
    ASSERT_TRUE(fully_valid(plate));
    EXPECT_TRUE(kernel::passes_change_check(before, plate));
  }
  const TopoDS_Shape boss = BRepPrimAPI_MakeBox(gp_Pnt(40, 40, 5), 30, 30, 20).Shape();
  const TopoDS_Shape joined = kernel::boolean(kernel::BooleanOp::Fuse, plate, boss);
  ASSERT_TRUE(fully_valid(joined));
  EXPECT_TRUE(kernel::passes_change_check(plate, joined));
  EXPECT_TRUE(kernel::is_valid_change(plate, joined));
}

TEST(ChangeValidity, NullOrFreeFacesAreLeftToTheFullCheck) {
  const TopoDS_Face face = drilled_square();
  EXPECT_FALSE(kernel::passes_change_check(slab(face), TopoDS_Shape()));
  EXPECT_FALSE(kernel::passes_change_check(slab(face), face));
  EXPECT_FALSE(kernel::is_valid_change(slab(face), TopoDS_Shape()));
  EXPECT_TRUE(kernel::is_valid_change(slab(face), face));
}

}  // namespace
}  // namespace corvalen
