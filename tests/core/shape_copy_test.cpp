// A detached copy shares no sub-shape, geometry or mesh with its shape, and keeps everything the
// validity check reads: the same sub-shapes in the same order, shared alike, in the same places and
// orientations, with the same tolerances and triangulations (the check's answers: shape_validity_test).
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <set>

#include "../bench/toothed_wheel.h"
#include "core/kernel/shape_copy.h"
#include "core/kernel/triangulation.h"

namespace corvalen {
namespace {

// A wheel, a moved copy of it and a meshed box.
TopoDS_Shape assembly() {
  // The moved wheel shares its sub-shapes with the first under another location, which a copy must
  // reproduce and not split into two separate wheels. The box brings a mesh and a reversed
  // orientation to compare.
  const TopoDS_Shape wheel = bench::toothed_wheel(12);
  gp_Trsf move;
  move.SetTranslation(gp_Vec(300, 0, 0));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
  kernel::triangulate(box, 0.05);
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, wheel);
  builder.Add(compound, wheel.Moved(TopLoc_Location(move)));
  builder.Add(compound, box.Reversed());
  return compound;
}

double tolerance(const TopoDS_Shape& shape) {
  switch (shape.ShapeType()) {
    case TopAbs_VERTEX: return BRep_Tool::Tolerance(TopoDS::Vertex(shape));
    case TopAbs_EDGE: return BRep_Tool::Tolerance(TopoDS::Edge(shape));
    case TopAbs_FACE: return BRep_Tool::Tolerance(TopoDS::Face(shape));
    // Wires, shells and solids carry no tolerance of their own, so their comparison holds
    // trivially.
    default: return 0.0;
  }
}

// Compares the 3 x 4 matrix exactly, translation in column 4: a copy has no reason to round.
bool same_placement(const gp_Trsf& a, const gp_Trsf& b) {
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 4; ++column)
      if (a.Value(row, column) != b.Value(row, column)) return false;
  return true;
}

TEST(DetachedCopy, SharesNothingAndKeepsWhatTheCheckReads) {
  const TopoDS_Shape shape = assembly();
  const TopoDS_Shape copy = kernel::detached_copy(shape);
  for (TopAbs_ShapeEnum kind : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_WIRE, TopAbs_FACE, TopAbs_SHELL, TopAbs_SOLID}) {
    SCOPED_TRACE(kind);
    TopTools_IndexedMapOfShape originals, copies;
    TopExp::MapShapes(shape, kind, originals);
    TopExp::MapShapes(copy, kind, copies);
    // Stops on a mismatch, because the loop below pairs the two maps by index. Equal indices also
    // stand for equal order.
    ASSERT_EQ(copies.Extent(), originals.Extent());
    std::set<const void*> original_parts, copied_parts;
    for (int i = 1; i <= originals.Extent(); ++i) {
      const TopoDS_Shape& original = originals(i);
      const TopoDS_Shape& copied = copies(i);
      // The map tells places apart but the set holds bare addresses: a sub-shape of the wheel has
      // two map entries, one for each place, and one address.
      original_parts.insert(original.TShape().get());
      copied_parts.insert(copied.TShape().get());
      EXPECT_EQ(copied.Orientation(), original.Orientation());
      EXPECT_TRUE(same_placement(copied.Location().Transformation(), original.Location().Transformation()));
      EXPECT_EQ(tolerance(copied), tolerance(original));
      if (kind != TopAbs_FACE) continue;
      TopLoc_Location at;
      // Different handles mean that the geometry was copied too, not just the topology above it.
      // The location goes to `at` and is not used.
      EXPECT_NE(BRep_Tool::Surface(TopoDS::Face(copied), at).get(), BRep_Tool::Surface(TopoDS::Face(original), at).get());
      const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(original), at);
      const Handle(Poly_Triangulation) copied_mesh = BRep_Tool::Triangulation(TopoDS::Face(copied), at);
      // Once both are known to be null or both present, the copied mesh can be dereferenced below.
      ASSERT_EQ(copied_mesh.IsNull(), mesh.IsNull());
      if (mesh.IsNull()) continue;
      EXPECT_NE(copied_mesh.get(), mesh.get());
      EXPECT_EQ(copied_mesh->NbTriangles(), mesh->NbTriangles());
    }
    // A copy that duplicated the second wheel would have more distinct parts than the original,
    // although the map sizes agree.
    EXPECT_EQ(copied_parts.size(), original_parts.size()) << "shared alike";
    // Runs after the loop so that each copied part is held against all originals of its kind, not
    // only the one at its own index.
    for (const void* part : copied_parts) EXPECT_FALSE(original_parts.contains(part)) << "shares a sub-shape";
  }
}

}  // namespace
}  // namespace corvalen
