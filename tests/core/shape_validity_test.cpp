// The validity check against the kernel's own analyzer: valid shapes, shapes each broken where one
// of the analyzer's checks looks (a vertex's point on a face, a curve off its face, a curve missing on
// a face, wires that cross), and the kernel's sample models when Debian's occt-misc is installed;
// each beside a wheel whose caps have 200 edges, so that the check takes its own way.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include <filesystem>
#include <functional>
#include <string>

#include "../bench/toothed_wheel.h"
#include "core/kernel/shape_validity.h"

namespace corvalen {
namespace {

using bench::toothed_wheel;

TopoDS_Shape box() { return BRepPrimAPI_MakeBox(40, 30, 20).Shape(); }

// A plate whose two holes cross one another.
TopoDS_Shape plate_with_crossing_holes() {
  BRepBuilderAPI_MakePolygon outline(gp_Pnt(0, 0, 0), gp_Pnt(40, 0, 0), gp_Pnt(40, 30, 0), gp_Pnt(0, 30, 0), true);
  BRepBuilderAPI_MakeFace face(outline.Wire(), true);
  for (double centre : {15.0, 22.0}) {
    const gp_Circ hole(gp_Ax2(gp_Pnt(centre, 15, 0), gp_Dir(0, 0, -1)), 5);
    face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(hole).Edge()).Wire());
  }
  return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
}

// The shape's first face on a cylinder (`round`) or on anything else.
TopoDS_Face first_face(const TopoDS_Shape& shape, bool round = false) {
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    TopLoc_Location location;
    if (BRep_Tool::Surface(face, location)->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) == round) return face;
  }
  return {};
}

// A box whose first vertex is given a point on its first face at (u, v).
TopoDS_Shape box_with_vertex_point_on_face(double u, double v) {
  const TopoDS_Shape shape = box();
  const TopoDS_Face face = first_face(shape);
  const TopoDS_Vertex vertex = TopExp::FirstVertex(TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current()));
  BRep_Builder().UpdateVertex(vertex, u, v, face, 1e-7);
  return shape;
}

// A box whose first edge's curve on its first face is moved off the face's edge.
TopoDS_Shape box_with_curve_off_its_face() {
  const TopoDS_Shape shape = box();
  const TopoDS_Face face = first_face(shape);
  const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current());
  double first = 0, last = 0;
  const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  BRep_Builder().UpdateEdge(edge, Handle(Geom2d_Curve)::DownCast(curve->Translated(gp_Vec2d(3, 3))), face,
                            BRep_Tool::Tolerance(edge));
  return shape;
}

// A cylinder whose first edge on its round face has no curve on that face.
TopoDS_Shape cylinder_missing_a_curve() {
  const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(10, 30).Shape();
  const TopoDS_Face face = first_face(shape, true);
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    if (BRep_Tool::IsClosed(edge, face) || BRep_Tool::Degenerated(edge)) continue;
    BRep_Builder().UpdateEdge(edge, Handle(Geom2d_Curve)(), face, BRep_Tool::Tolerance(edge));
    break;
  }
  return shape;
}

TopoDS_Shape compound_of(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, a);
  builder.Add(compound, b);
  return compound;
}

struct ValidityCase {
  const char* label;
  std::function<TopoDS_Shape()> shape;
  bool valid;
};

class ShapeValidity : public ::testing::TestWithParam<ValidityCase> {};

// The shape beside a wheel whose caps have 200 edges each.
TopoDS_Shape beside_a_wheel(const TopoDS_Shape& shape) { return compound_of(toothed_wheel(50), shape); }

TEST_P(ShapeValidity, AnswersAsTheKernelsAnalyzer) {
  const ValidityCase& c = GetParam();
  const TopoDS_Shape shape = beside_a_wheel(c.shape());
  ASSERT_EQ(BRepCheck_Analyzer(shape).IsValid(), c.valid) << "the case does not break what it says";
  EXPECT_EQ(kernel::passes_kernel_check(shape), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeValidity,
    ::testing::Values(
        ValidityCase{"box", [] { return box(); }, true},
        ValidityCase{"reversed_box", [] { return box().Reversed(); }, true},
        ValidityCase{"cylinder", [] { return BRepPrimAPI_MakeCylinder(10, 30).Shape(); }, true},
        ValidityCase{"sphere", [] { return BRepPrimAPI_MakeSphere(15).Shape(); }, true},
        ValidityCase{"wheel", [] { return toothed_wheel(40); }, true},
        ValidityCase{"face_of_a_wheel", []() -> TopoDS_Shape { return first_face(toothed_wheel(40)); }, true},
        ValidityCase{"vertex_point_on_its_face", [] { return box_with_vertex_point_on_face(0, 0); }, true},
        ValidityCase{"vertex_point_off_its_face", [] { return box_with_vertex_point_on_face(500, 500); }, false},
        ValidityCase{"curve_off_its_face", [] { return box_with_curve_off_its_face(); }, false},
        ValidityCase{"curve_missing_on_a_round_face", [] { return cylinder_missing_a_curve(); }, false},
        ValidityCase{"crossing_holes", [] { return plate_with_crossing_holes(); }, false},
        ValidityCase{"crossing_holes_beside_a_box", [] { return compound_of(box(), plate_with_crossing_holes()); }, false},
        ValidityCase{"two_boxes", [] { return compound_of(box(), BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 5, 5, 5).Shape()); },
                     true}),
    [](const ::testing::TestParamInfo<ValidityCase>& param) { return std::string(param.param.label); });

// The kernel's sample models, one of them not valid by its check.
TEST(ShapeValidity, AnswersAsTheKernelsAnalyzerOnItsSampleModels) {
  const std::filesystem::path folder = "/usr/share/opencascade/data/occ";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "Debian's occt-misc is not installed";
  for (const char* name : {"Top.brep", "Bottom.brep", "CrankArm.brep", "bottle.brep", "shell1.brep", "face1.brep"}) {
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (!BRepTools::Read(shape, (folder / name).c_str(), builder)) continue;
    const TopoDS_Shape both = beside_a_wheel(shape);
    EXPECT_EQ(kernel::passes_kernel_check(both), BRepCheck_Analyzer(both).IsValid()) << name;
  }
}

}  // namespace
}  // namespace corvalen
