// Highlights in the viewport: a picked edge stands out on a selected body and face, the hovered edge
// reads whole at an inner corner, a hole preview stays whole on a clicked face, hovers go when the
// pointer leaves, and the hovered face follows the view when the camera moves under a still mouse.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>

#include "core/features/extrude_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

void send_mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}
void click(QWidget* w, QPointF pos) {
  send_mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
void move(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
  send_mouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}
void drag(QWidget* w, QPointF from, QPointF to, Qt::MouseButton button) {
  send_mouse(w, QEvent::MouseButtonPress, from, button, button);
  move(w, (from + to) / 2, button);
  move(w, to, button);
  send_mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}
// A frame as the window system asks for it: the 3D frame and everything that follows it.
void paint(Viewport3D& viewport) {
  QPaintEvent event(viewport.rect());
  QCoreApplication::sendEvent(&viewport, &event);
}

QPointF screen_of(const Viewport3D& viewport, const Vec3& world) {
  const auto p = world_to_screen(viewport.pick_frame(), world);
  EXPECT_TRUE(p);
  return p ? QPointF((*p)[0], (*p)[1]) : QPointF();
}

// A 40 x 30 x 20 box seen from Home.
struct BoxScene {
  Document document;
  std::unique_ptr<Viewport3D> viewport;
  std::string body;
  BoxScene() {
    document.add_feature(std::make_unique<BoxFeature>());
    body = document.body_meshes.begin()->first;
    viewport = test::show_viewport(document, {640, 480});
    viewport->zoom_to_fit();
    test::draw_frame(*viewport);
  }
  const MeshData& mesh() const { return *document.body_meshes.find(body); }
  // min x, y, z, then max x, y, z
  double lo(int axis) const { return mesh().bbox[axis]; }
  double hi(int axis) const { return mesh().bbox[axis + 3]; }
  double mid(int axis) const { return (lo(axis) + hi(axis)) / 2; }
  // The edge whose points all lie at the given y and z.
  const EdgeInfo& edge_at(double y, double z) const {
    for (const EdgeInfo& edge : mesh().edge_infos)
      if (std::all_of(edge.polyline.begin(), edge.polyline.end(),
                      [&](const auto& p) { return std::abs(p[1] - y) < 1e-4 && std::abs(p[2] - z) < 1e-4; }))
        return edge;
    throw std::runtime_error("no such edge");
  }
};

// Of points spread along the edge's middle, the share where the colour is drawn (within one pixel),
// and the darkest pixel seen beside the coloured line (3 to 4 px from it, either side).
struct AlongEdge {
  double coloured = 0.0;
  int darkest_beside = 255;
};

AlongEdge look_along(const QImage& frame, const Viewport3D& viewport, const EdgeInfo& edge, const QColor& colour) {
  const auto& a = edge.polyline.front();
  const auto& b = edge.polyline.back();
  const QPointF sa = screen_of(viewport, {a[0], a[1], a[2]}), sb = screen_of(viewport, {b[0], b[1], b[2]});
  const QPointF along = sb - sa;
  const QPointF normal = QPointF(-along.y(), along.x()) / std::hypot(along.x(), along.y());
  const auto close = [&](const QColor& c) {
    return std::abs(c.red() - colour.red()) <= 4 && std::abs(c.green() - colour.green()) <= 4 &&
           std::abs(c.blue() - colour.blue()) <= 4;
  };
  AlongEdge seen;
  const int samples = 40;
  int found = 0;
  for (int i = 0; i < samples; ++i) {
    const QPointF p = sa + along * (0.15 + 0.7 * i / (samples - 1));
    bool hit = false;
    for (int dy = -1; dy <= 1 && !hit; ++dy)
      for (int dx = -1; dx <= 1 && !hit; ++dx) hit = close(frame.pixelColor(p.toPoint() + QPoint(dx, dy)));
    found += hit;
    for (double side : {-3.5, 3.5}) {
      const QColor c = frame.pixelColor((p + side * normal).toPoint());
      seen.darkest_beside = std::min(seen.darkest_beside, std::max({c.red(), c.green(), c.blue()}));
    }
  }
  seen.coloured = double(found) / samples;
  return seen;
}

TEST(ViewportHighlights, APickedEdgeStandsOutOnTheSelectedBodyAndFace) {
  BoxScene scene;
  Viewport3D& vp = *scene.viewport;
  // Click the top face: the body and the face are selected; then the edge picker picks the edge
  // between the top and the front face, both turned to the eye.
  const QPointF top = screen_of(vp, {scene.mid(0), scene.mid(1), scene.hi(2)});
  ASSERT_TRUE(vp.pick_face_at_screen(top.x(), top.y())) << top.x() << "," << top.y();
  click(&vp, top);
  ASSERT_EQ(vp.picks().selected_body, scene.body);
  ASSERT_TRUE(vp.picks().selected_face.has_value());
  vp.set_selection_mode(SelectionMode::edge_picker);
  const EdgeInfo& edge = scene.edge_at(scene.lo(1), scene.hi(2));
  const auto& a = edge.polyline.front();
  const auto& b = edge.polyline.back();
  const QPointF on_edge = screen_of(vp, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  move(&vp, on_edge);
  ASSERT_TRUE(vp.picks().hovered_edge.has_value());
  ASSERT_EQ(vp.picks().hovered_edge->edge_idx, edge.edge_idx);
  const QImage hovered = vp.grabFramebuffer();
  test::save_artifact(hovered, "highlight_hovered_edge_on_selected_face");
  const AlongEdge yellow = look_along(hovered, vp, edge, QColor(255, 209, 20));
  EXPECT_GE(yellow.coloured, 0.9);
  EXPECT_LT(yellow.darkest_beside, 60);

  click(&vp, on_edge);
  ASSERT_EQ(vp.picks().selected_edges.size(), 1u);
  move(&vp, {5, 5});  // nothing hovered
  ASSERT_FALSE(vp.picks().hovered_edge.has_value());
  const QImage picked = vp.grabFramebuffer();
  test::save_artifact(picked, "highlight_picked_edge_on_selected_body");
  const AlongEdge cyan = look_along(picked, vp, edge, QColor(0, 230, 255));
  EXPECT_GE(cyan.coloured, 0.9);
  EXPECT_LT(cyan.darkest_beside, 60);  // the dark underlay sets it off from the cyan body edges
}

bool near_colour(const QColor& c, const QColor& want, int tolerance) {
  return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
         std::abs(c.blue() - want.blue()) <= tolerance;
}

// Of the points, the share where a pixel within one of them has the wanted look.
double share_seen(const QImage& frame, const std::vector<QPointF>& points, const std::function<bool(const QColor&)>& look) {
  int seen = 0;
  for (const QPointF& p : points) {
    bool hit = false;
    for (int dy = -1; dy <= 1 && !hit; ++dy)
      for (int dx = -1; dx <= 1 && !hit; ++dx) hit = look(frame.pixelColor(p.toPoint() + QPoint(dx, dy)));
    seen += hit;
  }
  return points.empty() ? 0.0 : double(seen) / points.size();
}

// A hole placed on the top face by clicking it: the face and body stay untinted under the preview, whose
// red mouth is drawn whole and about its width, and whose cyan cross is unbroken.
TEST(ViewportHighlights, HolePreviewOnAClickedFaceIsDrawnWhole) {
  BoxScene scene;
  Viewport3D& vp = *scene.viewport;
  const Vec3 centre{scene.mid(0), scene.mid(1), scene.hi(2)};
  move(&vp, screen_of(vp, centre));
  click(&vp, screen_of(vp, centre));
  ASSERT_TRUE(vp.picks().selected_face.has_value());
  ASSERT_TRUE(vp.picks().hovered_face.has_value());  // the pointer still rests on the face
  ViewportProbe::solid_preview(vp).hole_preview_params =
      Value{{"face_origin", Value::array({centre[0], centre[1], centre[2]})},
            {"face_normal", Value::array({0.0, 0.0, 1.0})},
            {"diameter", 10.0},
            {"depth", 10.0}};
  const QImage frame = vp.grabFramebuffer();
  test::save_artifact(frame, "hole_preview_on_clicked_face");
  const double r = 5.0, lift = 0.08;
  std::vector<QPointF> ring, cross;
  for (int deg = 0; deg < 360; deg += 8)
    ring.push_back(screen_of(vp, {centre[0] + r * std::cos(deg * M_PI / 180), centre[1] + r * std::sin(deg * M_PI / 180),
                                  centre[2] + lift}));
  for (double t : {-6.5, -6.0, -4.0, -3.0, -2.0, -1.0, 1.0, 2.0, 3.0, 4.0, 6.0, 6.5}) {
    cross.push_back(screen_of(vp, {centre[0] + t, centre[1], centre[2] + lift}));
    cross.push_back(screen_of(vp, {centre[0], centre[1] + t, centre[2] + lift}));
  }
  const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 150 && c.blue() < 150; };
  const auto cyan = [](const QColor& c) { return c.red() < 90 && c.green() > 170 && c.blue() > 200; };
  EXPECT_GE(share_seen(frame, ring, red), 0.95);
  EXPECT_GE(share_seen(frame, cross, cyan), 0.95);
  // The mouth's width, across the ring at its nearest point to the eye (straight below the centre).
  const double toward_eye = -std::sqrt(0.5);  // the eye stands on the -X, -Y side at Home
  const QPointF inner = screen_of(vp, {centre[0] + 3.5 * toward_eye, centre[1] + 3.5 * toward_eye, centre[2] + lift});
  const QPointF outer = screen_of(vp, {centre[0] + 6.5 * toward_eye, centre[1] + 6.5 * toward_eye, centre[2] + lift});
  int widest = 0, run = 0;
  for (int i = 0; i <= 60; ++i) {
    run = red(frame.pixelColor((inner + (outer - inner) * (i / 60.0)).toPoint())) ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  const double step = std::hypot((outer - inner).x(), (outer - inner).y()) / 60.0;
  EXPECT_GE(widest * step, 2.5);
  // Away from the outline the face keeps the plain body's grey: no selection blue, no hover cyan.
  const QColor face = frame.pixelColor(screen_of(vp, {scene.mid(0) + 10, scene.mid(1) + 8, scene.hi(2)}).toPoint());
  EXPECT_LT(std::abs(face.blue() - face.red()), 40) << face.name().toStdString();
}

// The hovered body edge at an inner corner, sketching on the step's lower face: the face rising beside
// the edge does not bury half of the highlight.
TEST(ViewportHighlights, HoveredEdgeAtAnInnerCornerReadsWhole) {
  Document document;
  BoxParams box;
  box.length = box.width = box.height = 40;
  document.add_feature(std::make_unique<BoxFeature>("Box", box));
  const Value top{{"name", "Top"}, {"origin", Value::array({0.0, 0.0, 40.0})}, {"normal", Value::array({0.0, 0.0, 1.0})},
                  {"x_dir", Value::array({1.0, 0.0, 0.0})}, {"y_dir", Value::array({0.0, 1.0, 0.0})}};
  SketchParams step;
  step.plane_name = "Top";
  step.plane_data = top;
  step.entities = Value::array(
      {Value{{"type", "rectangle"}, {"width", 20.0}, {"height", 50.0}, {"center_x", -10.0}, {"center_y", 0.0}}});
  document.add_feature(std::make_unique<SketchFeature>("Step", step));
  ExtrudeParams cut;
  cut.sketch_name = "Step";
  cut.distance = -20;
  cut.operation = "Cut";
  document.add_feature(std::make_unique<ExtrudeFeature>("Cut", cut));
  const MeshData& mesh = document.body_meshes.begin()->second;
  const auto inner = std::find_if(mesh.edge_infos.begin(), mesh.edge_infos.end(), [](const EdgeInfo& e) {
    return std::all_of(e.polyline.begin(), e.polyline.end(),
                       [](const auto& p) { return std::abs(p[0]) < 1e-4 && std::abs(p[2] - 20) < 1e-4; });
  });
  ASSERT_NE(inner, mesh.edge_infos.end());

  auto vp = test::show_viewport(document, {640, 480});
  Value floor = top;
  floor["origin"] = Value::array({-10.0, 0.0, 20.0});
  vp->enter_sketch_mode(floor);
  vp->sketch_session().sketch_manager->active_tool = SketchTool::dimension;
  test::draw_frame(*vp);
  const auto& a = inner->polyline.front();
  const auto& b = inner->polyline.back();
  move(vp.get(), screen_of(*vp, {0.0, (a[1] + b[1]) / 2 + 4, 20.0}));
  ASSERT_TRUE(vp->picks().hovered_edge.has_value());
  ASSERT_EQ(vp->picks().hovered_edge->edge_idx, inner->edge_idx);
  const QImage frame = vp->grabFramebuffer();
  test::save_artifact(frame, "highlight_hovered_inner_corner_edge");
  const QPointF sa = screen_of(*vp, {a[0], a[1], a[2]}), sb = screen_of(*vp, {b[0], b[1], b[2]});
  const QPointF along = sb - sa;
  const QPointF normal = QPointF(-along.y(), along.x()) / std::hypot(along.x(), along.y());
  int wide_enough = 0;
  const int samples = 20;
  for (int i = 0; i < samples; ++i) {
    const QPointF p = sa + along * (0.2 + 0.6 * i / (samples - 1));
    int yellow = 0;
    for (int k = -6; k <= 6; ++k) yellow += near_colour(frame.pixelColor((p + k * normal).toPoint()), QColor(255, 209, 20), 30);
    wide_enough += yellow >= 4;
  }
  EXPECT_GE(wide_enough, samples * 9 / 10);
}

// The sketch's hover badge goes when the pointer leaves the view, and when it moves onto the view cube.
TEST(ViewportHighlights, SketchHoverGoesWhenThePointerLeavesTheView) {
  Document document;
  auto vp = test::show_viewport(document, {640, 480});
  vp->enter_sketch_mode();
  test::draw_frame(*vp);
  const PointPtr point = vp->sketch_session().sketch_manager->add_point(10, 10);
  const auto at = vp->plane_uv_to_screen(10, 10);
  ASSERT_TRUE(at);
  const auto hover_badge = [&] {
    for (const OverlayItem& item : overlay_items(vp->overlay_state()))
      if (const auto* badge = std::get_if<OverlayBadge>(&item); badge && badge->text.startsWith("● Vertex")) return true;
    return false;
  };
  for (QObject* target : {static_cast<QObject*>(vp.get()), static_cast<QObject*>(vp->view_cube())}) {
    move(vp.get(), *at);
    ASSERT_EQ(vp->sketch_session().hovered_sketch_entity, SketchEntity(point));
    ASSERT_TRUE(hover_badge());
    QEvent event(target == vp.get() ? QEvent::Leave : QEvent::Enter);
    QApplication::sendEvent(target, &event);
    EXPECT_TRUE(is_empty(vp->sketch_session().hovered_sketch_entity));
    EXPECT_FALSE(hover_badge());
  }
}

// The hovered face is picked again after each move of the camera, without a mouse move.
TEST(ViewportHighlights, HoveredFaceFollowsOrbitPanZoomAndNamedViews) {
  BoxScene scene;
  Viewport3D& vp = *scene.viewport;
  const QPointF mouse = screen_of(vp, {scene.mid(0), scene.lo(1), scene.mid(2)});  // the front face's middle
  move(&vp, mouse);
  ASSERT_TRUE(vp.picks().hovered_face.has_value());
  const int front = vp.picks().hovered_face->face.face_idx;
  const auto fresh_pick = [&] {
    const std::optional<BodyFace> face =
        vp.pick_face_at_screen(vp.camera().last_mouse_pos.x(), vp.camera().last_mouse_pos.y());
    return face ? face->face.face_idx : -1;
  };
  const auto hovered = [&] { return vp.picks().hovered_face ? vp.picks().hovered_face->face.face_idx : -1; };
  const std::vector<std::pair<std::string, std::function<void()>>> moves{
      {"named view Top", [&] { vp.set_camera_orientation(0, 90); }},
      {"back Home", [&] { vp.set_camera_orientation(45, 30); }},
      {"orbit", [&] { drag(&vp, mouse, mouse + QPointF(0, -120), Qt::RightButton); }},
      {"named view Front", [&] { vp.set_camera_orientation(0, 0); }},
      {"pan", [&] { drag(&vp, mouse, mouse + QPointF(0, 200), Qt::MiddleButton); }},
      {"zoom out", [&] {
         QWheelEvent wheel(mouse, vp.mapToGlobal(mouse), QPoint(), QPoint(0, -1200), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(&vp, &wheel);
       }},
  };
  int last = front;
  int changes = 0;
  for (const auto& [what, act] : moves) {
    act();
    paint(vp);
    EXPECT_EQ(hovered(), fresh_pick()) << what;
    changes += hovered() != last;
    last = hovered();
  }
  EXPECT_GE(changes, 4);  // the moves do change what lies under the mouse
  // The mouse left the view: the hover goes, and a later view change picks nothing under its old place.
  ASSERT_NE(hovered(), -1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&vp, &leave);
  EXPECT_EQ(hovered(), -1);
  EXPECT_TRUE(vp.picks().hovered_body.empty());
  vp.set_camera_orientation(45, 30);
  vp.zoom_to_fit();
  paint(vp);
  EXPECT_EQ(hovered(), -1);
}

}  // namespace
}  // namespace corvalen::ui
