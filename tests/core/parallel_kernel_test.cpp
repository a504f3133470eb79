// The kernel's work run side by side gives what it gives on one thread: the same meshes, face and
// edge records, bodies and report, in the same order.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <tbb/global_control.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/kernel/booleans.h"
#include "core/kernel/parallel.h"
#include "core/kernel/topology.h"
#include "core/kernel/triangulation.h"
#include "core/log.h"
#include "core/sample_projects/sample_projects.h"
#include "core/tessellation/tessellate.h"
#include "core/tessellation/tessellate_bodies.h"
#include "shape_fixtures.h"

namespace corvalen {
namespace {

// Runs the work with the kernel's pool held to one thread.
template <class F>
auto on_one_thread(F work) {
  // The limit lasts as long as this object lives, so it covers the call to `work` and ends when
  // the function returns.
  const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  return work();
}

TopoDS_Shape drilled_filleted_block() {
  // All 12 edges are rounded with radius 2, then a hole of radius 6 goes through the middle. One
  // such block is small enough to be meshed on the calling thread, which the first test asserts.
  TopoDS_Shape block = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
  BRepFilletAPI_MakeFillet fillet(block);
  for (const TopoDS_Edge& edge : kernel::indexed_edges(block)) fillet.Add(2.0, edge);
  // The drill starts at z = -1 and is 22 long, so it ends at z = 21 and passes the block's faces
  // at 0 and 20 by 1 on each side. No end of the tool lies in a face of the block.
  gp_Ax2 axis(gp_Pnt(20, 15, -1), gp_Dir(0, 0, 1));
  return kernel::boolean(kernel::BooleanOp::Cut, fillet.Shape(), BRepPrimAPI_MakeCylinder(axis, 6, 22).Shape());
}

TopoDS_Shape moved(const TopoDS_Shape& shape, double dx) {
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(dx, 0, 0));
  // Only the location changes: the copy shares its faces' underlying geometry with the original,
  // and with it the triangulation the kernel stores there.
  return shape.Moved(TopLoc_Location(shift));
}

// Each face's surface centre and area and each edge's length and end, in the shape's own order:
// what stored face and edge numbers refer to.
std::vector<double> topology_order(const TopoDS_Shape& shape) {
  // One flat list: the face measures first, then four numbers for each edge. Two shapes with the
  // same faces and edges in a different order give different lists, which is the point of the
  // comparison.
  std::vector<double> out = testing::face_measures(shape);
  for (const TopoDS_Edge& edge : kernel::indexed_edges(shape)) {
    GProp_GProps props;
    // For linear properties the mass is the curve's length.
    BRepGProp::LinearProperties(edge, props);
    const gp_Pnt end = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
    out.insert(out.end(), {props.Mass(), end.X(), end.Y(), end.Z()});
  }
  return out;
}

// Two drilled blocks, a cylinder and a sphere: enough faces for a shape's work to go to the pool.
TopoDS_Shape many_faced_compound() {
  // The parts are spread along X so that none overlap: blocks from 0 to 40 and 50 to 90, the
  // cylinder from 95 to 105, the sphere from -37 to -23.
  return testing::compound_of({drilled_filleted_block(), moved(drilled_filleted_block(), 50),
                      moved(BRepPrimAPI_MakeCylinder(5, 10).Shape(), 100), moved(BRepPrimAPI_MakeSphere(7).Shape(), -30)});
}

std::vector<kernel::FaceMesh> face_meshes(const std::vector<TopoDS_Face>& faces) {
  std::vector<kernel::FaceMesh> meshes;
  // Reads what is already on the face, so the shape has to be triangulated before this is called.
  for (const TopoDS_Face& face : faces) meshes.push_back(kernel::face_mesh(face));
  return meshes;
}

bool same_mesh(const kernel::FaceMesh& a, const kernel::FaceMesh& b) {
  // Triangles are compared as lists, so the same triangles in another order count as a different
  // mesh. The sizes are checked here so that the loop below can index both node lists.
  if (a.triangles != b.triangles || a.nodes.size() != b.nodes.size()) return false;
  for (std::size_t i = 0; i < a.nodes.size(); ++i)
    if (!a.nodes[i].IsEqual(b.nodes[i], 0.0)) return false;
  return true;
}

// Six faces, the sides on free-form surfaces.
TopoDS_Shape square_to_circle_loft() {
  // `Standard_True` asks for a solid, closed by the flat square and the disc. The four sides lead
  // from a square of side 10 at z = 0 to a circle of radius 4 at z = 10.
  BRepOffsetAPI_ThruSections loft(Standard_True);
  loft.AddWire(BRepBuilderAPI_MakePolygon(gp_Pnt(-5, -5, 0), gp_Pnt(5, -5, 0), gp_Pnt(5, 5, 0), gp_Pnt(-5, 5, 0),
                                          Standard_True)
                   .Wire());
  loft.AddWire(BRepBuilderAPI_MakeWire(
                   BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 4)).Edge())
                   .Wire());
  return loft.Shape();
}

TEST(ParallelKernel, ASmallShapeMeshedOnTheCallingThreadGetsThePoolsTriangles) {
  const TopoDS_Shape block = drilled_filleted_block();
  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(block);
  std::vector<kernel::FaceMesh> alone;
  {
    // Two threads are allowed here, so the answer that the block is not worth the pool comes from
    // the shape and not from a limit of one thread.
    const tbb::global_control two(tbb::global_control::max_allowed_parallelism, 2);
    ASSERT_FALSE(kernel::worth_parallel(block));
    kernel::triangulate(block, 0.05);
    // Copied out now, because the next triangulation works on the same faces and may replace what
    // they hold.
    alone = face_meshes(faces);
  }
  // The same faces again, meshed side by side within a shape of many faces.
  const TopoDS_Shape many =
      testing::compound_of({block, moved(drilled_filleted_block(), 50), moved(drilled_filleted_block(), -50)});
  ASSERT_TRUE(kernel::worth_parallel(many));
  const tbb::global_control two(tbb::global_control::max_allowed_parallelism, 2);
  EXPECT_TRUE(kernel::worth_parallel(many));
  // The loft has only six faces and still qualifies, unlike the drilled block with its many more:
  // the number of faces is not all that counts.
  EXPECT_TRUE(kernel::worth_parallel(square_to_circle_loft()));
  kernel::triangulate(many, 0.05);
  // `block` sits in the compound unmoved, so its own face list still reaches the faces that were
  // meshed there, in the same order as `alone`.
  const std::vector<kernel::FaceMesh> pooled = face_meshes(faces);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE("face " + std::to_string(i));
    // Two empty meshes would compare as the same, so an empty one is ruled out first.
    EXPECT_FALSE(alone[i].triangles.empty());
    EXPECT_TRUE(same_mesh(pooled[i], alone[i]));
  }
}

TEST(ParallelKernel, OneBodysMeshAndRecordsAreThoseOfOneThread) {
  const std::vector<std::pair<std::string, std::function<TopoDS_Shape()>>> shapes{
      {"drilled filleted block", drilled_filleted_block},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(12).Shape(); }},
      {"three solids in one compound",
       [] {
         return testing::compound_of({drilled_filleted_block(), moved(BRepPrimAPI_MakeCylinder(5, 10).Shape(), 60),
                             moved(BRepPrimAPI_MakeSphere(7).Shape(), -30)});
       }},
      {"four solids, enough faces for the pool", many_faced_compound},
  };
  // Makes sure that at least one shape in the list really goes to the pool; otherwise the test
  // could pass without any parallel work.
  ASSERT_TRUE(kernel::worth_parallel(many_faced_compound()));
  for (const auto& [what, make] : shapes) {
    SCOPED_TRACE(what);
    const TopoDS_Shape shape = make();
    const std::optional<MeshData> alone = on_one_thread([&] { return tessellate_solid(shape, 0.05, "Body 1"); });
    ASSERT_TRUE(alone);
    ASSERT_FALSE(alone->faces_info.empty());
    // Repeated because a difference that depends on thread timing need not show in a single run. A
    // run that gives no mesh fails too: an empty optional never equals a value.
    for (int run = 0; run < 3; ++run) EXPECT_TRUE(tessellate_solid(shape, 0.05, "Body 1") == *alone) << "run " << run;
  }
}

TEST(ParallelKernel, BodiesMeshedTogetherGiveEachBodysOwnMeshInOrder) {
  const TopoDS_Shape block = drilled_filleted_block();
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(9).Shape();
  // The block twice and moved share all their faces with each other; the sphere and the cylinder share none.
  const std::vector<NamedShape> bodies{{"Block", block},
                                       {"Sphere", sphere},
                                       {"Block again", block},
                                       {"Nothing", TopoDS_Shape()},
                                       {"Cylinder", BRepPrimAPI_MakeCylinder(4, 30).Shape()},
                                       {"Block moved", moved(block, 100)}};
  std::vector<std::optional<MeshData>> alone;
  on_one_thread([&] {
    // The reference meshes are made one body at a time, each under its own name, for comparison
    // with the joint run slot by slot.
    for (const auto& [name, shape] : bodies) alone.push_back(tessellate_solid(shape, 0.05, name));
    return 0;
  });
  const std::vector<std::optional<MeshData>> together = tessellate_bodies(bodies, 0.05);
  ASSERT_EQ(together.size(), bodies.size());
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    SCOPED_TRACE(bodies[b].first);
    // The null shape keeps its place in the result as an empty entry, so later bodies stay at
    // their own index. This check is needed because two empty entries would pass the comparison
    // below.
    EXPECT_EQ(together[b].has_value(), bodies[b].first != "Nothing");
    EXPECT_TRUE(together[b] == alone[b]);
  }
  ASSERT_TRUE(together[5]);
  // Entry 5 is entry 0 moved by 100 along X. They share their faces, so this shows that the
  // location of each body is applied to its own mesh.
  EXPECT_NEAR(together[5]->bbox[0], together[0]->bbox[0] + 100, 1e-4);
}

TEST(ParallelKernel, EachFailedBodyOfThoseMeshedTogetherIsReportedOnce) {
  std::vector<std::string> lines;
  // The sink writes into the local `lines` by reference, so the previous one has to be put back
  // before the test ends. That happens right after the call, ahead of the checks.
  LogSink previous = set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
  const std::vector<NamedShape> bodies{{"Box", BRepPrimAPI_MakeBox(4, 3, 2).Shape()},
                                       {"First", BRepPrimAPI_MakeSphere(3).Shape()},
                                       {"Second", BRepPrimAPI_MakeSphere(5).Shape()}};
  // The negative tolerance is wrong for each of the three bodies alike, so three failures must be
  // logged: one shared message would be too few, and a retry that logs again too many.
  const std::vector<std::optional<MeshData>> meshes = tessellate_bodies(bodies, -1.0);
  set_log_sink(std::move(previous));
  for (const std::optional<MeshData>& mesh : meshes) EXPECT_FALSE(mesh);
  const std::string failure = "Tessellation error: The mesh tolerance must be positive.";
  EXPECT_EQ(lines, (std::vector<std::string>{failure, failure, failure}));
}

TEST(ParallelKernel, EverySampleComputesAsOnOneThread) {
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    SCOPED_TRACE(sample.id);
    // Each sample is built twice into separate documents, so that neither run can reuse results of
    // the other.
    Document alone, together;
    on_one_thread([&] {
      sample.builder(alone);
      return 0;
    });
    sample.builder(together);
    // Compared as text, so the order of the entries and the way numbers are printed count as well.
    EXPECT_EQ(design_report(together).dump(), design_report(alone).dump());
    // Asserted, because the loop looks up each name in `alone` and dereferences the result.
    ASSERT_EQ(together.bodies.keys(), alone.bodies.keys());
    for (const auto& [name, body] : together.bodies) {
      SCOPED_TRACE(name);
      // Exact comparison of doubles, with no tolerance: the parallel run must give the same bits
      // of geometry in the same order, or stored face and edge numbers would point elsewhere.
      EXPECT_EQ(topology_order(body), topology_order(*alone.bodies.find(name)));
      const MeshData* mesh = together.body_meshes.find(name);
      ASSERT_NE(mesh, nullptr);
      EXPECT_TRUE(*mesh == *alone.body_meshes.find(name));
    }
  }
}

}  // namespace
}  // namespace corvalen
