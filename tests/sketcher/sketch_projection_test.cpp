/*
 * Projects 3D edges onto a sketch plane with project_3d_edge and checks the lines that come back.
 * The input is an edge picked from a box or cylinder, a list of points or a mesh polyline, and the
 * plane record's origin and two axes define u and v. The returned lines are the objects the sketch
 * keeps in its own lists, so the tests compare pointers as well as coordinates. Segments that are
 * too short, or already projected, must leave the sketch as it was.
 */
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include "core/kernel/edge_sampling.h"
#include "core/kernel/topology.h"
#include "core/records.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

// The first edge of the shape whose end points project as the test asks.
TopoDS_Edge find_edge(const TopoDS_Shape& shape, bool (*wanted)(const gp_Pnt&, const gp_Pnt&)) {
  for (const TopoDS_Edge& edge : kernel::indexed_edges(shape)) {
    BRepAdaptor_Curve curve(edge);
    if (wanted(curve.Value(curve.FirstParameter()), curve.Value(curve.LastParameter()))) return edge;
  }
  // Records the failure without stopping the test, so the caller goes on with a null edge.
  ADD_FAILURE() << "no such edge";
  return {};
}

TEST(SketchProjection, BoxEdgeOnTheTopPlaneBecomesOneFixedConstructionLine) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  // Both ends near z = 30 rule out the upright edges and equal y rules out those along y. Of the
  // two left, at y = 0 and y = 20, the last condition takes the second.
  const TopoDS_Edge along_x = find_edge(box, [](const gp_Pnt& a, const gp_Pnt& b) {
    return a.Z() > 29 && b.Z() > 29 && std::abs(a.Y() - b.Y()) < 1e-9 && a.Y() > 19;
  });
  const Value plane = {{"origin", {0.0, 0.0, 30.0}}, {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  SketchManager sketch;
  const auto lines = sketch.project_3d_edge(along_x, plane, "Body 1:7");
  ASSERT_EQ(lines.size(), 1u);
  const LinePtr& line = lines[0];
  EXPECT_TRUE(line->is_construction);
  EXPECT_TRUE(line->is_projected);
  EXPECT_EQ(line->source_edge_id, "Body 1:7");
  EXPECT_NEAR(line->length(), 10, 1e-9);
  // The edge may run either way along x, so the smaller u is the end at 0.
  EXPECT_NEAR(std::min(line->p1->u, line->p2->u), 0, 1e-9);
  EXPECT_NEAR(line->p1->v, 20, 1e-9);
  EXPECT_NEAR(line->p2->v, 20, 1e-9);
  ASSERT_EQ(sketch.points.size(), 2u);
  EXPECT_EQ(sketch.points[0], line->p1);
  for (const PointPtr& p : sketch.points) {
    EXPECT_TRUE(p->is_fixed);
    EXPECT_TRUE(p->is_projected);
  }
  EXPECT_EQ(sketch.lines, lines);
  // Projecting is not an undoable step: it leaves neither a snapshot nor a history entry.
  EXPECT_TRUE(sketch.undo_stack.empty());
  EXPECT_TRUE(sketch.action_history.empty());

  // The same edge again adds nothing and hands back the same line.
  EXPECT_EQ(sketch.project_3d_edge(along_x, plane, "Body 1:7"), lines);
  EXPECT_EQ(sketch.lines.size(), 1u);
  EXPECT_EQ(sketch.points.size(), 2u);
}

TEST(SketchProjection, AnEdgeSeenEndOnAddsNothing) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  // An upright edge is 30 long in space, but both its ends fall on one point of the XY plane.
  const TopoDS_Edge along_z =
      find_edge(box, [](const gp_Pnt& a, const gp_Pnt& b) { return std::abs(a.Z() - b.Z()) > 29; });
  SketchManager sketch;
  EXPECT_TRUE(sketch.project_3d_edge(along_z, origin_plane_record("XY Plane")).empty());
  EXPECT_TRUE(sketch.lines.empty());
  EXPECT_TRUE(sketch.points.empty());
}

TEST(SketchProjection, ACurvedEdgeGivesAtMostFifteenLines) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10, 5).Shape();
  TopoDS_Edge circle;
  // The straight seam is passed over, and the last circular rim found is the one used.
  for (const TopoDS_Edge& edge : kernel::indexed_edges(cylinder))
    if (!kernel::is_line(edge)) circle = edge;
  ASSERT_FALSE(circle.IsNull());
  SketchManager sketch;
  const auto lines = sketch.project_3d_edge(circle, origin_plane_record("XY Plane"), "Body 1:0");
  EXPECT_EQ(lines.size(), 15u);
  // 15 lines with two end points of their own make 30; shared joints would give fewer.
  EXPECT_EQ(sketch.points.size(), 30u);
  for (const LinePtr& line : lines) EXPECT_NEAR(line->p1->dist_to(0, 0), 10, 1e-6);
}

TEST(SketchProjection, PolylineCases) {
  // These axes make u the world y and v the world z, while x drops out: {9, 10, 0.05} lands on
  // (10, 0.05).
  const Value plane = {{"origin", {0.0, 0.0, 0.0}}, {"x_dir", {0.0, 1.0, 0.0}}, {"y_dir", {0.0, 0.0, 1.0}}};
  SketchManager sketch;
  EXPECT_TRUE(sketch.project_3d_edge(std::vector<gp_Pnt>{}, plane).empty());
  EXPECT_TRUE(sketch.project_3d_edge(std::vector<gp_Pnt>{{1, 2, 3}}, plane).empty());
  // Consecutive segments get end points of their own; the short middle one is skipped.
  const auto lines =
      sketch.project_3d_edge(std::vector<gp_Pnt>{{5, 0, 0}, {5, 10, 0}, {9, 10, 0.05}, {0, 10, 10}}, plane, "B:1");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(sketch.points.size(), 4u);
  EXPECT_NE(lines[0]->p2, lines[1]->p1);
  EXPECT_DOUBLE_EQ(lines[0]->p2->u, 10);
  EXPECT_DOUBLE_EQ(lines[1]->p2->v, 10);
  // A reversed segment within the tolerance matches the existing line.
  const auto again = sketch.project_3d_edge(std::vector<gp_Pnt>{{0, 10.05, 0}, {0, 0, 0.05}}, plane);
  // The input projects to (10.05, 0) and (0, 0.05), so each end is 0.05 away from the opposite end
  // of the first line.
  EXPECT_EQ(again, std::vector<LinePtr>{lines[0]});
}

TEST(SketchProjection, MeshPolylinesProjectLikePoints) {
  SketchManager sketch;
  const Polyline polyline{{0.f, 0.f, 0.f}, {12.f, 0.f, 0.f}};
  const auto lines = sketch.project_3d_edge(polyline, origin_plane_record("XY Plane"), "Body 1:2");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->length(), 12);
}

}  // namespace
}  // namespace corvalen
