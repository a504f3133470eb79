// The themed window at 1366 x 768: text clicked onto a plate's top face is built inside the box the
// canvas drew for it, the 3-Point Arc tool's three clicks make one arc, an outline drawn with the tools
// stays joined when it is dimensioned, a finished path is drawn, the sweep form proposes the closed
// profile, and clicks that make nothing say why.
#include <gtest/gtest.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "core/features/extrude_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/rib_emboss_features.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"
#include "core/records.h"
#include "core/sketcher/text_box.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/window_on_screen.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/ribbon_bar_buttons.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/viewport3d.h"
#include "support/inspector_probe.h"
#include "support/outline_colour.h"
#include "support/scripted_dialogs.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

int solid_count(const TopoDS_Shape& shape) {
  int n = 0;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
  return n;
}

class SketchBuildsWhatItShows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::show_on_screen(window, QSize(1366, 768)));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }
  // Opens the sketch on the plane and draws a frame, so that clicks map through the sketch's camera.
  void sketch_on(const Value& plane) {
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(plane);
    ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
    test::draw_frame(*probe_of(window).viewport());
  }
  // A left click on the sketch plane at (u, v), the mouse first moved there as a user's would be.
  void click_at(double u, double v) {
    const QPoint at = probe_of(window).viewport()->plane_uv_to_screen(u, v)->toPoint();
    QTest::mouseMove(probe_of(window).viewport(), at);
    QTest::mouseClick(probe_of(window).viewport(), Qt::LeftButton, {}, at);
  }
  void move_to(double u, double v) {
    QTest::mouseMove(probe_of(window).viewport(), probe_of(window).viewport()->plane_uv_to_screen(u, v)->toPoint());
  }

  // Line tool clicks through the points, the chain ended by choosing another tool.
  void draw_lines(std::initializer_list<UV> points) {
    probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("line"));
    for (const UV& p : points) click_at(p.u, p.v);
    probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("select"));
  }
  void draw_arc(UV start, UV through, UV end) {
    probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("arc"));
    click_at(start.u, start.v);
    click_at(through.u, through.v);
    click_at(end.u, end.v);
  }
  // The window pixel of a point of the XY plane in the last frame drawn.
  QPoint pixel_of(const QImage& frame, double x, double y) {
    const ViewCamera& camera = probe_of(window).viewport()->camera();
    const Vec3 w = *project_point({x, y, 0.0}, camera.cached_modelview, camera.cached_projection, camera.cached_viewport);
    return QPoint(static_cast<int>(std::lround(w[0])), frame.height() - 1 - static_cast<int>(std::lround(w[1])));
  }
  QString status() const { return window.statusBar()->currentMessage(); }

  MainWindow window{nullptr, false};
};

TEST_F(SketchBuildsWhatItShows, TextOnAPlateFaceIsBuiltInTheBoxTheCanvasDrew) {
  BoxParams plate;
  plate.length = 120;
  plate.width = 60;
  plate.height = 6;
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Plate", plate));
  const std::optional<BodyFace> top = test::face_facing(*probe_of(window).document(), "Body 1", {0, 0, 1});
  ASSERT_TRUE(top);
  sketch_on(top->face.plane_data);
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("text"));
  click_at(-40, -5);
  ASSERT_EQ(sketch().texts.size(), 1u);
  const SketchText& text = *sketch().texts[0];
  EXPECT_DOUBLE_EQ(text.center->u, -40.0);
  EXPECT_DOUBLE_EQ(text.center->v, -5.0);
  const TextBox box = text_box(text.text, text.font_size, text.center->pos());
  probe_of(window).viewport()->update();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_text_box_on_plate"));

  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << window.statusBar()->currentMessage().toStdString();
  const SketchRecord* record = probe_of(window).document()->sketches.find("Sketch 1");
  ASSERT_NE(record, nullptr);
  // The glyphs in plane coordinates: the face's plane runs along world x and y at the plate's top.
  const gp_Pnt origin = record->plane.Location();
  const kernel::Bounds glyphs = kernel::bounding_box(record->sketch_obj);
  EXPECT_NEAR(glyphs.min.X() - origin.X(), box.min.u, 1e-4);
  EXPECT_NEAR(glyphs.min.Y() - origin.Y(), box.min.v, 1e-4);
  EXPECT_LE(glyphs.max.X() - origin.X(), box.max.u + 1e-4);
  EXPECT_LE(glyphs.max.Y() - origin.Y(), box.max.v + 1e-4);

  // Raised 2 mm, every letter stands on the plate: one solid, the letters' volume added.
  probe_of(window).document()->add_feature(std::make_unique<EmbossFeature>("Emboss", EmbossParams{"Sketch 1", 2.0, "Raise", {}}));
  ASSERT_EQ(probe_of(window).document()->features.back()->error_message, "");
  const TopoDS_Shape* body = probe_of(window).document()->bodies.find("Body 1");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(kernel::is_valid(*body));
  EXPECT_EQ(solid_count(*body), 1);
  EXPECT_GT(kernel::volume(*body), 120.0 * 60.0 * 6.0 + 2.0 * 100.0);
  QCoreApplication::processEvents();  // the timeline's new tiles show on the event loop's next turn
  probe_of(window).viewport()->update();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_text_embossed_on_plate"));
}

TEST_F(SketchBuildsWhatItShows, ThreePointArcFromTheShapesMenuMakesOneArc) {
  sketch_on(origin_plane_record("XY Plane"));
  QAction* arc_entry = nullptr;
  for (QAction* action : probe_of(window).ribbon()->btn_sk_shapes_menu->menu->actions())
    if (action->text() == QStringLiteral("3-Point Arc")) arc_entry = action;
  ASSERT_NE(arc_entry, nullptr);
  arc_entry->trigger();
  ASSERT_EQ(sketch().active_tool, SketchTool::arc);

  click_at(-30, 0);
  click_at(0, 30);
  move_to(30, 0);
  probe_of(window).viewport()->update();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_arc_preview"));
  click_at(30, 0);
  ASSERT_EQ(sketch().arcs.size(), 1u);
  EXPECT_TRUE(sketch().lines.empty());
  EXPECT_NEAR(sketch().arcs[0]->radius(), 30.0, 1e-9);
  probe_of(window).viewport()->update();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_arc"));

  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << window.statusBar()->currentMessage().toStdString();
  const BaseFeature& finished = *probe_of(window).document()->features.back();
  const Value& entities = finished.parameters["entities"];
  ASSERT_EQ(entities.size(), 1u) << entities.dump();
  EXPECT_EQ(entities[0]["type"], "contour");
  ASSERT_EQ(entities[0]["segments"].size(), 1u);
  EXPECT_EQ(entities[0]["segments"][0]["type"], "arc");
  const SketchRecord* record = probe_of(window).document()->sketches.find(finished.name);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->faces.empty());
  const kernel::Bounds b = kernel::bounding_box(record->sketch_obj);
  EXPECT_NEAR(b.min.X(), -30, 1e-4);
  EXPECT_NEAR(b.max.X(), 30, 1e-4);
  EXPECT_NEAR(b.max.Y(), 30, 1e-4);
  EXPECT_NEAR(b.min.Y(), 0, 1e-4);
}

TEST_F(SketchBuildsWhatItShows, AnArchedPlateDrawnWithTheToolsStaysJoinedWhenItsArcIsSetToR50) {
  sketch_on(origin_plane_record("XY Plane"));
  draw_lines({{0, 0}, {80, 0}, {80, 20}});
  draw_arc({80, 20}, {40, 35}, {0, 20});
  draw_lines({{0, 20}, {0, 0}});
  ASSERT_EQ(sketch().lines.size(), 3u);
  ASSERT_EQ(sketch().arcs.size(), 1u);
  const ArcPtr arc = sketch().arcs[0];
  EXPECT_EQ(arc->p1, sketch().lines[1]->p2);
  EXPECT_EQ(arc->p3, sketch().lines[2]->p1);
  EXPECT_EQ(sketch().lines[2]->p2, sketch().lines[0]->p1);

  // D on the arc's span, then empty space: the radius frame; 50, Enter.
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("dimension"));
  const UV on_arc = arc->point_at(0.25);
  click_at(on_arc.u, on_arc.v);
  click_at(40, 70);
  DimensionHUDOverlay& frame = *probe_of(window).viewport()->dimension_entry();
  ASSERT_FALSE(frame.isHidden());
  EXPECT_EQ(frame.title_lbl->text(), QStringLiteral("FILLET / ARC RADIUS"));
  ASSERT_EQ(frame.spinboxes.size(), 1u);
  frame.spinboxes[0].second->setValue(50.0);
  frame.commit();
  EXPECT_NEAR(arc->radius(), 50.0, 1e-9);
  EXPECT_DOUBLE_EQ(arc->p1->u, 80.0);
  EXPECT_DOUBLE_EQ(arc->p1->v, 20.0);
  EXPECT_DOUBLE_EQ(arc->p3->u, 0.0);
  EXPECT_DOUBLE_EQ(arc->p3->v, 20.0);
  probe_of(window).viewport()->update();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_arched_plate_r50"));

  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << status().toStdString();
  const Value& entities = probe_of(window).document()->features.back()->parameters["entities"];
  ASSERT_EQ(entities.size(), 1u) << entities.dump();
  EXPECT_EQ(entities[0]["type"], "contour");
  probe_of(window).document()->add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}));
  ASSERT_EQ(probe_of(window).document()->features.back()->error_message, "");
  const double segment = 50.0 * 50.0 / 2.0 * (2.0 * std::asin(0.8) - std::sin(2.0 * std::asin(0.8)));
  EXPECT_NEAR(kernel::volume(*probe_of(window).document()->bodies.find("Body 1")), 25.0 * (1600.0 + segment), 1e-3);
}

// A path of lines alone is finished as the open polygon the sketch feature closes, drawn without the
// edge that closes it; a path of a line and an arc stays the open wire it is, drawn without the chord
// between its ends.
TEST_F(SketchBuildsWhatItShows, AFinishedPathIsDrawnInTheView) {
  sketch_on(origin_plane_record("XY Plane"));
  draw_lines({{0, 0}, {40, 0}, {40, 30}, {70, 30}});
  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << status().toStdString();
  const Value& lines_path = probe_of(window).document()->features.back()->parameters["entities"][0];
  EXPECT_EQ(lines_path["type"], "polygon");
  EXPECT_EQ(lines_path["open"], true);
  sketch_on(origin_plane_record("XY Plane"));
  draw_lines({{0, -40}, {40, -40}});
  draw_arc({40, -40}, {60, -30}, {70, -10});
  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << status().toStdString();
  EXPECT_EQ(probe_of(window).document()->features.back()->parameters["entities"][0]["type"], "contour");

  probe_of(window).viewport()->set_camera_orientation(0.0, 90.0);
  const QImage frame = test::draw_frame(*probe_of(window).viewport());
  test::save_artifact(frame, QStringLiteral("sketch_finished_paths"));
  for (const UV& p : {UV{20, 0}, UV{40, 15}, UV{55, 30}, UV{20, -40}, UV{60, -30}})
    EXPECT_TRUE(test::cyan_near(frame, pixel_of(frame, p.u, p.v))) << p.u << ", " << p.v;
  EXPECT_FALSE(test::cyan_near(frame, pixel_of(frame, 35, -25)));  // the line-arc path's undrawn chord
  // The lines-only path's undrawn closing edge from (70, 30) to (0, 0).
  for (const UV& p : {UV{14, 6}, UV{21, 9}, UV{56, 24}})
    EXPECT_FALSE(test::cyan_near(frame, pixel_of(frame, p.u, p.v))) << p.u << ", " << p.v;
}

TEST_F(SketchBuildsWhatItShows, TheSweepFormProposesTheClosedProfileWhenThePathWasDrawnFirst) {
  test::ScriptedDialogs dialogs;
  sketch_on(origin_plane_record("XY Plane"));
  draw_lines({{0, 0}, {40, 0}});
  draw_arc({40, 0}, {60, 10}, {70, 30});
  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << status().toStdString();
  sketch_on(origin_plane_record("YZ Plane"));
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("circle"));
  click_at(0, 0);
  click_at(10, 0);
  ASSERT_EQ(sketch().circles.size(), 1u);
  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch()) << status().toStdString();
  ASSERT_NE(probe_of(window).document()->sketches.find("Sketch 2"), nullptr);

  window.on_sweep();
  FormFields& form = fields_of(probe_of(window).feature_panel());
  ASSERT_NE(form.combo_prof_sketch, nullptr);
  EXPECT_EQ(form.combo_prof_sketch->currentText(), QStringLiteral("Sketch 2"));
  EXPECT_EQ(form.combo_path_sketch->currentText(), QStringLiteral("Sketch 1"));
  QCoreApplication::processEvents();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sweep_form_proposal"));

  // Chosen the wrong way round, OK says why and makes nothing.
  form.combo_prof_sketch->setCurrentText(QStringLiteral("Sketch 1"));
  form.combo_path_sketch->setCurrentText(QStringLiteral("Sketch 2"));
  const std::size_t features = probe_of(window).document()->features.size();
  QTest::mouseClick(frame_of(probe_of(window).feature_panel()).btn_ok, Qt::LeftButton);
  EXPECT_EQ(probe_of(window).document()->features.size(), features);
  EXPECT_TRUE(status().contains(QStringLiteral(
      "The profile sketch 'Sketch 1' holds no closed profile: its lines and arcs leave an open path.")))
      << status().toStdString();
}

TEST_F(SketchBuildsWhatItShows, AClickThatMakesNothingSaysWhyInTheStatusLine) {
  sketch_on(origin_plane_record("XY Plane"));
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("circle"));
  click_at(30, 30);
  click_at(32, 31);  // snaps back onto the centre
  EXPECT_TRUE(sketch().circles.empty());
  EXPECT_TRUE(status().startsWith(QStringLiteral("No circle made: its edge click snapped too close to the first click")))
      << status().toStdString();

  // The dimension tool on a lone point, then empty space: no frame, a sentence.
  draw_lines({{-60, 0}, {-30, 0}});
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("dimension"));
  click_at(-30, 0);
  click_at(-40, 40);
  EXPECT_TRUE(probe_of(window).viewport()->dimension_entry()->isHidden());
  EXPECT_EQ(status(), QStringLiteral("A point has no size to dimension: pick a second entity to dimension the distance "
                                     "between them."));
}

}  // namespace
}  // namespace corvalen::ui
