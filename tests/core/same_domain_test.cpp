/*
 * Checks that booleans which skip the same-domain clean-up when it has no work end up with the
 * same topology as booleans that always run it. Each case applies one tool to a clean body three
 * ways: through kernel::boolean, through the raw operation followed by the clean-up, and through
 * the raw operation alone. The first two must agree in their counts of faces, edges and vertices.
 * The third is what the merge test is asked about.
 */
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <string>

#include "core/kernel/booleans.h"
#include "core/kernel/same_domain.h"

namespace corvalen {
namespace {

// The map holds a shared sub-shape once, so a box counts 12 edges, not the 24 met by walking its
// six faces.
int count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

// The clean-up run on every result, as the booleans did before they skipped it.
TopoDS_Shape always_cleaned(kernel::BooleanOp op, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  TopoDS_Shape raw = op == kernel::BooleanOp::Fuse ? BRepAlgoAPI_Fuse(a, b).Shape() : BRepAlgoAPI_Cut(a, b).Shape();
  ShapeUpgrade_UnifySameDomain unify(raw, true, true, true);
  unify.Build();
  return unify.Shape();
}

TopoDS_Shape box(double x, double y, double z, double dx, double dy, double dz) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

// Results made from a clean body have the faces, edges and vertices of an always-cleaned result,
// whether the step needed the clean-up (a flush block, a cut levelling a step) or not.
TEST(SameDomain, SkippedCleanUpLeavesWhatTheCleanUpWouldLeave) {
  struct Case {
    const char* what;
    TopoDS_Shape body;
    kernel::BooleanOp op;
    TopoDS_Shape tool;
    bool merges;
  };
  const TopoDS_Shape cube = kernel::clean(box(0, 0, 0, 10, 10, 10));
  // Removes x and z above 5, leaving a step whose floor is at z = 5.
  const TopoDS_Shape stepped = kernel::boolean(kernel::BooleanOp::Cut, cube, box(5, -1, 5, 6, 12, 6));
  // The flush blocks give a raw result of 10 faces, of which four coplanar pairs merge to leave 6.
  // The levelling cut makes a new face at z = 5 beside the old step floor, which must join it.
  // Tools that cut through overrun the cube by 1, so their end faces do not coincide with its own.
  const Case cases[] = {
      {"flush block beside", cube, kernel::BooleanOp::Fuse, box(10, 0, 0, 10, 10, 10), true},
      {"block standing proud", cube, kernel::BooleanOp::Fuse, box(2, 2, 9, 4, 4, 5), false},
      {"notch through a corner", cube, kernel::BooleanOp::Cut, box(8, -1, 8, 5, 12, 5), false},
      {"cut levelling a step", stepped, kernel::BooleanOp::Cut, box(-1, -1, 5, 12, 12, 6), true},
      {"drilled hole", cube, kernel::BooleanOp::Cut,
       BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2.5, 2.5, -1), gp::DZ()), 1.0, 12.0).Shape(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Shape& body = c.body;
    const TopoDS_Shape expected = always_cleaned(c.op, body, c.tool);
    const TopoDS_Shape result = kernel::boolean(c.op, body, c.tool);
    EXPECT_EQ(count(result, TopAbs_FACE), count(expected, TopAbs_FACE));
    EXPECT_EQ(count(result, TopAbs_EDGE), count(expected, TopAbs_EDGE));
    EXPECT_EQ(count(result, TopAbs_VERTEX), count(expected, TopAbs_VERTEX));
    // The question is put to the uncleaned result, since after a clean-up there would be nothing
    // left to merge.
    const TopoDS_Shape raw =
        c.op == kernel::BooleanOp::Fuse ? BRepAlgoAPI_Fuse(body, c.tool).Shape() : BRepAlgoAPI_Cut(body, c.tool).Shape();
    EXPECT_EQ(kernel::may_merge_after_change(body, raw), c.merges);
  }
}

}  // namespace
}  // namespace corvalen
