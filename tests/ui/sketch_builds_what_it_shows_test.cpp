// The themed window at 1366 x 768: text clicked onto a plate's top face is built inside the box the
// canvas drew for it, and the 3-Point Arc tool's three clicks make one arc.
#include <gtest/gtest.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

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
#include "ui/viewport/viewport3d.h"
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

}  // namespace
}  // namespace corvalen::ui
