/*
 * Feeds made-up Qt mouse, wheel and key events to a 3D viewport and checks the picks, signals,
 * cursor and camera that result. Events are delivered synchronously, so each check can directly
 * follow the event it depends on. Most tests build a scene, arm a mode or plant state through
 * ViewportProbe, then send events and read the outcome through the viewport's own accessors. Order
 * matters: pickers act on the hover left by the last move, so a test moves the mouse before it
 * presses. Pan and zoom arithmetic is also checked directly, without a widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "core/features/primitive_features.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/dimension_context_menu.h"
#include "ui/viewport/viewport3d.h"
#include "ui/viewport/viewport_navigation.h"

namespace corvalen::ui {
namespace {

using test::draw_frame;
using test::show_viewport;

// sendEvent runs the handler before it returns, unlike a posted event, so no event loop is needed.
// The event can live on the stack for the same reason.
void send_mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
  QApplication::sendEvent(w, &event);
}
void press(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Qt counts the pressed button among the held buttons during a press, so it is passed twice.
  send_mouse(w, QEvent::MouseButtonPress, pos, button, button, modifiers);
}
void release(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
  // On a release Qt no longer lists the released button as held, hence NoButton for the state.
  send_mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
void move(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
  // A move has no causing button; a drag shows only in the held buttons, so drag tests must pass
  // the button again here.
  send_mouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}
void wheel(QWidget* w, QPoint angle_delta) {
  QPointF pos(10, 10);
  // The pixel delta stays null, as with an ordinary mouse wheel, so only the angle delta can drive
  // the zoom. One notch is 120.
  QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), angle_delta, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &event);
}

QPointF screen_of(const Viewport3D& vp, const Vec3& world) {
  auto p = world_to_screen(vp.pick_frame(), world);
  EXPECT_TRUE(p);
  // A failed projection is recorded but does not stop the test, which goes on with (0, 0) instead
  // of reading an empty optional.
  return p ? QPointF((*p)[0], (*p)[1]) : QPointF();
}

// A shown viewport looking straight down at a 40 x 30 x 20 box (or at nothing).
struct Scene {
  // Declared before the viewport so that it is destroyed after it; the viewport works on this
  // document for its whole life.
  Document doc;
  std::unique_ptr<Viewport3D> vp;
  explicit Scene(bool with_box) {
    if (with_box) doc.add_feature(std::make_unique<BoxFeature>());
    vp = show_viewport(doc, QSize(400, 300));
    vp->set_camera_orientation(0, 89.9);
    vp->zoom_to_fit();
    // Set after zoom_to_fit, which would otherwise replace it with its own framing distance.
    if (!with_box) ViewportProbe::camera(*vp).distance = 200;
    draw_frame(*vp);
  }
  // Half of the 400 x 300 widget size set in the constructor; both must change together.
  QPointF centre() const { return QPointF(200, 150); }
};

// Both the arrow and the plane picker are armed and the press lands on the shared origin. The
// arrow must win and leave the picker waiting, so neither the callback nor the mode may change.
TEST(ViewportPress, TheArrowTakesThePressBeforeThePlanePicker) {
  Scene s(false);
  int calls = 0;
  s.vp->activate_plane_picker([&](const Value&) { ++calls; });
  // The camera looks down Z, so an arrow along X lies across the screen and a drag to the right
  // has a length along it.
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.direction = {1, 0, 0};
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.set_active(true, {0, 0, 0});
  press(s.vp.get(), s.centre());
  EXPECT_TRUE(s.vp->solid_preview().extrude_gizmo.is_dragging);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(selection_mode_name(s.vp->selection_mode()), "plane_picker");

  // Dragging reports each distance, and the release once more.
  QSignalSpy distances(s.vp.get(), &Viewport3D::extrude_distance_changed);
  move(s.vp.get(), s.centre() + QPointF(40, 0), Qt::LeftButton);
  release(s.vp.get(), s.centre() + QPointF(40, 0));
  ASSERT_EQ(distances.count(), 2);
  EXPECT_GT(distances[0][0].toDouble(), 25.0);
  // The release comes at the position of the last move, so it must repeat the same distance
  // exactly.
  EXPECT_EQ(distances[1][0].toDouble(), distances[0][0].toDouble());
  EXPECT_FALSE(s.vp->solid_preview().extrude_gizmo.is_dragging);
}

// The hover flag is set by hand and the press lands in a corner, far from the arrow at the centre.
// A set flag is therefore enough to start the drag without a hit at the press position.
TEST(ViewportPress, AHoveredArrowStartsTheDragWhereverThePressLands) {
  Scene s(false);
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.set_active(true, {0, 0, 0});
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.is_hovered = true;
  press(s.vp.get(), QPointF(5, 5));
  EXPECT_TRUE(s.vp->solid_preview().extrude_gizmo.is_dragging);
}

TEST(ViewportPress, TheArrowTakesNoClicksInSketchMode) {
  Scene s(false);
  s.vp->enter_sketch_mode();
  draw_frame(*s.vp);
  // The arrow is activated after the sketch is entered, so nothing done on entry can undo it.
  // Hovered and pressed at its own origin, it meets both conditions that start a drag elsewhere;
  // sketch mode alone must refuse.
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.set_active(true, {0, 0, 0});
  ViewportProbe::solid_preview(*s.vp).extrude_gizmo.is_hovered = true;
  press(s.vp.get(), s.centre());
  EXPECT_FALSE(s.vp->solid_preview().extrude_gizmo.is_dragging);
}

// A picked plane has one receiver: the waiting callback if there is one, otherwise the signal. The
// callback serves a single pick, after which it is dropped and the mode returns to auto.
TEST(ViewportPress, PlanePickerCallsTheCallbackOnceInsteadOfTheSignal) {
  Scene s(false);
  std::vector<Value> picked;
  QSignalSpy signal(s.vp.get(), &Viewport3D::plane_picked);
  // Off the centre, so that the XY tile is clearly the nearest.
  const QPointF on_xy = screen_of(*s.vp, {20, 20, 0});
  s.vp->activate_plane_picker([&](const Value& record) { picked.push_back(record); });
  press(s.vp.get(), on_xy);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], origin_plane_record("XY Plane"));
  EXPECT_EQ(signal.count(), 0);
  EXPECT_EQ(selection_mode_name(s.vp->selection_mode()), "auto");
  EXPECT_FALSE(s.vp->picks().on_plane_picked_callback);

  // Without a waiting callback the signal carries the record.
  s.vp->set_selection_mode(SelectionMode::plane_picker);
  press(s.vp.get(), on_xy);
  EXPECT_EQ(picked.size(), 1u);
  ASSERT_EQ(signal.count(), 1);
  EXPECT_EQ(signal[0][0].value<Value>(), origin_plane_record("XY Plane"));

  // The sketch command's own mode switch after activate drops the callback: the signal fires.
  s.vp->activate_plane_picker([&](const Value& record) { picked.push_back(record); });
  s.vp->set_selection_mode(SelectionMode::plane_picker);
  press(s.vp.get(), on_xy);
  EXPECT_EQ(picked.size(), 1u);
  // The spy counts from the start of the test, so 2 means one new signal for this press.
  EXPECT_EQ(signal.count(), 2);
}

// The scene has a box, so a hovered face can be picked as a sketch plane. The second half plants a
// selection and presses on empty space, where the press must act as an ordinary click that clears
// the selection while the picker stays armed.
TEST(ViewportPress, PlanePickerUsesTheHoverOfTheLastMoveAndFallsThroughOnEmptySpace) {
  Scene s(true);
  QSignalSpy signal(s.vp.get(), &Viewport3D::plane_picked);
  s.vp->set_selection_mode(SelectionMode::plane_picker);
  move(s.vp.get(), s.centre());
  ASSERT_TRUE(s.vp->picks().hovered_face);  // the top face lies in front of the XY tile
  EXPECT_EQ(s.vp->cursor().shape(), Qt::PointingHandCursor);
  press(s.vp.get(), QPointF(3, 3));  // the hovered face is used, not the press position
  ASSERT_EQ(signal.count(), 1);
  EXPECT_EQ(signal[0][0].value<Value>().value("is_surface", false), true);

  // Armed again, since a completed pick ends the mode.
  s.vp->set_selection_mode(SelectionMode::plane_picker);
  ViewportProbe::picks(*s.vp).selected_body = "Body 1";
  ViewportProbe::picks(*s.vp).selected_face = s.vp->pick_face_at_screen(200, 150);
  // Moving off the box first clears the hover; without this the press would pick the top face
  // again, as it did above.
  move(s.vp.get(), QPointF(3, 3));
  press(s.vp.get(), QPointF(3, 3));
  EXPECT_EQ(signal.count(), 1);
  EXPECT_EQ(selection_mode_name(s.vp->selection_mode()), "plane_picker");
  EXPECT_TRUE(s.vp->picks().selected_body.empty());
  EXPECT_FALSE(s.vp->picks().selected_face);
}

TEST(ViewportPress, EdgePickerTogglesTheHoveredEdgeElseSelectsTheFace) {
  Scene s(true);
  // The edge pointer found below points into this mesh, so the document's meshes must not be
  // rebuilt while the test uses it.
  const MeshData& mesh = s.doc.body_meshes.front().second;
  // A top edge (z = 20) along x.
  const EdgeInfo* top_edge = nullptr;
  for (const EdgeInfo& e : mesh.edge_infos)
    if (e.polyline.front()[2] > 19.9 && e.polyline.back()[2] > 19.9 && e.polyline.front()[1] == e.polyline.back()[1])
      top_edge = &e;
  ASSERT_TRUE(top_edge);
  // The middle of the edge is as far as possible from its corners, where other edges meet and
  // could be hovered instead.
  Vec3 mid = 0.5 * (to_vec3(top_edge->polyline.front()) + to_vec3(top_edge->polyline.back()));
  QSignalSpy edges(s.vp.get(), &Viewport3D::edge_selection_changed);
  QSignalSpy faces(s.vp.get(), &Viewport3D::face_selected);
  QSignalSpy bodies(s.vp.get(), &Viewport3D::body_selected);
  s.vp->set_selection_mode(SelectionMode::edge_picker);
  move(s.vp.get(), screen_of(*s.vp, mid));
  ASSERT_TRUE(s.vp->picks().hovered_edge);
  EXPECT_EQ(s.vp->picks().hovered_edge->edge_idx, top_edge->edge_idx);
  press(s.vp.get(), screen_of(*s.vp, mid));
  EXPECT_EQ(s.vp->picks().selected_edges.size(), 1u);
  ASSERT_EQ(edges.count(), 1);
  EXPECT_EQ(edges[0][0].toString(), "Body 1");
  // The signal carries the whole list of selected edges, not the change: one index after the first
  // press, an empty list after the second.
  EXPECT_EQ(edges[0][1].value<QList<int>>(), QList<int>{top_edge->edge_idx});
  // No move is needed in between, because the edge is still hovered; the same press now takes it
  // out of the selection.
  press(s.vp.get(), screen_of(*s.vp, mid));
  EXPECT_TRUE(s.vp->picks().selected_edges.empty());
  EXPECT_EQ(edges[1][1].value<QList<int>>(), QList<int>{});
  EXPECT_EQ(faces.count(), 0);

  // The centre lies on the top face, away from the edges, so the hover is cleared and the next
  // press falls back to selecting a face.
  move(s.vp.get(), s.centre());
  EXPECT_FALSE(s.vp->picks().hovered_edge);
  press(s.vp.get(), s.centre());
  EXPECT_EQ(bodies.count(), 1);
  ASSERT_EQ(faces.count(), 1);
  EXPECT_EQ(s.vp->picks().selected_body, "Body 1");
  // The selection must reach the document as well as the viewport's own state.
  EXPECT_EQ(s.doc.selected_body, "Body 1");
  Vec3 hit = faces[0][2].value<Vec3>();
  // The box is 20 high and seen from above, so the hit must lie on z = 20.
  EXPECT_NEAR(hit[2], 20.0, 1e-3);
}

TEST(ViewportPress, SketchLeftClicksGoToTheSketchAtTheSnappedPoint) {
  Scene s(false);
  s.vp->enter_sketch_mode();
  draw_frame(*s.vp);
  QPointF at = *s.vp->plane_uv_to_screen(11.2, -3.9);
  press(s.vp.get(), at);
  // The unsnapped point is kept beside the snapped one. It went through screen coordinates and
  // back, so it is compared with a tolerance.
  EXPECT_NEAR(s.vp->sketch_session().sketch_mouse_uv.u, 11.2, 1e-3);
  EXPECT_NEAR(s.vp->sketch_session().sketch_mouse_uv.v, -3.9, 1e-3);
  // The snapped values fit a grid step of 5: 11.2 is 1.2 from 10 but 3.8 from 15, and -3.9 is 1.1
  // from -5 but 3.9 from 0. Grid points are exact, so no tolerance is used.
  EXPECT_EQ(s.vp->sketch_session().snapped_uv.u, 10.0);
  EXPECT_EQ(s.vp->sketch_session().snapped_uv.v, -5.0);
  EXPECT_FALSE(s.vp->camera().is_orbiting);

  // Neither a right drag nor a middle drag moves the sketch camera; the wheel zooms.
  const double az = s.vp->camera().azimuth;
  const auto target = s.vp->camera().target;
  press(s.vp.get(), QPointF(50, 50), Qt::MiddleButton);
  move(s.vp.get(), QPointF(90, 80), Qt::MiddleButton);
  release(s.vp.get(), QPointF(90, 80), Qt::MiddleButton);
  press(s.vp.get(), QPointF(300, 250), Qt::RightButton);
  move(s.vp.get(), QPointF(340, 280), Qt::RightButton);
  release(s.vp.get(), QPointF(340, 280), Qt::RightButton);
  EXPECT_EQ(s.vp->camera().azimuth, az);
  EXPECT_EQ(s.vp->camera().target, target);
  wheel(s.vp.get(), QPoint(0, 120));
  // One notch inwards multiplies the distance by 0.9, so 135 means that the sketch view stood at
  // 150, not at the 200 given by Scene.
  EXPECT_NEAR(s.vp->camera().distance, 135.0, 1e-9);
}

TEST(ViewportPress, MoveInSketchReportsSnappedCoordinates) {
  Scene s(false);
  s.vp->enter_sketch_mode();
  draw_frame(*s.vp);
  QSignalSpy coords(s.vp.get(), &Viewport3D::coords_changed);
  move(s.vp.get(), *s.vp->plane_uv_to_screen(21.0, 8.0));
  // One move gives one report, with snapped values: 21 becomes 20, and 8 becomes 10 because it is
  // 2 away from 10 and 3 from 5.
  ASSERT_EQ(coords.count(), 1);
  EXPECT_EQ(coords[0][0].toDouble(), 20.0);
  EXPECT_EQ(coords[0][1].toDouble(), 10.0);
  EXPECT_EQ(s.vp->cursor().shape(), Qt::CrossCursor);
  s.vp->sketch_session().sketch_manager->active_tool = SketchTool::select;
  // The tool was changed directly on the manager, so a further move is sent to bring the cursor up
  // to date.
  move(s.vp.get(), *s.vp->plane_uv_to_screen(22.0, 8.0));
  EXPECT_EQ(s.vp->cursor().shape(), Qt::ArrowCursor);
}

// A sketch with one dimension on a free line and one on a projected (fixed) line.
struct DimensionScene : Scene {
  DimensionPtr free_dim, fixed_dim;
  QAction* (*answer)(const DimensionMenuActions&) = nullptr;
  DimensionScene() : Scene(false) {
    // The sketch must be entered before its manager is used below.
    vp->enter_sketch_mode();
    draw_frame(*vp);
    SketchManager& sm = *vp->sketch_session().sketch_manager;
    LinePtr line = sm.add_line_segment(sm.add_point(0, 0), sm.add_point(40, 0));
    // The final argument places the label. The menu test right-clicks these same points, (20, 10)
    // here and (15, 40) for the fixed line, so they must be kept in step.
    free_dim = sm.add_dimension(line, {}, 40.0, false, "line_l", UV{20, 10});
    std::vector<LinePtr> projected =
        sm.project_3d_edge(Polyline{{0, 30, 0}, {30, 30, 0}}, vp->sketch_session().active_plane_info);
    fixed_dim = sm.add_dimension(projected.front(), {}, 30.0, true, "line_l", UV{15, 40});
  }
};

// Only a driven dimension on fixed geometry has its toggle disabled, since a fixed line cannot
// follow a driving value. A driving one there may still be turned into a driven one.
TEST(ViewportDimensionMenu, ToggleRuleTable) {
  DimensionScene s;
  SketchManager& sm = *s.vp->sketch_session().sketch_manager;
  struct Case {
    DimensionPtr dim;
    bool driven;
    bool enabled;
  } cases[] = {{s.free_dim, false, true}, {s.free_dim, true, true}, {s.fixed_dim, true, false},
               {s.fixed_dim, false, true}};
  for (const Case& c : cases) {
    // The cases share the scene's dimensions by pointer, so each pass sets the state it needs and
    // does not rely on the one before.
    c.dim->is_driven = c.driven;
    // The rule is checked by itself and again through the built menu, so that the two cannot drift
    // apart.
    EXPECT_EQ(dimension_toggle_enabled(sm, *c.dim), c.enabled);
    QMenu menu;
    DimensionMenuActions actions = build_dimension_context_menu(menu, sm, *c.dim);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(actions.toggle->text(), "Toggle Driving / Driven");
    EXPECT_EQ(actions.remove->text(), "Delete Dimension");
    EXPECT_EQ(actions.toggle->isEnabled(), c.enabled);
    EXPECT_TRUE(actions.remove->isEnabled());
    EXPECT_TRUE(menu.styleSheet().contains("#007acc"));
  }
}

TEST(ViewportDimensionMenu, RightPressOnADimensionRunsTheMenuElseCancels) {
  DimensionScene s;
  SketchManager& sm = *s.vp->sketch_session().sketch_manager;
  QString chosen_text;
  // Replaces the real menu, which would wait for a user. The wanted text is captured by reference,
  // so changing chosen_text changes the next answer. The action is returned even when disabled,
  // which lets the test show that the viewport ignores such a choice.
  s.vp->run_menu = [&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions())
      if (action->text() == chosen_text) return action;
    return nullptr;
  };
  chosen_text = "Toggle Driving / Driven";
  press(s.vp.get(), *s.vp->plane_uv_to_screen(20, 10), Qt::RightButton);
  EXPECT_TRUE(s.free_dim->is_driven);
  press(s.vp.get(), *s.vp->plane_uv_to_screen(15, 40), Qt::RightButton);  // disabled: stays driven
  EXPECT_TRUE(s.fixed_dim->is_driven);
  chosen_text = "Delete Dimension";
  press(s.vp.get(), *s.vp->plane_uv_to_screen(15, 40), Qt::RightButton);
  EXPECT_EQ(sm.dimensions.size(), 1u);
  chosen_text.clear();  // the menu closed without a choice
  press(s.vp.get(), *s.vp->plane_uv_to_screen(20, 10), Qt::RightButton);
  // Still driven from the first toggle: closing the menu without a choice changes nothing.
  EXPECT_TRUE(s.free_dim->is_driven);

  // Away from every dimension the right press cancels the pending picks.
  int menus = 0;
  s.vp->run_menu = [&](QMenu&, const QPoint&) -> QAction* { ++menus; return nullptr; };
  sm.temp_start_point = sm.add_point(1, 1);
  ViewportProbe::sketch_session(*s.vp).dimension_first_entity = sm.temp_start_point;
  ViewportProbe::sketch_session(*s.vp).dimension_placement_active = true;
  // A right press on empty sketch space first drops pending work and opens no menu; the start
  // point, the first picked entity and the placement flag must all go.
  press(s.vp.get(), *s.vp->plane_uv_to_screen(-60, -60), Qt::RightButton);
  EXPECT_EQ(menus, 0);
  EXPECT_FALSE(sm.temp_start_point);
  EXPECT_EQ(s.vp->sketch_session().dimension_first_entity, SketchEntity{});
  EXPECT_FALSE(s.vp->sketch_session().dimension_placement_active);

  // With nothing pending it offers the constraints.
  QSignalSpy constraints(s.vp.get(), &Viewport3D::constraint_requested);
  QStringList offered;
  s.vp->run_menu = [&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) offered << action->text();
    return menu.actions().back();
  };
  press(s.vp.get(), *s.vp->plane_uv_to_screen(-60, -60), Qt::RightButton);
  EXPECT_EQ(offered, (QStringList{"Horizontal Constraint", "Vertical Constraint"}));
  ASSERT_EQ(constraints.count(), 1);
  EXPECT_EQ(constraints.at(0).at(0).toString(), QStringLiteral("vertical"));
}

TEST(ViewportNavigation, OrbitPanAndSelectByButton) {
  Scene s(true);
  s.vp->set_camera_orientation(45, 30);
  draw_frame(*s.vp);
  press(s.vp.get(), QPointF(100, 100), Qt::RightButton);
  EXPECT_TRUE(s.vp->camera().is_orbiting);
  move(s.vp.get(), QPointF(120, 90), Qt::RightButton);
  // Half a degree per pixel: 20 pixels to the right turn 45 into 55, and 10 pixels up lower the
  // elevation from 30 to 25.
  EXPECT_EQ(s.vp->camera().azimuth, 55.0);
  EXPECT_EQ(s.vp->camera().elevation, 25.0);
  release(s.vp.get(), QPointF(120, 90), Qt::RightButton);
  EXPECT_FALSE(s.vp->camera().is_orbiting);

  press(s.vp.get(), QPointF(100, 100), Qt::MiddleButton, Qt::ShiftModifier);
  EXPECT_TRUE(s.vp->camera().is_orbiting);
  // The move carries no Shift, so the choice between orbit and pan is fixed by the press and lasts
  // for the drag.
  move(s.vp.get(), QPointF(100, 400), Qt::MiddleButton);
  // 300 pixels down would add 150 degrees to 25, so the elevation stops at its drag limit of 89.
  EXPECT_EQ(s.vp->camera().elevation, 89.0);
  release(s.vp.get(), QPointF(100, 400), Qt::MiddleButton);

  const auto before = s.vp->camera().target;
  press(s.vp.get(), QPointF(100, 100), Qt::MiddleButton);
  EXPECT_TRUE(s.vp->camera().is_panning);
  EXPECT_FALSE(s.vp->camera().is_orbiting);
  move(s.vp.get(), QPointF(130, 100), Qt::MiddleButton);
  EXPECT_NE(s.vp->camera().target, before);
  release(s.vp.get(), QPointF(130, 100), Qt::MiddleButton);
  EXPECT_FALSE(s.vp->camera().is_panning);

  QSignalSpy faces(s.vp.get(), &Viewport3D::face_selected);
  // This corner shows no face, so the left press must neither announce nor keep a selection.
  press(s.vp.get(), QPointF(2, 2));
  EXPECT_EQ(faces.count(), 0);
  EXPECT_FALSE(s.vp->picks().selected_face);
}

TEST(ViewportNavigation, HoverFollowsTheFaceUnderTheMouse) {
  Scene s(true);
  move(s.vp.get(), s.centre());
  ASSERT_TRUE(s.vp->picks().hovered_face);
  EXPECT_EQ(s.vp->picks().hovered_body, "Body 1");
  move(s.vp.get(), QPointF(2, 2));
  // Face and body name are cleared together; a name left behind would point to a body no longer
  // under the mouse.
  EXPECT_FALSE(s.vp->picks().hovered_face);
  EXPECT_TRUE(s.vp->picks().hovered_body.empty());
}

struct PanCase {
  double azimuth, elevation;
};

class PanFollowsTheMouse : public testing::TestWithParam<PanCase> {};

// Projects one fixed model point with the camera before and after a pan, so its shift on the
// screen is the pan as the user sees it. It must run along the dragged axis only, whatever the
// camera angles.
TEST_P(PanFollowsTheMouse, AlongTheScreenAxes) {
  const PanCase c = GetParam();
  const Vec3 target{10, -5, 3};
  const double distance = 160;
  const Mat4 proj = perspective_matrix(45.0, 4.0 / 3.0, 1.0, 5000.0);
  const GlViewport viewport{0, 0, 800, 600};
  const Vec3 model_point = target;
  auto screen = [&](const Vec3& t) {
    return *project_point(model_point, camera_modelview(t, distance, c.azimuth, c.elevation), proj, viewport);
  };
  const Vec3 start = screen(target);
  // Window y grows upwards, mouse y downwards. At the target one pixel is 0.828 x distance / 600 mm.
  const double pixels_per_drag_pixel = 0.0015 * 600 / (2 * std::tan(22.5 * std::acos(-1.0) / 180.0));
  Vec3 right = screen(panned_target(target, distance, c.azimuth, c.elevation, 30, 0));
  // The pan moves the target by 0.0015 x distance per pixel, so the distance cancels out: 0.9 /
  // 0.828 gives about 1.086, and a 30 pixel drag shifts the point by about 32.6 pixels.
  EXPECT_NEAR(right[0] - start[0], 30 * pixels_per_drag_pixel, 1e-6);
  EXPECT_NEAR(right[1] - start[1], 0.0, 1e-6);
  // A drag of -20 is upwards for the mouse and must raise the point in window coordinates, where y
  // grows upwards.
  Vec3 up = screen(panned_target(target, distance, c.azimuth, c.elevation, 0, -20));
  EXPECT_NEAR(up[0] - start[0], 0.0, 1e-6);
  EXPECT_NEAR(up[1] - start[1], 20 * pixels_per_drag_pixel, 1e-6);
}

// The poses include a view from below, a level one, one almost straight down and an azimuth
// outside 0 to 360, where a wrong sign or axis would show.
INSTANTIATE_TEST_SUITE_P(Angles, PanFollowsTheMouse,
                         testing::Values(PanCase{45, 30}, PanCase{120, -40}, PanCase{0, 0}, PanCase{30, 89.9},
                                         PanCase{-200, 60}),
                         [](const testing::TestParamInfo<PanCase>& param) { return "pose" + std::to_string(param.index); });

TEST(ViewportNavigation, WheelZoomsWithinItsLimits) {
  EXPECT_DOUBLE_EQ(zoomed_distance(100, 120), 90.0);
  EXPECT_DOUBLE_EQ(zoomed_distance(100, -120), 110.0);
  EXPECT_DOUBLE_EQ(zoomed_distance(100, 0), 110.0);  // a sideways wheel zooms out
  // 5.2 x 0.9 is 4.68, below the lower limit of 5. Likewise 1900 x 1.1 is 2090, above the upper
  // limit of 2000.
  EXPECT_EQ(zoomed_distance(5.2, 120), 5.0);
  EXPECT_EQ(zoomed_distance(1900, -120), 2000.0);
  // A distance already out of range is brought back to the limit at once: 8100 after the step,
  // then 2000.
  EXPECT_EQ(zoomed_distance(9000, 120), 2000.0);

  Scene s(false);
  ViewportProbe::camera(*s.vp).distance = 100;
  wheel(s.vp.get(), QPoint(120, 0));
  EXPECT_DOUBLE_EQ(s.vp->camera().distance, 110.0);
  // About 30 notches bring 110 down to 5; the others check that the limit holds.
  for (int i = 0; i < 80; ++i) wheel(s.vp.get(), QPoint(0, 120));
  EXPECT_EQ(s.vp->camera().distance, 5.0);
}

// Counts the key presses that reach the viewport's parent.
class KeyRecorder : public QObject {
 public:
  std::vector<int> keys;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
    // Returning false lets the event go on to the parent, so recording does not alter delivery.
    return false;
  }
};

TEST(ViewportKeys, EveryKeyIsPassedOnToTheParent) {
  Document doc;
  QWidget parent;
  KeyRecorder recorder;
  parent.installEventFilter(&recorder);
  // Owned by the parent, which is declared after the document and so destroyed before it, taking
  // the viewport along.
  auto* vp = new Viewport3D(&doc, &parent);
  parent.resize(300, 200);
  vp->resize(300, 200);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  // A distance unlike the framed one, so that the effect of F can be seen at the end.
  ViewportProbe::camera(*vp).distance = 40;
  for (int key : {Qt::Key_F, Qt::Key_Escape, Qt::Key_A, Qt::Key_Delete}) QTest::keyClick(vp, Qt::Key(key));
  // Qt hands a key event to the parent only if the child leaves it unaccepted, so even the keys
  // that the viewport acts on, F and Escape, must stay unaccepted. Each must arrive once, in
  // order.
  EXPECT_EQ(recorder.keys, (std::vector<int>{Qt::Key_F, Qt::Key_Escape, Qt::Key_A, Qt::Key_Delete}));
  EXPECT_EQ(vp->camera().distance, 160.0);  // F framed the empty model
}

TEST(ViewportKeys, EscapeCancelsPickerThenSketchToolThenArrow) {
  Document doc;
  Viewport3D vp(&doc);
  QSignalSpy modes(&vp, &Viewport3D::mode_cancelled);
  QSignalSpy tools(&vp, &Viewport3D::tool_cancelled);
  std::vector<std::string> order;
  // Reads the mode while the signal is being sent, so "mode:auto" proves that the mode was reset
  // before listeners were told.
  QObject::connect(&vp, &Viewport3D::mode_cancelled,
                   [&] { order.push_back("mode:" + std::string(selection_mode_name(vp.selection_mode()))); });

  vp.set_selection_mode(SelectionMode::edge_picker);
  ViewportProbe::solid_preview(vp).extrude_gizmo.set_active(true, {1, 1, 1});
  QTest::keyClick(&vp, Qt::Key_Escape);
  EXPECT_EQ(order, (std::vector<std::string>{"mode:auto"}));
  // The same key press also hides the arrow, but outside a sketch it reports no cancelled tool.
  EXPECT_FALSE(vp.solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(tools.count(), 0);

  vp.enter_sketch_mode();
  SketchManager& sm = *vp.sketch_session().sketch_manager;
  sm.temp_start_point = sm.add_point(1, 2);
  ViewportProbe::sketch_session(vp).dimension_first_entity = sm.temp_start_point;
  ViewportProbe::sketch_session(vp).dimension_second_entity = sm.temp_start_point;
  ViewportProbe::sketch_session(vp).dimension_placement_active = true;
  // Hovers are planted next to the pending picks, so that a forgotten one would show up as a
  // leftover after Escape.
  ViewportProbe::picks(vp).hovered_edge = EdgeRef{"Body 1", 1};
  ViewportProbe::sketch_session(vp).hovered_sketch_entity = sm.temp_start_point;
  ViewportProbe::sketch_session(vp).dimension_hovered_entity = sm.temp_start_point;
  // Records whether the start point still exists when the signal arrives; listeners must find the
  // tool already cleared.
  QObject::connect(&vp, &Viewport3D::tool_cancelled, [&] {
    order.push_back(vp.sketch_session().sketch_manager->temp_start_point ? "tool:pending" : "tool:cleared");
  });
  QTest::keyClick(&vp, Qt::Key_Escape);
  EXPECT_EQ(order.back(), "tool:cleared");
  // Still 1 from the first Escape: with no picker active, only the tool is cancelled.
  EXPECT_EQ(modes.count(), 1);
  EXPECT_EQ(vp.sketch_session().dimension_first_entity, SketchEntity{});
  EXPECT_EQ(vp.sketch_session().dimension_second_entity, SketchEntity{});
  EXPECT_FALSE(vp.sketch_session().dimension_placement_active);
  EXPECT_FALSE(vp.picks().hovered_edge);
  EXPECT_EQ(vp.sketch_session().hovered_sketch_entity, SketchEntity{});
  EXPECT_EQ(vp.sketch_session().dimension_hovered_entity, SketchEntity{});
  EXPECT_EQ(vp.cursor().shape(), Qt::ArrowCursor);
  // Escape gives up the tool, not the sketch itself.
  EXPECT_TRUE(vp.in_sketch());
}

// Qt sends a double-click event in place of the second press, so the viewport must treat it as a
// press or that click would be lost. No other mouse event is sent here, so the snapped point can
// only come from it.
TEST(ViewportPress, DoubleClickAwayFromDimensionsIsOneMoreClick) {
  Scene s(false);
  s.vp->enter_sketch_mode();
  draw_frame(*s.vp);
  QPointF at = *s.vp->plane_uv_to_screen(30, 30);
  send_mouse(s.vp.get(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  EXPECT_NEAR(s.vp->sketch_session().snapped_uv.u, 30.0, 1e-9);
  EXPECT_NEAR(s.vp->sketch_session().snapped_uv.v, 30.0, 1e-9);
}

}  // namespace
}  // namespace corvalen::ui
