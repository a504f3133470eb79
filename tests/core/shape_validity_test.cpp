// The validity check against the kernel's own analyzer: valid shapes, shapes each broken where one
// of the analyzer's checks looks (a vertex's point on a face, a curve off its face, a curve missing on
// a face, wires that cross), and the kernel's sample models when Debian's occt-misc is installed;
// each beside a wheel whose caps have 200 edges, so that the check takes its own way; and each one's
// detached copy, which the import checks beside the display mesh.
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
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec2d.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <functional>
#include <string>

#include "../bench/toothed_wheel.h"
#include "core/kernel/shape_copy.h"
#include "core/kernel/shape_validity.h"
#include "shape_fixtures.h"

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

struct ValidityCase {
  const char* label;
  std::function<TopoDS_Shape()> shape;
  bool valid;
};

class ShapeValidity : public ::testing::TestWithParam<ValidityCase> {};

// The shape beside a wheel whose caps have 200 edges each.
TopoDS_Shape beside_a_wheel(const TopoDS_Shape& shape) { return testing::compound_of({toothed_wheel(50), shape}); }

TEST_P(ShapeValidity, AnswersAsTheKernelsAnalyzer) {
  const ValidityCase& c = GetParam();
  const TopoDS_Shape shape = beside_a_wheel(c.shape());
  ASSERT_EQ(BRepCheck_Analyzer(shape).IsValid(), c.valid) << "the case does not break what it says";
  EXPECT_EQ(kernel::passes_kernel_check(shape), c.valid);
  EXPECT_EQ(kernel::passes_kernel_check(kernel::detached_copy(shape)), c.valid) << "its copy";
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
        ValidityCase{"crossing_holes_beside_a_box", [] { return testing::compound_of({box(), plate_with_crossing_holes()}); }, false},
        ValidityCase{"two_boxes", [] { return testing::compound_of({box(), BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 5, 5, 5).Shape()}); },
                     true}),
    [](const ::testing::TestParamInfo<ValidityCase>& param) { return std::string(param.param.label); });

// The wheel with one of its faces turned over: the edges it shares are used the same way twice.
TopoDS_Shape wheel_with_a_face_turned_over(int which) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int index = 0;
  for (TopExp_Explorer it(toothed_wheel(50), TopAbs_FACE); it.More(); it.Next(), ++index)
    builder.Add(shell, index == which ? it.Current().Reversed() : it.Current());
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

TopoDS_Face face_of_many_edges(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    int edges = 0;
    for (TopExp_Explorer it(faces.Current(), TopAbs_EDGE); it.More(); it.Next()) ++edges;
    if (edges >= 200) return TopoDS::Face(faces.Current());
  }
  return {};
}

// The wheel whose `which`-th cap edge has its curve on the cap moved off the edge.
TopoDS_Shape wheel_with_a_cap_curve_off_its_edge(int which) {
  const TopoDS_Shape wheel = toothed_wheel(50);
  const TopoDS_Face cap = face_of_many_edges(wheel);
  TopExp_Explorer it(cap, TopAbs_EDGE);
  for (int i = 0; i < which; ++i) it.Next();
  const TopoDS_Edge edge = TopoDS::Edge(it.Current());
  double first = 0, last = 0;
  const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, cap, first, last);
  BRep_Builder().UpdateEdge(edge, Handle(Geom2d_Curve)::DownCast(curve->Translated(gp_Vec2d(3, 3))), cap,
                            BRep_Tool::Tolerance(edge));
  return wheel;
}

// A plate 10 thick on a closed polygon of `corners` corners along an ellipse, or along a figure of
// eight whose two lobes cross at the middle (between the edges a quarter and three quarters round).
TopoDS_Shape polygon_plate(int corners, bool figure_of_eight) {
  BRepBuilderAPI_MakePolygon polygon;
  for (int k = 0; k < corners; ++k) {
    const double t = 2 * std::numbers::pi * (k + 0.5) / corners;
    polygon.Add(gp_Pnt(50 * std::cos(t), 30 * std::sin(t) * (figure_of_eight ? std::cos(t) : 1.0), 0));
  }
  polygon.Close();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face(), gp_Vec(0, 0, 10)).Shape();
}

// The shape beside copies of it, one moved and one turned and moved.
TopoDS_Shape with_copies(const TopoDS_Shape& shape) {
  gp_Trsf move, turn;
  move.SetTranslation(gp_Vec(300, 0, 0));
  turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)), 0.7);
  turn.SetTranslationPart(gp_Vec(0, 300, 40));
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, shape);
  builder.Add(compound, shape.Moved(TopLoc_Location(move)));
  builder.Add(compound, box());
  builder.Add(compound, shape.Moved(TopLoc_Location(turn)));
  return compound;
}

class ShapeValidityOfManyEdges : public ::testing::TestWithParam<ValidityCase> {};

// Shapes of faces of 200 edges or more, broken where the check takes its own way, alone and copied.
TEST_P(ShapeValidityOfManyEdges, AnswersAsTheKernelsAnalyzer) {
  const ValidityCase& c = GetParam();
  for (const TopoDS_Shape& shape : {c.shape(), with_copies(c.shape())}) {
    ASSERT_EQ(BRepCheck_Analyzer(shape).IsValid(), c.valid) << "the case does not break what it says";
    EXPECT_EQ(kernel::passes_kernel_check(shape), c.valid);
    EXPECT_EQ(kernel::passes_kernel_check(kernel::detached_copy(shape)), c.valid) << "its copy";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeValidityOfManyEdges,
    ::testing::Values(ValidityCase{"wheel", [] { return toothed_wheel(50); }, true},
                      ValidityCase{"cap_turned_over", [] { return wheel_with_a_face_turned_over(0); }, false},
                      ValidityCase{"side_face_turned_over", [] { return wheel_with_a_face_turned_over(7); }, false},
                      ValidityCase{"first_cap_curve_off_its_edge", [] { return wheel_with_a_cap_curve_off_its_edge(0); }, false},
                      ValidityCase{"later_cap_curve_off_its_edge", [] { return wheel_with_a_cap_curve_off_its_edge(123); }, false},
                      ValidityCase{"polygon_plate", [] { return polygon_plate(300, false); }, true},
                      ValidityCase{"figure_of_eight_plate", [] { return polygon_plate(300, true); }, false}),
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
    EXPECT_EQ(kernel::passes_kernel_check(kernel::detached_copy(both)), BRepCheck_Analyzer(both).IsValid()) << name;
  }
}

}  // namespace
}  // namespace corvalen
