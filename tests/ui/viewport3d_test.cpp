/*
 * Checks a Viewport3D against a Document: its state, sketch mode, selection, camera fitting, and
 * the mapping between screen and model. State tests build the widget without showing it, plant
 * values through ViewportProbe and read them back through the public accessors. Tests that depend
 * on pixels or projection take a shown viewport from show_viewport and call draw_frame after
 * changing the camera, because drawing a frame is what fills the cached matrices and the device
 * viewport. The document is declared before its viewport, which holds a pointer to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QSignalSpy>

#include "core/features/primitive_features.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

using test::draw_frame;
using test::show_viewport;

// A document with one 40 x 30 x 20 box.
void add_box(Document& doc, double size_x = 40, double size_y = 30, double size_z = 20) {
  // Length runs along X, width along Y and height along Z, and the box stands on z = 0, so the
  // default box has its top face at z = 20.
  BoxParams params;
  params.length = size_x;
  params.width = size_y;
  params.height = size_z;
  doc.add_feature(std::make_unique<BoxFeature>("Box", params));
}

// Needs a document that already has a body, since front() is called without a check. The reference
// points into the document's mesh list, so a test that goes on to change the document must copy
// the result first. The 0.99 threshold accepts a normal within about 8 degrees of +Z.
const FaceInfo& top_face(const Document& doc) {
  for (const FaceInfo& f : doc.body_meshes.front().second.faces_info)
    if (f.is_planar && f.normal[2] > 0.99) return f;
  throw std::runtime_error("no top face");
}

TEST(Viewport3DState, ConstructedWithTheDocumentedDefaults) {
  Document doc;
  Viewport3D vp(&doc);
  EXPECT_EQ(vp.camera().azimuth, 45.0);
  EXPECT_EQ(vp.camera().elevation, 30.0);
  EXPECT_EQ(vp.camera().distance, 160.0);
  EXPECT_EQ(selection_mode_name(vp.selection_mode()), "auto");
  // No frame has been drawn yet, so these are the initial cache values: an 800 x 600 viewport and
  // an identity modelview.
  EXPECT_EQ(vp.camera().cached_viewport, (GlViewport{0, 0, 800, 600}));
  EXPECT_EQ(vp.camera().cached_modelview, identity_matrix());
  EXPECT_EQ(vp.sketch_session().sketch_manager->plane_name, "XY Plane");
  EXPECT_EQ(vp.sketch_session().active_plane_info, default_sketch_plane_record());
  EXPECT_FALSE(vp.solid_preview().extrude_gizmo.visible);
  EXPECT_TRUE(vp.hasMouseTracking());
  EXPECT_EQ(vp.focusPolicy(), Qt::StrongFocus);
}

TEST(Viewport3DState, AViewportMayGoAwayBeforeItsDocument) {
  Document doc;
  auto vp = std::make_unique<Viewport3D>(&doc);
  // Destroys the viewport while the document lives on, so the notification that follows reaches a
  // document whose listener is gone.
  vp.reset();
  doc.notify_change();  // the callback of the gone viewport does nothing
  Viewport3D other(&doc);
  Document replacement;
  other.set_document(&replacement);
  EXPECT_EQ(ViewportProbe::document(other), &replacement);
}

TEST(Viewport3DPlanePicker, CallbackIsDroppedByAnyLaterModeSwitch) {
  Document doc;
  Viewport3D vp(&doc);
  int calls = 0;
  vp.activate_plane_picker([&](const Value&) { ++calls; });
  EXPECT_EQ(selection_mode_name(vp.selection_mode()), "plane_picker");
  EXPECT_TRUE(vp.picks().on_plane_picked_callback);
  // Setting the mode that is already active still counts as a switch: the callback goes although
  // the mode stays plane_picker.
  vp.set_selection_mode(SelectionMode::plane_picker);
  EXPECT_FALSE(vp.picks().on_plane_picked_callback);
  // Armed again because the callback is already gone; otherwise the check after the switch to
  // automatic would pass without proving anything.
  vp.activate_plane_picker([&](const Value&) { ++calls; });
  vp.set_selection_mode(SelectionMode::automatic);
  EXPECT_FALSE(vp.picks().on_plane_picked_callback);
  EXPECT_EQ(calls, 0);
}

TEST(Viewport3DModes, SelectionModeSwitchClearsHoverAndSetsTheCursor) {
  Document doc;
  Viewport3D vp(&doc);
  // Planted directly, as no mouse event or drawn scene is involved; the checks below would hold
  // trivially on empty fields.
  ViewportProbe::picks(vp).hovered_origin_plane = "XY Plane";
  ViewportProbe::picks(vp).hovered_construction_plane = "Plane 1";
  ViewportProbe::picks(vp).hovered_edge = EdgeRef{"Body 1", 3};
  vp.set_selection_mode(SelectionMode::edge_picker);
  EXPECT_TRUE(vp.picks().hovered_origin_plane.empty());
  EXPECT_TRUE(vp.picks().hovered_construction_plane.empty());
  EXPECT_FALSE(vp.picks().hovered_edge);
  EXPECT_EQ(vp.cursor().shape(), Qt::PointingHandCursor);
  vp.set_selection_mode(SelectionMode::automatic);
  EXPECT_EQ(vp.cursor().shape(), Qt::ArrowCursor);
  // The automatic cursor depends on whether a sketch is open: an arrow outside one, a cross
  // inside.
  vp.enter_sketch_mode();
  vp.set_selection_mode(SelectionMode::automatic);
  EXPECT_EQ(vp.cursor().shape(), Qt::CrossCursor);
}

TEST(Viewport3DSketchMode, EnterTurnsTheCameraToThePlaneAndExitRestoresHome) {
  Document doc;
  Viewport3D vp(&doc);
  // Makes the gizmo visible first, so that its absence after entering the sketch shows that
  // entering hides it.
  ViewportProbe::solid_preview(vp).extrude_gizmo.set_active(true, {1, 2, 3});
  Value xz = {{"name", "XZ Plane"}, {"origin", {5, 0, 7}}, {"normal", {0, -1, 0}}, {"x_dir", {1, 0, 0}},
              {"y_dir", {0, 0, 1}}};
  vp.enter_sketch_mode(xz);
  EXPECT_TRUE(vp.in_sketch());
  EXPECT_EQ(selection_mode_name(vp.selection_mode()), "sketch");
  EXPECT_EQ(vp.sketch_session().sketch_manager->plane_name, "XZ Plane");
  EXPECT_EQ(vp.sketch_session().active_plane_info, xz);
  // The target is the plane's origin, and the viewing angles follow its normal: (0, -1, 0) gives
  // azimuth 0 and elevation 0.
  EXPECT_EQ(vp.camera().target, (std::array<float, 3>{5, 0, 7}));
  EXPECT_EQ(vp.camera().distance, 150.0);
  EXPECT_NEAR(vp.camera().azimuth, 0.0, 1e-9);
  EXPECT_NEAR(vp.camera().elevation, 0.0, 1e-9);
  EXPECT_FALSE(vp.solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(vp.cursor().shape(), Qt::CrossCursor);

  // Stands for a zoom made while sketching. Leaving the sketch must restore the home angles 45 and
  // 30 but keep this distance and the target.
  ViewportProbe::camera(vp).distance = 80.0;
  vp.exit_sketch_mode();
  EXPECT_FALSE(vp.in_sketch());
  EXPECT_EQ(selection_mode_name(vp.selection_mode()), "auto");
  EXPECT_EQ(vp.camera().azimuth, 45.0);
  EXPECT_EQ(vp.camera().elevation, 30.0);
  EXPECT_EQ(vp.camera().distance, 80.0);
  EXPECT_EQ(vp.camera().target, (std::array<float, 3>{5, 0, 7}));
  // The plane record and the sketch manager outlive the exit; only the mode, the angles and the
  // cursor belong to the open sketch.
  EXPECT_EQ(vp.sketch_session().active_plane_info, xz);
  EXPECT_EQ(vp.sketch_session().sketch_manager->plane_name, "XZ Plane");

  // Has neither a name nor an x_dir; the name falls back to "Sketch Plane".
  Value unnamed = {{"origin", {0, 0, 0}}, {"normal", {0, 0, -1}}};
  vp.enter_sketch_mode(unnamed);
  EXPECT_EQ(vp.sketch_session().sketch_manager->plane_name, "Sketch Plane");
  // A normal pointing straight down would mean -90 degrees; the camera stops 0.1 degree short of
  // the vertical, as it does at 89.9 for the default plane below.
  EXPECT_EQ(vp.camera().elevation, -89.9);
  vp.enter_sketch_mode();
  EXPECT_EQ(vp.sketch_session().active_plane_info, default_sketch_plane_record());
  EXPECT_EQ(vp.camera().elevation, 89.9);
}

TEST(Viewport3DSketchMode, EnterAndExitDropEverySketchHandle) {
  Document doc;
  Viewport3D vp(&doc);
  // Round 0 enters a sketch again while one is open, round 1 leaves it. Both ways out must drop
  // the same handles.
  for (int round = 0; round < 2; ++round) {
    vp.enter_sketch_mode();
    // The handles below refer to this point of the current sketch. One left set would refer to an
    // entity that the next sketch does not contain.
    PointPtr p = vp.sketch_session().sketch_manager->add_point(1, 2);
    ViewportProbe::sketch_session(vp).dimension_first_entity = p;
    ViewportProbe::sketch_session(vp).dimension_second_entity = p;
    ViewportProbe::sketch_session(vp).dimension_placement_active = true;
    ViewportProbe::sketch_session(vp).dimension_hovered = std::make_shared<SketchDimension>(p);
    ViewportProbe::sketch_session(vp).dimension_hovered_entity = p;
    ViewportProbe::sketch_session(vp).hovered_sketch_entity = p;
    ViewportProbe::sketch_session(vp).pattern_selected_entities = {p};
    // Kept in the picks, not in the sketch session, so it has to be cleared separately.
    ViewportProbe::picks(vp).hovered_edge = EdgeRef{"Body", 1};
    if (round == 0)
      vp.enter_sketch_mode();
    else
      vp.exit_sketch_mode();
    const SketchSession& session = vp.sketch_session();
    EXPECT_EQ(session.dimension_first_entity, SketchEntity{});
    EXPECT_EQ(session.dimension_second_entity, SketchEntity{});
    EXPECT_FALSE(session.dimension_placement_active);
    EXPECT_FALSE(session.dimension_hovered);
    EXPECT_EQ(session.dimension_hovered_entity, SketchEntity{});
    EXPECT_EQ(session.hovered_sketch_entity, SketchEntity{});
    EXPECT_TRUE(session.pattern_selected_entities.empty());
    EXPECT_FALSE(vp.picks().hovered_edge);
  }
}

int projected_line_count(const SketchManager& sm) {
  int n = 0;
  for (const LinePtr& line : sm.lines) n += line->is_projected ? 1 : 0;
  return n;
}

TEST(Viewport3DSketchMode, FaceRecordsProjectTheirBoundaryIntoTheNewSketch) {
  Document doc;
  add_box(doc);
  const FaceInfo& top = top_face(doc);
  Viewport3D vp(&doc);

  vp.enter_sketch_mode(top.plane_data);
  // One line for each side of the box's rectangular top face.
  EXPECT_EQ(projected_line_count(*vp.sketch_session().sketch_manager), 4);
  for (const LinePtr& line : vp.sketch_session().sketch_manager->lines) {
    // The projected ends are fixed, and each line records where it came from. The id holds the
    // body name and the face index, so the four lines of one face share the same id.
    EXPECT_TRUE(line->p1->is_fixed);
    EXPECT_EQ(line->source_edge_id, "Body 1:" + std::to_string(top.face_idx));
  }

  // Without boundary_polys the body's face of that index is used.
  Value bare = top.plane_data;
  // Leaves only the body name and face index to find the outline by.
  bare.erase("boundary_polys");
  vp.enter_sketch_mode(bare);
  EXPECT_EQ(projected_line_count(*vp.sketch_session().sketch_manager), 4);

  // A face index that is not a whole number of an existing face projects nothing, and aborts nothing.
  for (Value index : {Value("2"), Value(2.5), Value(-1), Value(99), Value(nullptr)}) {
    // The values cover a string, a fraction, a negative number, an index past the box's six faces,
    // and null. Expecting 0 each time also shows that lines from the sketch before are not carried
    // over.
    Value broken = bare;
    broken["face_index"] = index;
    vp.enter_sketch_mode(broken);
    EXPECT_EQ(projected_line_count(*vp.sketch_session().sketch_manager), 0) << index.dump();
  }
  Value junk_polys = top.plane_data;
  // Holds a string in place of a polygon, a lone point with two coordinates, and a polygon with
  // one bad point between (0, 0, 0) and (5, 0, 0). Only the last has enough good points for a
  // line. The check is a lower bound, so it does not fix how many segments result.
  junk_polys["boundary_polys"] = {"x", {{1, 2}}, {{0, 0, 0}, {"a", 1, 2}, {5, 0, 0}}};
  vp.enter_sketch_mode(junk_polys);
  EXPECT_GE(projected_line_count(*vp.sketch_session().sketch_manager), 1);

  // A plane that is not a face projects nothing.
  Value plane = top.plane_data;
  // The boundary polygons are still in the record, so it is this key that decides whether they are
  // projected.
  plane.erase("is_surface");
  vp.enter_sketch_mode(plane);
  EXPECT_EQ(projected_line_count(*vp.sketch_session().sketch_manager), 0);
}

TEST(Viewport3DSelection, IsLookedUpAgainAfterEveryDocumentChange) {
  Document doc;
  add_box(doc);
  Viewport3D vp(&doc);
  // A copy, because rolling the timeline back below removes the body whose mesh list holds the
  // original.
  const FaceInfo top = top_face(doc);
  ViewportProbe::picks(vp).selected_body = "Body 1";
  ViewportProbe::picks(vp).selected_face = BodyFace{"Body 1", top};
  ViewportProbe::picks(vp).hovered_face = BodyFace{"Body 1", top};
  // Edge 0 exists on the box and edge 999 does not, so the lookup must keep the first and drop the
  // second.
  ViewportProbe::picks(vp).selected_edges = {EdgeRef{"Body 1", 0}, EdgeRef{"Body 1", 999}};
  ViewportProbe::picks(vp).hovered_edge = EdgeRef{"Body 1", 2};

  // Nothing has changed in the model, so the face is found again and compares equal by value.
  doc.notify_change();
  ASSERT_TRUE(vp.picks().selected_face);
  EXPECT_EQ(vp.picks().selected_face->face, top);
  EXPECT_EQ(vp.picks().selected_edges, (std::set<EdgeRef>{{"Body 1", 0}}));

  // No feature is left before index 0, so there is no body and every reference to "Body 1" must
  // go.
  doc.set_timeline_index(0);  // the box is rolled back
  EXPECT_FALSE(vp.picks().selected_face);
  EXPECT_FALSE(vp.picks().hovered_face);
  EXPECT_TRUE(vp.picks().selected_body.empty());
  EXPECT_TRUE(vp.picks().selected_edges.empty());
  EXPECT_FALSE(vp.picks().hovered_edge);
}

TEST(Viewport3DFit, FramesBodiesElseSketchRectanglesElseTheOrigin) {
  Document doc;
  Viewport3D vp(&doc);
  // Differs from the default, so that the 160 below can only come from the fit.
  ViewportProbe::camera(vp).distance = 33.0;
  vp.zoom_to_fit();
  EXPECT_EQ(vp.camera().target, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(vp.camera().distance, 160.0);

  SketchRecord sketch;
  sketch.plane = gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0));
  // With normal -Y and x direction +X, the plane's second axis is +Z. The centre (10, 5) therefore
  // lies at (10, 0, 5) in space.
  sketch.entities = {{{"type", "rectangle"}, {"width", 50}, {"height", 30}, {"center_x", 10}, {"center_y", 5}}};
  // A hidden sketch is still framed.
  sketch.visible = false;
  doc.sketches.set("Sketch", sketch);
  vp.zoom_to_fit();
  EXPECT_NEAR(vp.camera().target[0], 10.0, 1e-5);
  EXPECT_NEAR(vp.camera().target[1], 0.0, 1e-5);
  EXPECT_NEAR(vp.camera().target[2], 5.0, 1e-5);
  // 1.8 times the rectangle's diagonal: 1.8 x 58.31, about 104.96.
  EXPECT_NEAR(vp.camera().distance, 1.8 * std::sqrt(50.0 * 50.0 + 30.0 * 30.0), 1e-9);
  // The record's own plane, not the plane sketched on last.
  vp.enter_sketch_mode({{"name", "Raised"}, {"origin", {0, 0, 40}}, {"normal", {0, 0, 1}}, {"x_dir", {1, 0, 0}}});
  vp.exit_sketch_mode();
  vp.zoom_to_fit();
  // On the raised plane the same centre would be (10, 5, 40), so these two coordinates tell the
  // planes apart.
  EXPECT_NEAR(vp.camera().target[1], 0.0, 1e-5);
  EXPECT_NEAR(vp.camera().target[2], 5.0, 1e-5);

  doc.sketches.clear();
  add_box(doc, 4, 4, 4);
  ViewportProbe::camera(vp).azimuth = 10.0;
  vp.zoom_to_fit();
  // The cube's diagonal is only about 6.9, so the distance comes from a lower limit of 50. The
  // azimuth set above shows that fitting leaves the angles alone.
  EXPECT_EQ(vp.camera().distance, 50.0);
  EXPECT_EQ(vp.camera().azimuth, 10.0);
}

TEST(Viewport3DFrame, CachesTheDeviceViewportAndTheCameraMatrices) {
  Document doc;
  auto vp = show_viewport(doc, QSize(400, 300));
  ViewportProbe::camera(*vp).azimuth = 30.0;
  ViewportProbe::camera(*vp).elevation = 20.0;
  draw_frame(*vp);
  const double dpr = vp->devicePixelRatioF();
  EXPECT_EQ(vp->camera().cached_viewport, (GlViewport{0, 0, int(400 * dpr), int(300 * dpr)}));
  EXPECT_EQ(vp->camera().cached_modelview, camera_modelview({0, 0, 0}, 160.0, 30.0, 20.0));
  // The aspect ratio is the same in logical and device pixels, so the projection does not depend
  // on the pixel ratio.
  Mat4 proj = perspective_matrix(45.0, 400.0 / 300.0, 1.0, 5000.0);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(vp->camera().cached_projection[i], proj[i], 1e-12);
}

TEST(Viewport3DFrame, ALargeBoxStaysBetweenTheClipPlanesAfterFit) {
  Document doc;
  // The diagonal is about 5196, longer than the usual far distance of 5000, so the clip planes
  // have to adapt to the model.
  add_box(doc, 3000, 3000, 3000);
  auto vp = show_viewport(doc, QSize(400, 300));
  vp->zoom_to_fit();
  draw_frame(*vp);
  const auto& bbox = doc.body_meshes.front().second.bbox;
  // The box stores its minimum corner in entries 0 to 2 and its maximum in 3 to 5; the loops visit
  // all eight corners.
  for (double x : {bbox[0], bbox[3]})
    for (double y : {bbox[1], bbox[4]})
      for (double z : {bbox[2], bbox[5]}) {
        auto w = project_point({x, y, z}, vp->camera().cached_modelview, vp->camera().cached_projection,
                               vp->camera().cached_viewport);
        ASSERT_TRUE(w);
        // Window depth runs from 0 at the near plane to 1 at the far plane, so a corner strictly
        // between them is not clipped.
        EXPECT_GT((*w)[2], 0.0);
        EXPECT_LT((*w)[2], 1.0);
      }
}

struct Pose {
  double azimuth, elevation, distance;
  std::array<float, 3> target;
  Value plane;
};

// Screen -> plane (u, v) -> screen over several poses; runs at whatever device pixel ratio the
// suite was started with (the suite also runs with QT_SCALE_FACTOR=2).
TEST(Viewport3DDevicePixels, PlaneCoordinatesRoundTripThroughTheScreen) {
  Document doc;
  auto vp = show_viewport(doc, QSize(420, 320));
  // The x_dir is not perpendicular to the normal (their dot product is 0.3), so usable axes have
  // to be derived from the record.
  const Value tilted = {{"origin", {10, -5, 3}}, {"normal", {0.3, -0.5, 0.8}}, {"x_dir", {1, 0, 0}}};
  const Value stretched = {{"origin", {0, 0, 0}}, {"normal", {0, 0, 3}}, {"x_dir", {2, 0, 0}}, {"y_dir", {0, 4, 0}}};
  const Pose poses[] = {
      {45, 30, 160, {0, 0, 0}, default_sketch_plane_record()},
      {0, 89.9, 150, {0, 0, 0}, default_sketch_plane_record()},
      {-120, 15, 90, {5, 5, 0}, tilted},
      {200, -40, 300, {0, 0, 20}, tilted},
      {10, 60, 120, {0, 0, 0}, stretched},
  };
  for (const Pose& pose : poses) {
    ViewportProbe::camera(*vp).azimuth = pose.azimuth;
    ViewportProbe::camera(*vp).elevation = pose.elevation;
    ViewportProbe::camera(*vp).distance = pose.distance;
    ViewportProbe::camera(*vp).target = pose.target;
    // Set directly because enter_sketch_mode would turn the camera to face the plane and undo the
    // pose.
    ViewportProbe::sketch_session(*vp).active_plane_info = pose.plane;
    draw_frame(*vp);
    for (auto [u, v] : {std::pair{0.0, 0.0}, std::pair{12.5, -7.0}, std::pair{-20.0, 15.0}}) {
      std::optional<QPointF> screen = vp->plane_uv_to_screen(u, v);
      ASSERT_TRUE(screen);
      UV back = vp->screen_to_plane_coords(screen->x(), screen->y());
      EXPECT_NEAR(back.u, u, 2e-3) << pose.azimuth;
      EXPECT_NEAR(back.v, v, 2e-3) << pose.azimuth;
    }
    // And from the screen: a pixel's plane point maps back to that pixel.
    for (QPointF p : {QPointF(210, 160), QPointF(100.5, 250.25)}) {
      // The second point has fractional coordinates, so rounding to whole pixels on either path
      // would exceed the 0.01 tolerance.
      UV uv = vp->screen_to_plane_coords(p.x(), p.y());
      std::optional<QPointF> again = vp->plane_uv_to_screen(uv.u, uv.v);
      ASSERT_TRUE(again);
      EXPECT_NEAR(again->x(), p.x(), 1e-2);
      EXPECT_NEAR(again->y(), p.y(), 1e-2);
    }
  }
}

TEST(Viewport3DDevicePixels, StretchedPlaneRecordsMapOntoTheNormalisedFrame) {
  Document doc;
  Viewport3D vp(&doc);
  ViewportProbe::sketch_session(vp).active_plane_info = {
      {"origin", {1, 1, 1}}, {"normal", {0, 0, 3}}, {"x_dir", {2, 0, 0}}, {"y_dir", {0, 4, 0}}};
  // Unit axes give (1 + 3, 1 + 4, 1) = (4, 5, 1); the raw vectors would give (7, 17, 1). No frame
  // is needed, since the camera plays no part.
  EXPECT_EQ(vp.plane_uv_to_3d(3, 4), (Vec3{4, 5, 1}));
  // A record passed as an argument takes precedence over the active plane.
  EXPECT_EQ(vp.plane_uv_to_3d(3, 4, default_sketch_plane_record()), (Vec3{3, 4, 0}));
}

TEST(Viewport3DDevicePixels, FacePickAtTheScreenCentreHitsTheTopFace) {
  Document doc;
  add_box(doc);
  auto vp = show_viewport(doc, QSize(400, 300));
  vp->set_camera_orientation(0, 89.9);
  vp->zoom_to_fit();
  draw_frame(*vp);
  // Picks take logical widget coordinates, so (200, 150) is the centre of the 400 x 300 widget at
  // whatever pixel ratio.
  auto pick = vp->pick_face_and_point_at_screen(200, 150);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->face.body_name, "Body 1");
  EXPECT_GT(pick->face.face.normal[2], 0.99);
  EXPECT_NEAR(pick->point[2], 20.0, 1e-3);
  EXPECT_NEAR(pick->point[0], vp->camera().target[0], 0.05);
  EXPECT_FALSE(vp->pick_face_at_screen(2, 2));
  EXPECT_TRUE(vp->pick_origin_plane_at_screen(200, 150).empty());  // only in the plane picker
  vp->set_selection_mode(SelectionMode::plane_picker);
  // The top face (z 20) lies in front of the XY tile (z 0).
  PickedPlaneOrSurface nearest = vp->pick_plane_or_surface_at_screen(200, 150);
  EXPECT_TRUE(nearest.face);
  EXPECT_TRUE(nearest.origin_plane.empty());
}

TEST(Viewport3DPicks, AConstructionPlaneInFrontOfAFaceWinsThePlanePickButNotTheFacePick) {
  Document doc;
  add_box(doc);
  doc.construction_planes.set("Plane 1", {{"name", "Plane 1"},
                                          {"origin", {0, 0, 35}},
                                          {"normal", {0, 0, 1}},
                                          {"x_dir", {1, 0, 0}},
                                          {"y_dir", {0, 1, 0}},
                                          {"size", {200, 200}}});
  auto vp = show_viewport(doc, QSize(400, 300));
  vp->set_camera_orientation(0, 89.9);
  vp->zoom_to_fit();
  draw_frame(*vp);
  // The plane at z = 35 lies 15 above the top face, so a ray from above meets it first.
  EXPECT_EQ(vp->pick_construction_plane_at_screen(200, 150), "Plane 1");
  PickedPlaneOrSurface nearest = vp->pick_plane_or_surface_at_screen(200, 150);
  EXPECT_EQ(nearest.construction_plane, "Plane 1");
  EXPECT_FALSE(nearest.face);
  // Face selection looks through construction planes.
  std::optional<BodyFace> face = vp->pick_face_at_screen(200, 150);
  ASSERT_TRUE(face);
  EXPECT_GT(face->face.normal[2], 0.99);

  // Moved below the box, the plane is hidden by the top face.
  doc.construction_planes.find("Plane 1")->at("origin") = {0, 0, -5};
  nearest = vp->pick_plane_or_surface_at_screen(200, 150);
  EXPECT_TRUE(nearest.construction_plane.empty());
  EXPECT_TRUE(nearest.face);
}

TEST(Viewport3DDevicePixels, ResizeGivesLogicalSizeAndTheGlViewportIsDevicePixels) {
  Document doc;
  auto vp = show_viewport(doc, QSize(300, 200));
  // Differs from the size first shown, so a viewport left over from that size would fail the
  // checks.
  vp->resize(360, 240);
  QImage frame = draw_frame(*vp);
  const double dpr = vp->devicePixelRatioF();
  EXPECT_EQ(frame.size(), QSize(int(360 * dpr), int(240 * dpr)));
  EXPECT_EQ(vp->camera().cached_viewport[2], int(360 * dpr));
  EXPECT_EQ(vp->camera().cached_viewport[3], int(240 * dpr));
  // The pixel ratio is pinned only when the suite runs with this scale factor; otherwise the
  // screen decides it.
  if (qEnvironmentVariable("QT_SCALE_FACTOR") == "2") {
    EXPECT_EQ(dpr, 2.0);
  }
  // The document is empty, so this pixel shows the background. The tolerance of 0.005 is just over
  // one 8-bit colour level (1/255, about 0.0039).
  const QColor clear = frame.pixelColor(5, 5);
  EXPECT_NEAR(clear.redF(), 0.14, 0.005);
  EXPECT_NEAR(clear.greenF(), 0.15, 0.005);
  EXPECT_NEAR(clear.blueF(), 0.17, 0.005);
}

}  // namespace
}  // namespace corvalen::ui
