// The viewport's overlay, view cube and tutorial coach in the themed main window, as the screen shows
// them: the extrude pill clear of the coach, the coach's close cross and a disabled "← Previous", the
// plane picker's banner beside the cube in a narrow view, and a dimension line kept off the hint bar.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/features/primitive_features.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/screen_grab.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/viewport/overlay_painter.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::show_at;

std::vector<OverlayBadge> shown_badges(const Viewport3D& viewport) {
  std::vector<OverlayBadge> out;
  for (const OverlayItem& item : overlay_items(viewport.overlay_state()))
    if (const auto* badge = std::get_if<OverlayBadge>(&item)) out.push_back(*badge);
  return out;
}

// The region of the screen shot that a widget covers.
QRect on_shot(const QWidget& widget, const QWidget& window, qreal dpr) {
  const QRect r(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
}

// The brightest grey level among the pixels of the region.
int brightest(const QImage& image, const QRect& region) {
  int most = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) most = std::max(most, qGray(image.pixel(x, y)));
  return most;
}

// How many pixels of the region are within `tolerance` of the colour.
int count_near(const QImage& image, const QRectF& region, const QColor& colour, int tolerance) {
  int count = 0;
  const QRect r = region.toAlignedRect().intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
               std::abs(c.blue() - colour.blue()) <= tolerance;
    }
  return count;
}

TEST(OverlayInWindow, ExtrudePillClearOfTheCoachWhoseCrossAndDisabledButtonShow) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, {1366, 768}));
  window.on_start_tutorial("tut_extrude_and_cut");
  TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  coach.btn_auto_perform->click();
  window.on_extrude();  // the form opens beside the viewport with the arrow and its pill
  Viewport3D& vp = *probe_of(window).viewport();
  ASSERT_TRUE(vp.solid_preview().extrude_gizmo.visible);
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, "overlay_window_coach_and_extrude_pill_1366x768");
  const qreal dpr = shot.devicePixelRatio();

  const std::vector<OverlayBadge> shown = shown_badges(vp);
  ASSERT_EQ(shown.size(), 1u);
  const OverlayBadge& pill = shown.front();
  EXPECT_TRUE(pill.text.startsWith("Extrude: +")) << pill.text.toStdString();
  EXPECT_FALSE(pill.rect.intersects(QRectF(coach.geometry()))) << "the coach covers the pill";
  // The pill's white text shows on the screen, inside the viewport.
  const QRectF pill_on_shot(QPointF(vp.mapTo(&window, pill.rect.topLeft().toPoint())) * dpr, pill.rect.size() * dpr);
  EXPECT_GT(count_near(shot, pill_on_shot, QColor(255, 255, 255), 20), 30);

  // The close cross in the coach's grey, and "← Previous" on step 1 dimmer than "Next Step →".
  EXPECT_GT(count_near(shot, on_shot(*coach.btn_close, window, dpr), QColor(0x88, 0x99, 0xaa), 24), 6);
  EXPECT_FALSE(coach.btn_prev->isEnabled());
  EXPECT_LT(brightest(shot, on_shot(*coach.btn_prev, window, dpr)) + 60,
            brightest(shot, on_shot(*coach.btn_next, window, dpr)));
}

TEST(OverlayInWindow, PlanePickerBannerBesideTheCubeInANarrowView) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, {900, 700}));
  BoxParams box;
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box", box));
  window.on_start_interactive_sketch();  // the plane chooser opens beside the viewport
  Viewport3D& vp = *probe_of(window).viewport();
  ASSERT_EQ(selection_mode_name(vp.selection_mode()), "plane_picker");
  ASSERT_TRUE(QTest::qWaitFor([&] { return vp.width() < 500; }, 2000)) << vp.width();
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, "overlay_window_plane_picker_900x700");
  const std::vector<OverlayBadge> shown = shown_badges(vp);
  ASSERT_FALSE(shown.empty());
  EXPECT_FALSE(shown.front().rect.intersects(QRectF(vp.view_cube()->geometry())));
  EXPECT_TRUE(QRectF(vp.rect()).contains(shown.front().rect));
}

TEST(OverlayInWindow, DimensionLineKeptOffTheHintBar) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, {1366, 768}));
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(default_sketch_plane_record());
  Viewport3D& vp = *probe_of(window).viewport();
  ASSERT_TRUE(vp.in_sketch());
  probe_of(window).on_sketch_tool_changed(QStringLiteral("dimension"));
  vp.grabFramebuffer();
  // A horizontal line whose dimension line runs through the hint bar's height, its label above it.
  const std::vector<OverlayBadge> bars = shown_badges(vp);
  ASSERT_EQ(bars.size(), 2u);
  const QRectF hint = bars[1].rect;
  const UV left = vp.screen_to_plane_coords(hint.left() - 40, hint.center().y() + 40);
  const UV right = vp.screen_to_plane_coords(hint.right() + 40, hint.center().y() + 40);
  SketchManager& sketch = *vp.sketch_session().sketch_manager;
  const LinePtr line = sketch.add_line_segment(sketch.add_point(left.u, left.v), sketch.add_point(right.u, right.v));
  const UV above = vp.screen_to_plane_coords(hint.center().x(), hint.center().y() - 2);
  sketch.add_dimension(line, SketchEntity{}, line->length(), false, "line_l", above);
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, "overlay_window_dimension_under_hint_1366x768");
  const qreal dpr = shot.devicePixelRatio();
  const QRectF hint_on_shot(QPointF(vp.mapTo(&window, hint.topLeft().toPoint())) * dpr, hint.size() * dpr);
  // The driving dimension's cyan (0, 220, 255) nowhere inside the hint bar; its amber text there.
  EXPECT_EQ(count_near(shot, hint_on_shot.adjusted(2, 2, -2, -2), QColor(0, 220, 255), 40), 0);
  EXPECT_GT(count_near(shot, hint_on_shot, QColor(255, 180, 50), 30), 20);
}

TEST(OverlayInWindow, DimensionHintBesideTheCubeInANarrowSketch) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, {900, 700}));
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(default_sketch_plane_record());
  probe_of(window).on_sketch_tool_changed(QStringLiteral("dimension"));
  Viewport3D& vp = *probe_of(window).viewport();
  ASSERT_TRUE(vp.in_sketch());
  ASSERT_TRUE(QTest::qWaitFor([&] { return vp.width() < 720; }, 2000)) << vp.width();
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, "overlay_window_sketch_dimension_hint_900x700");
  const std::vector<OverlayBadge> shown = shown_badges(vp);
  ASSERT_EQ(shown.size(), 2u);  // the banner and the hint
  for (const OverlayBadge& badge : shown) {
    EXPECT_FALSE(badge.rect.intersects(QRectF(vp.view_cube()->geometry()))) << badge.text.toStdString();
    EXPECT_TRUE(QRectF(vp.rect()).contains(badge.rect)) << badge.text.toStdString();
  }
  EXPECT_FALSE(shown[0].rect.intersects(shown[1].rect));
}

// The hole placed by clicking the top face, the pointer still on it: the body keeps its plain look and
// the preview's red mouth shows on the screen.
TEST(OverlayInWindow, HolePlacedByClickingAFaceStaysInSight) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, {1366, 768}));
  test::add_box(*probe_of(window).document(), "Box 1", 40.0);
  window.on_hole();
  Viewport3D& vp = *probe_of(window).viewport();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !probe_of(window).feature_panel()->isHidden() && vp.width() < 1100; }, 2000));
  vp.zoom_to_fit();
  vp.grabFramebuffer();
  const auto at = world_to_screen(vp.pick_frame(), {5.0, 5.0, 40.0});
  ASSERT_TRUE(at);
  const QPoint click((*at)[0], (*at)[1]);
  QTest::mouseMove(&vp, click);
  QTest::mouseClick(&vp, Qt::LeftButton, {}, click);
  ASSERT_FALSE(vp.picks().selected_body.empty());
  ASSERT_FALSE(vp.solid_preview().hole_preview_params.is_null());
  EXPECT_TRUE(vp.body_view().selected_body.empty());
  EXPECT_EQ(vp.body_view().selected_face, nullptr);
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, "overlay_window_hole_placed_by_click_1366x768");
  const qreal dpr = shot.devicePixelRatio();
  const QRectF around(QPointF(vp.mapTo(&window, click - QPoint(40, 30))) * dpr, QSizeF(80, 60) * dpr);
  EXPECT_GT(count_near(shot, around, QColor(255, 90, 90), 40), 40);  // the red mouth
}

}  // namespace
}  // namespace corvalen::ui
