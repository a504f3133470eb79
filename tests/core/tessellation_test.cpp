/*
 * Meshes solids of known size and compares the edge records, face records and triangles with the
 * exact shape. Most tests go through one helper that tessellates at a fixed tolerance, then match
 * the mesh's indices against the kernel's own edge and face order, since a picked edge or face is
 * later found by that index. Winding is checked through the sign of the enclosed volume and
 * through cross products against the face normals. The last test adds a feature to a document and
 * reads the meshes that its recompute leaves per body.
 */
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "core/document/document.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/kernel/triangulation.h"
#include "core/tessellation/tessellate.h"
#include "lambda_feature.h"

namespace corvalen {
namespace {

using Vec3f = std::array<float, 3>;

// The sides differ and one corner is at the origin, so a length identifies an edge's direction,
// and a coordinate of 0 or 40, 30, 20 identifies the side of the box.
TopoDS_Shape box() { return BRepPrimAPI_MakeBox(40, 30, 20).Shape(); }
TopoDS_Shape cylinder() { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }

// Rounds every edge of the box by 2 mm and then drills a hole of radius 6 through its middle,
// which gives planar, curved and inward-facing surfaces in one solid.
TopoDS_Shape drilled_filleted_block() {
  TopoDS_Shape block = box();
  BRepFilletAPI_MakeFillet fillet(block);
  for (const TopoDS_Edge& edge : kernel::indexed_edges(block)) fillet.Add(2.0, edge);
  // The drill runs from Z = -1 to Z = 21, past both faces of the 20 mm block, so the cut has no
  // end faces coinciding with the block's.
  gp_Ax2 axis(gp_Pnt(20, 15, -1), gp_Dir(0, 0, 1));
  return kernel::boolean(kernel::BooleanOp::Cut, fillet.Shape(), BRepPrimAPI_MakeCylinder(axis, 6, 22).Shape());
}

MeshData mesh_of(const TopoDS_Shape& shape, const std::string& body = "Body 1") {
  std::optional<MeshData> mesh = tessellate_solid(shape, 0.05, body);
  // A fatal assertion needs a function that returns void, so a missing mesh is thrown instead; the
  // test framework reports the exception as a failure of the calling test.
  if (!mesh) throw std::runtime_error("no mesh");
  return *mesh;
}

gp_XYZ xyz(const Vec3f& v) { return gp_XYZ(v[0], v[1], v[2]); }
gp_XYZ xyz(const std::array<double, 3>& v) { return gp_XYZ(v[0], v[1], v[2]); }

// Volume enclosed by the triangles by the divergence theorem: positive when they wind
// counter-clockwise seen from outside.
double signed_volume(const std::vector<Vec3f>& vertices, const std::vector<std::array<std::uint32_t, 3>>& triangles) {
  double sum = 0;
  // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of this
  // product: (1,0,0), (0,1,0), (0,0,1) give 1/6. Triangles facing the origin count negative, so
  // the origin may lie outside the solid, but the surface has to be closed.
  for (const auto& t : triangles) sum += xyz(vertices[t[0]]).Dot(xyz(vertices[t[1]]).Crossed(xyz(vertices[t[2]])));
  return sum / 6.0;
}

// Measures to the exact geometry and not to another mesh. Mesh points are floats, whose spacing
// near 40 is about 4e-6, which is why callers allow 1e-5 instead of demanding zero.
double distance_to(const TopoDS_Shape& shape, const Vec3f& p) {
  BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(gp_Pnt(xyz(p))).Vertex(), shape);
  return distance.Value();
}

void expect_xyz(const gp_XYZ& actual, const gp_XYZ& expected, double tolerance = 1e-6) {
  EXPECT_LT((actual - expected).Modulus(), tolerance)
      << "(" << actual.X() << ", " << actual.Y() << ", " << actual.Z() << ")";
}

void expect_xyz(const Value& actual, const gp_XYZ& expected) {
  // This assertion leaves only this helper, not the calling test; it keeps the three lookups below
  // from running on an array of another size.
  ASSERT_EQ(actual.size(), 3u);
  expect_xyz(gp_XYZ(actual[0].get<double>(), actual[1].get<double>(), actual[2].get<double>()), expected);
}

TEST(Tessellation, BoxEdgesAreTwelveStraightTwoPointPolylines) {
  MeshData mesh = mesh_of(box());
  ASSERT_EQ(mesh.edge_infos.size(), 12u);
  ASSERT_EQ(mesh.edges.size(), 12u);
  // Lengths are rounded to whole millimetres so that equal edges share one key despite rounding
  // errors; four edges must run along each axis.
  std::map<double, int> lengths;
  for (std::size_t i = 0; i < mesh.edge_infos.size(); ++i) {
    const EdgeInfo& edge = mesh.edge_infos[i];
    EXPECT_EQ(edge.edge_idx, static_cast<int>(i));
    EXPECT_EQ(edge.body_name, "Body 1");
    EXPECT_TRUE(edge.is_line);
    EXPECT_EQ(edge.polyline.size(), 2u);
    EXPECT_EQ(edge.polyline, mesh.edges[i]);
    EXPECT_NEAR(edge.length, (xyz(edge.polyline[0]) - xyz(edge.polyline[1])).Modulus(), 1e-5);
    ++lengths[std::round(edge.length)];
  }
  EXPECT_EQ(lengths, (std::map<double, int>{{20, 4}, {30, 4}, {40, 4}}));
}

TEST(Tessellation, BoxFacesArePlanarWithOutwardNormalsAndOnePolylinePerEdge) {
  MeshData mesh = mesh_of(box());
  ASSERT_EQ(mesh.faces_info.size(), 6u);
  EXPECT_EQ(mesh.bbox, (std::array<double, 6>{0, 0, 0, 40, 30, 20}));
  // Half of 40, 30 and 20: the centre of the box, from which the outward directions are measured.
  const gp_XYZ middle(20, 15, 10);
  std::size_t face_triangles = 0;
  for (std::size_t i = 0; i < mesh.faces_info.size(); ++i) {
    const FaceInfo& face = mesh.faces_info[i];
    EXPECT_EQ(face.face_idx, static_cast<int>(i));
    EXPECT_EQ(face.body_name, "Body 1");
    EXPECT_TRUE(face.is_planar);
    const gp_XYZ normal = xyz(face.normal);
    EXPECT_NEAR(normal.Modulus(), 1.0, 1e-9);
    // Outward: the normal points from the box centre to the face centre, along one axis.
    const gp_XYZ outward = xyz(face.center) - middle;
    // For a unit normal the dot product equals the vector's length only when both point the same
    // way. The top face has its centre at (20, 15, 20), so the outward vector is (0, 0, 10) and
    // both sides are 10; a flipped normal would give -10.
    EXPECT_NEAR(normal.Dot(outward), outward.Modulus(), 1e-6);
    ASSERT_EQ(face.boundary_polys.size(), 4u);
    for (const Polyline& polyline : face.boundary_polys) EXPECT_EQ(polyline.size(), 2u);
    EXPECT_FALSE(face.triangles.empty());
    for (const auto& t : face.triangles) {
      const gp_XYZ a = xyz(face.vertices[t[0]]);
      // The cross product of two triangle sides points to the side from which the corners run
      // counter-clockwise, so it has to agree with the face normal.
      const gp_XYZ winding = (xyz(face.vertices[t[1]]) - a).Crossed(xyz(face.vertices[t[2]]) - a);
      EXPECT_GT(winding.Normalized().Dot(normal), 0.999);
    }
    face_triangles += face.triangles.size();
  }
  // The faces together must account for as many triangles as the whole mesh, with none dropped or
  // counted twice in the total.
  EXPECT_EQ(face_triangles, mesh.triangles.size());
}

TEST(Tessellation, BoxVertexNormalsAreTheirFaceNormal) {
  MeshData mesh = mesh_of(box());
  ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
  const Vec3f high{40, 30, 20};
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3f& n = mesh.normals[i];
    const Vec3f& v = mesh.vertices[i];
    int axis = -1;
    // An exact 1 is required on one axis. A normal averaged over the three faces at a corner would
    // have components near 0.577, leave the axis at -1 and fail below.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(n[k]) == 1.0f) axis = k;
    ASSERT_GE(axis, 0) << "vertex " << i << " normal is not a face normal";
    // A normal along +X belongs to a vertex at X = 40 and one along -X to a vertex at X = 0; the
    // other axes work alike. Corners therefore cannot be shared between faces.
    EXPECT_EQ(v[axis], n[axis] > 0 ? high[axis] : 0.0f) << "vertex " << i << " normal points inward";
  }
}

TEST(Tessellation, BoxFaceRecordsNameFacesAndCarryTheirFrame) {
  MeshData mesh = mesh_of(box());
  // Counts the faces whose names are compared, so that a branch that is never entered fails the
  // test instead of passing unnoticed.
  int checked = 0;
  for (const FaceInfo& face : mesh.faces_info) {
    const Value& record = face.plane_data;
    EXPECT_EQ(record["face_index"], face.face_idx);
    EXPECT_EQ(record["body_name"], "Body 1");
    EXPECT_EQ(record["is_surface"], true);
    expect_xyz(record["origin"], xyz(face.center));
    expect_xyz(record["normal"], xyz(face.normal));
    ASSERT_EQ(record["boundary_polys"].size(), face.boundary_polys.size());
    for (std::size_t p = 0; p < face.boundary_polys.size(); ++p)
      for (std::size_t q = 0; q < face.boundary_polys[p].size(); ++q)
        expect_xyz(record["boundary_polys"][p][q], xyz(face.boundary_polys[p][q]));
    if (face.normal[2] > 0.5) {
      EXPECT_EQ(record["name"], "Body 1: Top Face (+Z = 20.0 mm)");
      EXPECT_EQ(record["display_name"], "\U0001F9CA Body 1 \u2014 Top Face (+Z = 20.0 mm)");
      EXPECT_EQ(record["desc"], "Top Face (+Z = 20.0 mm)");
      ++checked;
    } else if (face.normal[2] < -0.5) {
      EXPECT_EQ(record["name"], "Body 1: Bottom Face (-Z = 0.0 mm)");
      // The two directions span a right-handed frame with the normal: (-1,0,0) x (0,1,0) =
      // (0,0,-1). Seen from below, X therefore runs backwards. For the front face, (1,0,0) x
      // (0,0,1) = (0,-1,0).
      expect_xyz(record["x_dir"], {-1, 0, 0});
      expect_xyz(record["y_dir"], {0, 1, 0});
      ++checked;
    } else if (face.normal[1] < -0.5) {
      EXPECT_EQ(record["name"], "Body 1: Front Face (-Y = 0.0 mm)");
      expect_xyz(record["x_dir"], {1, 0, 0});
      expect_xyz(record["y_dir"], {0, 0, 1});
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3);
}

TEST(Tessellation, CylinderHasCurvedEdgesAndOneCurvedFace) {
  MeshData mesh = mesh_of(cylinder());
  ASSERT_EQ(mesh.edge_infos.size(), 3u);  // two circles and the seam
  int circles = 0;
  for (const EdgeInfo& edge : mesh.edge_infos) {
    if (edge.is_line) {
      EXPECT_EQ(edge.polyline.size(), 2u);
      EXPECT_NEAR(edge.length, 10.0, 1e-9);
      continue;
    }
    ++circles;
    EXPECT_EQ(edge.polyline.size(), 16u);
    // The length has to come from the curve itself: chords through 16 points on the circle fall
    // short of 10 pi by far more than this tolerance.
    EXPECT_NEAR(edge.length, 2 * std::numbers::pi * 5, 1e-6);
    for (const Vec3f& p : edge.polyline) EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0, 1e-5);
  }
  EXPECT_EQ(circles, 2);

  ASSERT_EQ(mesh.faces_info.size(), 3u);
  int ends = 0;
  for (const FaceInfo& face : mesh.faces_info) {
    // The curved side has no single normal, yet its record still carries one, +Z, and a name built
    // on it. The 5.0 in that name is half the cylinder's height. Its outline holds the straight
    // seam as well as the circles, hence polylines of either 2 or 16 points.
    if (!face.is_planar) {
      expect_xyz(xyz(face.normal), {0, 0, 1});
      EXPECT_EQ(face.plane_data["desc"], "Top Face (+Z = 5.0 mm)");
      for (const Polyline& polyline : face.boundary_polys) EXPECT_TRUE(polyline.size() == 2u || polyline.size() == 16u);
      continue;
    }
    ++ends;
    expect_xyz(xyz(face.normal), {0, 0, face.center[2] > 5 ? 1.0 : -1.0});
    ASSERT_EQ(face.boundary_polys.size(), 1u);
    EXPECT_EQ(face.boundary_polys[0].size(), 16u);
  }
  EXPECT_EQ(ends, 2);
}

// The mesh's edge k is the edge that a fillet on kernel::indexed_edges()[k] rounds away.
TEST(Tessellation, EdgeIndexNamesTheSameEdgeAsTheFilletOrder) {
  // Mesh, edge list and fillets all use this one block, so an index means the same edge in all
  // three.
  const TopoDS_Shape block = box();
  const MeshData mesh = mesh_of(block);
  const std::vector<TopoDS_Edge> edges = kernel::indexed_edges(block);
  ASSERT_EQ(edges.size(), mesh.edge_infos.size());
  for (int k = 0; k < static_cast<int>(edges.size()); ++k) {
    SCOPED_TRACE("edge " + std::to_string(k));
    const EdgeInfo* info = find_edge_info(mesh, k);
    ASSERT_NE(info, nullptr);
    for (const Vec3f& p : info->polyline) EXPECT_LT(distance_to(edges[k], p), 1e-5);

    BRepFilletAPI_MakeFillet fillet(block);
    fillet.Add(2.0, edges[k]);
    const TopoDS_Shape rounded = fillet.Shape();
    for (const EdgeInfo& other : mesh.edge_infos) {
      // The middle of a box edge is at least 10 mm from its ends, so a 2 mm fillet on a
      // neighbouring edge cannot reach it.
      const gp_XYZ middle = (xyz(other.polyline.front()) + xyz(other.polyline.back())) / 2;
      BRepClass3d_SolidClassifier where(rounded, gp_Pnt(middle), 1e-6);
      // Rounding edge k moves the surface about 0.83 mm away from its old middle, 2 * (sqrt(2) -
      // 1), so that point falls outside the solid. The middles of the other edges stay on the
      // surface.
      EXPECT_EQ(where.State(), other.edge_idx == k ? TopAbs_OUT : TopAbs_ON) << "mesh edge " << other.edge_idx;
    }
  }
}

// Triangles of the whole mesh and of every face mesh wind counter-clockwise seen from outside,
// reversed faces included: they enclose the solid's volume with a positive sign.
TEST(Tessellation, TrianglesWindOutwardOnEveryShape) {
  const struct {
    const char* name;
    TopoDS_Shape shape;
  } cases[] = {
      {"box", box()},
      {"cylinder", cylinder()},
      {"sphere", BRepPrimAPI_MakeSphere(8).Shape()},
      {"drilled filleted block", drilled_filleted_block()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = mesh_of(c.shape);
    const double volume = kernel::volume(c.shape);
    // One percent leaves room for flat triangles on curved faces; a mesh wound the wrong way round
    // would give the negative volume and fail.
    EXPECT_NEAR(signed_volume(mesh.vertices, mesh.triangles), volume, 0.01 * volume);
    double by_faces = 0;
    // One face alone encloses nothing, so its share has no meaning by itself; only the sum over
    // all faces is the volume. Each face's triangles index that face's own vertices.
    for (const FaceInfo& face : mesh.faces_info) by_faces += signed_volume(face.vertices, face.triangles);
    EXPECT_NEAR(by_faces, volume, 0.01 * volume);
    for (const Vec3f& n : mesh.normals) EXPECT_NEAR(xyz(n).Modulus(), 1.0, 1e-5);
  }
}

TEST(Tessellation, DrilledHoleFaceNormalsPointIntoTheHole) {
  const MeshData mesh = mesh_of(drilled_filleted_block());
  int hole_faces = 0;
  for (const FaceInfo& face : mesh.faces_info) {
    if (face.is_planar) continue;
    bool in_hole = true;
    // A hole face is recognised by having all its vertices 6 mm from the drill axis through X =
    // 20, Y = 15.
    for (const Vec3f& v : face.vertices) in_hole = in_hole && std::fabs(std::hypot(v[0] - 20, v[1] - 15) - 6) < 1e-4;
    if (!in_hole) continue;
    ++hole_faces;
    for (const auto& t : face.triangles) {
      const gp_XYZ a = xyz(face.vertices[t[0]]);
      const gp_XYZ winding = (xyz(face.vertices[t[1]]) - a).Crossed(xyz(face.vertices[t[2]]) - a);
      // Out of the material means towards the axis here, so the comparison vector runs level from
      // the triangle's first corner to the axis at the same height.
      const gp_XYZ to_axis = gp_XYZ(20, 15, a.Z()) - a;
      EXPECT_GT(winding.Dot(to_axis), 0);
    }
  }
  // Without this count the test would pass with nothing checked if no face were recognised as the
  // hole.
  EXPECT_GE(hole_faces, 1);
}

// An edge without geometry and a face without a surface come first in the order. The edge cannot
// be sampled and is left out; the face cannot be triangulated and keeps a record with an empty
// mesh. Every other record keeps its own index.
TEST(Tessellation, SkippedEdgeAndUnmeshedFaceDoNotShiftTheOthers) {
  BRep_Builder builder;
  TopoDS_Edge bare_edge;
  builder.MakeEdge(bare_edge);
  TopoDS_Face bare_face;
  builder.MakeFace(bare_face);
  TopoDS_Compound shape;
  builder.MakeCompound(shape);
  // The bare face and edge go in before the box so that each takes index 0 of its kind, and the
  // box's faces and edges start at 1.
  builder.Add(shape, bare_face);
  builder.Add(shape, bare_edge);
  builder.Add(shape, box());

  const MeshData mesh = mesh_of(shape);
  EXPECT_EQ(mesh.bbox, (std::array<double, 6>{0, 0, 0, 40, 30, 20}));
  ASSERT_EQ(mesh.edge_infos.size(), 12u);
  ASSERT_EQ(mesh.edges.size(), 12u);
  // The lookup goes by the recorded index, not by position: the list holds 12 entries although the
  // highest index is 12, because the entry for 0 is absent.
  EXPECT_EQ(find_edge_info(mesh, 0), nullptr);
  const std::vector<TopoDS_Edge> edges = kernel::indexed_edges(shape);
  for (int e = 1; e <= 12; ++e) {
    const EdgeInfo* edge = find_edge_info(mesh, e);
    ASSERT_NE(edge, nullptr);
    for (const Vec3f& p : edge->polyline) EXPECT_LT(distance_to(edges[static_cast<std::size_t>(e)], p), 1e-5);
  }

  // Unlike the edge, the bare face keeps its record, so there are seven: index 0 with an empty
  // mesh, then the six faces of the box.
  ASSERT_EQ(mesh.faces_info.size(), 7u);
  const FaceInfo* unmeshed = find_face_info(mesh, 0);
  ASSERT_NE(unmeshed, nullptr);
  EXPECT_TRUE(unmeshed->vertices.empty());
  EXPECT_TRUE(unmeshed->triangles.empty());
  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(shape);
  for (int i = 1; i <= 6; ++i) {
    const FaceInfo* face = find_face_info(mesh, i);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->plane_data["face_index"], i);
    const Vec3f center{float(face->center[0]), float(face->center[1]), float(face->center[2])};
    EXPECT_LT(distance_to(faces[static_cast<std::size_t>(i)], center), 1e-5);
  }
}

// Covers three ways of having nothing to mesh: a null shape, a compound without children, and the
// common part of two boxes that do not touch.
TEST(Tessellation, ShapesWithoutTrianglesGiveNoMesh) {
  TopoDS_Compound empty;
  BRep_Builder().MakeCompound(empty);
  const TopoDS_Shape disjoint = kernel::boolean(kernel::BooleanOp::Common, BRepPrimAPI_MakeBox(1, 1, 1).Shape(),
                                                BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 1, 1, 1).Shape());
  EXPECT_FALSE(tessellate_solid(TopoDS_Shape()).has_value());
  EXPECT_FALSE(tessellate_solid(empty).has_value());
  EXPECT_FALSE(tessellate_solid(disjoint).has_value());
}

TEST(Tessellation, NonPositiveToleranceIsReportedAndGivesNoMesh) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tessellate_solid(box(), 0.0).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tessellation error: The mesh tolerance must be positive.\n");
}

TEST(Tessellation, RepeatedTessellationGivesIdenticalRecords) {
  const TopoDS_Shape shape = drilled_filleted_block();
  const MeshData first = mesh_of(shape);
  // The shape still carries whatever the first call left on it, and the result must not depend on
  // that; the next check builds the block anew to show that construction is repeatable too.
  EXPECT_EQ(mesh_of(shape), first);
  EXPECT_EQ(mesh_of(drilled_filleted_block()), first);

  // A finer mesh left on the shape by someone else does not change the result.
  const TopoDS_Shape meshed = cylinder();
  // This mesh is fifty times finer than the helper's tolerance of 0.05, so reusing it would show
  // up as different records.
  kernel::triangulate(meshed, 0.001);
  EXPECT_EQ(mesh_of(meshed), mesh_of(cylinder()));
}

TEST(Tessellation, DefaultColourAndBodyName) {
  const MeshData mesh = *tessellate_solid(box());
  EXPECT_EQ(mesh.color, (std::array<float, 4>{0.75f, 0.77f, 0.8f, 1.0f}));
  EXPECT_EQ(mesh.faces_info.front().body_name, "Body");
  EXPECT_EQ(mesh.edge_infos.front().body_name, "Body");
  EXPECT_EQ(mesh.faces_info.front().plane_data["body_name"], "Body");
}

TEST(Tessellation, RecomputeMeshesEveryBodyThatHasTriangles) {
  Document doc;
  // Adding the feature is enough to run it and fill the meshes; the test makes no separate call to
  // recompute.
  doc.add_feature(std::make_unique<testing::LambdaFeature>(
      "Bodies", FeatureType::BOX, [](testing::LambdaFeature&, ModelingContext& context) {
        context.bodies.set("Body 1", cylinder());
        TopoDS_Compound empty;
        BRep_Builder().MakeCompound(empty);
        context.bodies.set("Body 2", empty);
        context.bodies.set("Body 3", box());
        return true;
      }));
  // Three bodies are set but only two get a mesh: the empty compound gives no triangles and so has
  // no entry, and it does not stop Body 3 after it from being meshed.
  ASSERT_EQ(doc.body_meshes.size(), 2u);
  const MeshData* first = doc.body_meshes.find("Body 1");
  const MeshData* third = doc.body_meshes.find("Body 3");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(doc.body_meshes.find("Body 2"), nullptr);
  // Full equality also requires the recompute to give the same mesh as the helper's tolerance of
  // 0.05 and to pass the body's name on to the records.
  EXPECT_EQ(*first, mesh_of(cylinder(), "Body 1"));
  EXPECT_EQ(third->faces_info.size(), 6u);
  EXPECT_EQ(third->faces_info.front().plane_data["name"], "Body 3: Left Face (-X = 0.0 mm)");
}

}  // namespace
}  // namespace corvalen
