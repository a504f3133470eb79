/*
 * Checks how a mouse position becomes a pick in the 3D viewport, using hand-built matrices and
 * meshes instead of a shown window. A PickFrame carries the camera matrices, viewport and pixel
 * ratio; screen_to_ray combines it with a logical mouse position into a ray, which the face and
 * plane picks intersect, while edges are compared on screen in pixels. nearest_plane_or_surface
 * then settles between those results by distance along the ray. The picks accept an absent ray or
 * matrix and answer with no hit, so the steps can be chained without checks in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/viewport/picking.h"

namespace corvalen::ui {
namespace {

// A square planar face of two triangles, at height z, spanning -half..half in x and y.
FaceInfo square_face(int face_idx, double z, double half = 10.0, bool planar = true) {
  FaceInfo face;
  face.face_idx = face_idx;
  face.is_planar = planar;
  auto h = static_cast<float>(half);
  auto fz = static_cast<float>(z);
  face.vertices = {{-h, -h, fz}, {h, -h, fz}, {h, h, fz}, {-h, h, fz}};
  // Both triangles share the diagonal x = y, and the rays at (0, 0), (0.5, 0.5) and (1, 1) fall
  // exactly on it, so a hit on a triangle's border has to count.
  face.triangles = {{0, 1, 2}, {0, 2, 3}};
  return face;
}

// The direction has unit length, so t is the distance travelled: from z = 100 a face at z = 5 is
// hit at t = 95.
Ray down_ray(float x, float y, float z = 100.0f) { return Ray{{x, y, z}, {0, 0, -1}}; }

// Front view camera 100 mm from the origin on a 400 x 300 viewport.
PickFrame front_frame(double dpr = 1.0) {
  PickFrame frame;
  frame.modelview = camera_modelview({0, 0, 0}, 100.0, 0.0, 0.0);
  frame.projection = perspective_matrix(45.0, 400.0 / 300.0, 1.0, 5000.0);
  // The viewport is in device pixels while logical_height and the mouse stay in logical ones: at
  // dpr 2 it is 800 x 600, yet (200, 150) is still the centre.
  frame.viewport = GlViewport{0, 0, static_cast<int>(400 * dpr), static_cast<int>(300 * dpr)};
  frame.dpr = dpr;
  frame.logical_height = 300;
  return frame;
}

TEST(ScreenRay, CentreRayRunsFromTheNearPlaneTowardsTheTarget) {
  for (double dpr : {1.0, 2.0}) {
    // The eye sits at y = -100 and looks along +y, so the ray starts at y = -99. Equal results at
    // both ratios show that the mouse position is scaled before it is unprojected.
    std::optional<Ray> ray = screen_to_ray(front_frame(dpr), 200, 150);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->origin[1], -99.0, 1e-3);  // near plane 1 mm in front of the eye
    EXPECT_NEAR(ray->direction[1], 1.0, 1e-6);
    EXPECT_NEAR(ray->origin[0], 0.0, 1e-4);
  }
}

TEST(ScreenRay, MissingMatricesOrDegenerateInputsGiveNoRay) {
  PickFrame frame = front_frame();
  frame.modelview.reset();
  EXPECT_FALSE(screen_to_ray(frame, 10, 10));
  frame = front_frame();
  frame.projection.reset();
  EXPECT_FALSE(screen_to_ray(frame, 10, 10));
  frame = front_frame();
  frame.viewport.reset();
  EXPECT_FALSE(screen_to_ray(frame, 10, 10));
  EXPECT_FALSE(ray_from_window(1, 1, Mat4{}, identity_matrix(), {0, 0, 10, 10}));  // singular
  // The frame still lacks its viewport here, which the edge pick and the forward projection need
  // as much as the ray does.
  EXPECT_FALSE(pick_edge(frame, 10, 10, {}));
  EXPECT_FALSE(world_to_screen(frame, {0, 0, 0}));
}

TEST(FacePick, NearestPlanarFaceWinsAndTiesKeepTheFirst) {
  OrderedMap<MeshData> meshes;
  MeshData a;
  a.faces_info = {square_face(0, 0.0), square_face(1, 5.0)};
  MeshData b;
  // The last face is curved and at t = 92 would be the nearest of all, so the expected 95 also
  // shows that it is skipped.
  b.faces_info = {square_face(0, 5.0), square_face(3, 8.0, 10.0, false)};
  meshes.set("A", a);
  meshes.set("B", b);

  std::optional<FaceHit> hit = pick_face(down_ray(1, 1), meshes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body_name, "A");  // A face 1 and B face 0 both at t = 95: the first wins
  EXPECT_EQ(hit->face->face_idx, 1);
  EXPECT_NEAR(hit->t, 95.0, 1e-5);

  // The faces end at x = y = 10, so this ray passes beside them; having no ray at all counts as a
  // miss too.
  EXPECT_FALSE(pick_face(down_ray(50, 50), meshes));
  EXPECT_FALSE(pick_face(std::nullopt, meshes));
}

TEST(FacePick, CurvedFacesNeitherHitNorHide) {
  OrderedMap<MeshData> meshes;
  MeshData m;
  // The curved face lies in front at t = 80 and the planar one behind it at t = 100. The ray goes
  // through the first as if it were not there.
  m.faces_info = {square_face(0, 20.0, 10.0, false), square_face(1, 0.0)};
  meshes.set("Body 1", m);
  std::optional<FaceHit> hit = pick_face(down_ray(0.5f, 0.5f), meshes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->face->face_idx, 1);
}

TEST(FacePick, BothWindingsAndBackwardHits) {
  FaceInfo face = square_face(0, 0.0);
  // The triangles run counter-clockwise seen from above, so this ray meets their back side;
  // picking must not cull by winding.
  EXPECT_TRUE(face_hit_distance(Ray{{0, 0, -50}, {0, 0, 1}}, face));  // from below
  EXPECT_FALSE(face_hit_distance(Ray{{0, 0, -50}, {0, 0, -1}}, face));  // face behind the origin
  EXPECT_FALSE(face_hit_distance(Ray{{0, 0, 10}, {1, 0, 0}}, face));    // parallel
  face.triangles.push_back({0, 1, 9});  // index past the vertices is ignored
  EXPECT_TRUE(face_hit_distance(down_ray(1, 1), face));
}

// Edges are numbered from 0 in list order, so an expected edge_idx is the position of its polyline
// in the argument.
MeshData edges_mesh(std::vector<Polyline> polylines) {
  MeshData m;
  int idx = 0;
  for (auto& p : polylines) {
    EdgeInfo e;
    e.edge_idx = idx++;
    e.polyline = std::move(p);
    m.edge_infos.push_back(e);
  }
  return m;
}

TEST(EdgePick, NearestOnScreenWithinThreshold) {
  PickFrame frame = front_frame();
  // The front view shows world x to the right and z up; at the target, 1 mm is about 3.6 px.
  OrderedMap<MeshData> meshes;
  // At 3.62 px per mm the second edge is drawn about 18 px above the first. A mouse 3 px above
  // centre is 3 px from the first and 15 from the second; 15 px above, it is 15 from the first and
  // 3 from the second.
  meshes.set("Body", edges_mesh({{{-20, 0, 0}, {20, 0, 0}}, {{-20, 0, 5}, {20, 0, 5}}}));
  std::optional<EdgeRef> edge = pick_edge(frame, 200, 150 - 3, meshes);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->edge_idx, 0);
  edge = pick_edge(frame, 200, 150 - 15, meshes);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->edge_idx, 1);
  EXPECT_FALSE(pick_edge(frame, 200, 150 + 30, meshes));  // beyond 24 px
  EXPECT_TRUE(pick_edge(frame, 200, 150 + 30, meshes, 40.0));
}

TEST(EdgePick, WithinTwoPixelsTheEdgeNearerTheEyeWins) {
  // The edges are built backwards from window coordinates, so that screen distance and depth can
  // be set independently. Depth runs from 0 at the near plane to 1 at the far one, which puts 0.5
  // nearer the eye than 0.9.
  PickFrame frame = front_frame();
  // Two edges about 1.5 px apart on screen: the second is farther on screen but nearer the eye.
  std::optional<Vec3> a = unproject_point({100, 150, 0.9}, *frame.modelview, *frame.projection, *frame.viewport);
  std::optional<Vec3> b = unproject_point({300, 150, 0.9}, *frame.modelview, *frame.projection, *frame.viewport);
  std::optional<Vec3> c = unproject_point({100, 151.5, 0.5}, *frame.modelview, *frame.projection, *frame.viewport);
  std::optional<Vec3> d = unproject_point({300, 151.5, 0.5}, *frame.modelview, *frame.projection, *frame.viewport);
  auto f = [](const Vec3& v) { return std::array<float, 3>{float(v[0]), float(v[1]), float(v[2])}; };
  OrderedMap<MeshData> meshes;
  meshes.set("Body", edges_mesh({{f(*a), f(*b)}, {f(*c), f(*d)}}));
  // Mouse exactly on the first (window y 150 is logical y 150).
  std::optional<EdgeRef> edge = pick_edge(frame, 200, 150, meshes);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->edge_idx, 1);

  // More than 2 px apart: the nearer on screen wins whatever the depth.
  std::optional<Vec3> c2 = unproject_point({100, 153.5, 0.5}, *frame.modelview, *frame.projection, *frame.viewport);
  std::optional<Vec3> d2 = unproject_point({300, 153.5, 0.5}, *frame.modelview, *frame.projection, *frame.viewport);
  // Setting "Body" again replaces the earlier mesh. The second edge is now 3.5 px away, outside
  // the 2 px band in which depth decides, so its nearer depth no longer helps.
  meshes.set("Body", edges_mesh({{f(*a), f(*b)}, {f(*c2), f(*d2)}}));
  edge = pick_edge(frame, 200, 150, meshes);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->edge_idx, 0);
}

TEST(EdgePick, ZeroLengthEdgeMeasuresToItsPoint) {
  PickFrame frame = front_frame();
  OrderedMap<MeshData> meshes;
  meshes.set("Body", edges_mesh({{{2, 0, 0}, {2, 0, 0}}, {{50, 0, 50}}}));  // the second is too short
  // The point at x = 2 is drawn 2 * 3.62 = 7.24 px right of centre, right under the mouse. A
  // segment without length has no direction to measure along, and a polyline of one point has no
  // segment at all.
  std::optional<EdgeRef> edge = pick_edge(frame, 200 + 2 * 3.62, 150, meshes);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->edge_idx, 0);
}

TEST(EdgePick, ThresholdScalesWithDevicePixelRatio) {
  OrderedMap<MeshData> meshes;
  meshes.set("Body", edges_mesh({{{-20, 0, 0}, {20, 0, 0}}}));
  // 20 logical px from the edge: within 24 at both ratios.
  EXPECT_TRUE(pick_edge(front_frame(1.0), 200, 170, meshes));
  // At ratio 2, 20 logical px are 40 device px against a limit of 24 * 2 = 48. The 26 logical px
  // of the next check make 52 and miss.
  EXPECT_TRUE(pick_edge(front_frame(2.0), 200, 170, meshes));
  EXPECT_FALSE(pick_edge(front_frame(2.0), 200, 176, meshes));
}

Value construction_plane(Vec3 origin, Vec3 normal, Vec3 x, Vec3 y, double w = 120, double h = 120) {
  return {{"origin", origin}, {"normal", normal}, {"x_dir", x}, {"y_dir", y}, {"size", {w, h}}};
}

TEST(ConstructionPlanePick, NearestInsideItsSizeAndNeverParallel) {
  OrderedMap<Value> planes;
  planes.set("Far", construction_plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
  planes.set("Near", construction_plane({0, 0, 10}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 20, 20));
  // The normal points the other way on purpose: a plane is picked from either side, and its t is
  // positive all the same.
  planes.set("Same", construction_plane({0, 0, 10}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 200, 200));
  std::optional<PlaneHit> hit = pick_construction_plane(down_ray(5, 5), planes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "Near");  // "Same" has the same t: the first wins
  EXPECT_NEAR(hit->t, 90.0, 1e-5);
  // At x = 50 the ray is outside "Near", so "Same" at t = 90 is left to beat "Far" at t = 100.
  hit = pick_construction_plane(down_ray(50, 5), planes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "Same");
  EXPECT_FALSE(pick_construction_plane(Ray{{0, 0, 5}, {1, 0, 0}}, planes));  // parallel to all
  EXPECT_FALSE(pick_construction_plane(down_ray(5, 5), {}));
}

TEST(OriginPlanePick, TilesReachFiftyFiveMillimetres) {
  std::optional<PlaneHit> hit = pick_origin_plane(down_ray(54.9f, 0.5f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "XY Plane");
  EXPECT_FALSE(pick_origin_plane(down_ray(56, 0.5f)));
  hit = pick_origin_plane(Ray{{10, -100, 10}, {0, 1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "XZ Plane");
  // A ray that crosses YZ before XY picks YZ.
  hit = pick_origin_plane(Ray{{-5, 5, 10}, {0.7071068f, 0, -0.7071068f}});
  // The ray reaches x = 0 at t = 7.07, at (0, 5, 5), and z = 0 only at t = 14.14, at (5, 5, 0).
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "YZ Plane");
}

TEST(PlaneOrSurface, NearestKindWinsAndTiesPreferOriginThenConstruction) {
  FaceInfo face = square_face(2, 0);
  // FaceHit points at the face instead of holding a copy, so the face must outlive the hit.
  FaceHit face_hit{"Body", &face, 10.0};
  struct Case {
    std::optional<PlaneHit> tile, plane;
    std::optional<FaceHit> face;
    const char* expect;
  } cases[] = {
      {PlaneHit{"XY Plane", 9.5}, PlaneHit{"P", 20}, face_hit, "tile"},
      {PlaneHit{"XY Plane", 10.0}, PlaneHit{"P", 10.0}, face_hit, "tile"},
      {std::nullopt, PlaneHit{"P", 10.0}, face_hit, "plane"},
      {PlaneHit{"XY Plane", 30}, PlaneHit{"P", 20}, face_hit, "face"},
      {std::nullopt, std::nullopt, face_hit, "face"},
      {std::nullopt, std::nullopt, std::nullopt, "none"},
  };
  for (const Case& c : cases) {
    PlaneOrSurface r = nearest_plane_or_surface(c.tile, c.plane, c.face);
    std::string got = !r.origin_plane.empty()         ? "tile"
                      : !r.construction_plane.empty() ? "plane"
                      : r.face                        ? "face"
                                                      : "none";
    EXPECT_EQ(got, c.expect);
    // An empty name means that kind was not chosen; at most one of the three may be set, or a
    // caller could act on two picks.
    int set = !r.origin_plane.empty() + !r.construction_plane.empty() + bool(r.face);
    EXPECT_LE(set, 1);
  }
}

TEST(PlaneCoords, IntersectionOnTheRayLineEvenBehindTheOrigin) {
  PlaneFrame xy;
  auto uv = ray_plane_coords(down_ray(3, 4), xy);
  EXPECT_NEAR(uv[0], 3.0, 1e-6);
  EXPECT_NEAR(uv[1], 4.0, 1e-6);
  // The plane is met at t = -10, which the picks above would reject but this function accepts.
  uv = ray_plane_coords(Ray{{3, 4, 10}, {0, 0, 1}}, xy);  // plane behind: still the line's point
  EXPECT_NEAR(uv[0], 3.0, 1e-6);
  // Without a crossing the result is exactly (0, 0), the same value as a hit on the plane's
  // origin.
  EXPECT_EQ(ray_plane_coords(Ray{{3, 4, 10}, {1, 0, 0}}, xy), (std::array<double, 2>{0, 0}));
  EXPECT_EQ(ray_plane_coords(std::nullopt, xy), (std::array<double, 2>{0, 0}));
}

TEST(PlaneFrames, RecordsAreNormalisedAsTheSketchFeatureBuildsThem) {
  // The normal is scaled to length 1, then x_dir loses its part along it: (2, 0, 1) becomes (2, 0,
  // 0) and then (1, 0, 0). y_dir is normal cross x_dir, here (0, 1, 0).
  PlaneFrame f = plane_frame_of({{"origin", {1, 2, 3}}, {"normal", {0, 0, 5}}, {"x_dir", {2, 0, 1}}});
  EXPECT_EQ(f.origin, (Vec3{1, 2, 3}));
  EXPECT_NEAR(f.normal[2], 1.0, 1e-12);
  EXPECT_NEAR(f.x_dir[0], 1.0, 1e-12);
  EXPECT_NEAR(f.x_dir[2], 0.0, 1e-12);
  EXPECT_NEAR(f.y_dir[1], 1.0, 1e-12);
  // Broken records give the XY frame; an x axis along the normal falls back to the face frame rule.
  EXPECT_EQ(plane_frame_of(Value("junk")).normal, (Vec3{0, 0, 1}));
  EXPECT_EQ(plane_frame_of({{"normal", {0, 0, 0}}}).normal, (Vec3{0, 0, 1}));
  // Taking away the part along the normal would leave nothing of this x_dir, so another axis
  // perpendicular to the normal has to be chosen.
  PlaneFrame along = plane_frame_of({{"normal", {0, 1, 0}}, {"x_dir", {0, 2, 0}}});
  EXPECT_NEAR(std::abs(dot(along.x_dir, along.normal)), 0.0, 1e-12);
  EXPECT_NEAR(along.normal[1], 1.0, 1e-12);
}

}  // namespace
}  // namespace corvalen::ui
