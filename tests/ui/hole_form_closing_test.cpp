// The hole preview lives as long as the hole form: gone from the viewport however the form closes,
// after an edit as after a new hole.
#include <gtest/gtest.h>

#include <functional>

#include <QDoubleSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include "core/features/hole_feature.h"
#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/picking.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

const gp_XYZ HOLE_MOUTH(0.0, 0.0, 40.0);  // the middle of the block's top

// A 40 mm block with a 6 mm hole in the middle of its top.
void add_drilled_block(Document& document) {
  // The box goes in before the hole, which makes the hole features[1], the index both edit_hole
  // and the second test read.
  test::add_box(document, "Box 1", 40.0);
  HoleParams hole;
  hole.diameter = 6.0;
  hole.depth = 10.0;
  hole.face_origin = HOLE_MOUTH;
  hole.face_normal = gp_XYZ(0.0, 0.0, 1.0);
  document.add_feature(std::make_unique<HoleFeature>("Hole 1", hole));
}

void edit_hole(MainWindow& window) {
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[1]->feature_id));
}

bool previews_hole(const MainWindow& window) { return !probe_of(window).viewport()->solid_preview().hole_preview_params.is_null(); }

// Each case runs in its own window, since a form or preview left over from one way of closing
// would hide a failure in the next. The cases mix edits of the stored hole with new holes, because
// the preview must end for both.
TEST(HoleFormClosing, EveryWayOfClosingTheFormEndsThePreview) {
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> open;
    std::function<void(MainWindow&)> close;
  };
  const auto ok = [](MainWindow& w) { test::click_ok(*probe_of(w).feature_panel()); };
  const auto new_hole = [](MainWindow& w) { w.on_hole(); };
  const std::vector<Case> cases{
      {"OK on an edit", edit_hole, ok},
      {"OK on a new hole", new_hole, ok},
      {"Cancel on an edit", edit_hole, [](MainWindow& w) { QTest::mouseClick(frame_of(probe_of(w).feature_panel()).btn_cancel, Qt::LeftButton); }},
      {"the close button", edit_hole, [](MainWindow& w) { QTest::mouseClick(frame_of(probe_of(w).feature_panel()).btn_close, Qt::LeftButton); }},
      {"Escape", new_hole, [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"a sketch started", edit_hole, [](MainWindow& w) { w.on_start_interactive_sketch(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the window, so it is destroyed after it and is still in place while the
    // window closes.
    test::ScriptedDialogs dialogs;
    MainWindow window(nullptr, false);
    add_drilled_block(*probe_of(window).document());
    c.open(window);
    // Stops the case here if another form is open: the diameter box used next belongs to the hole
    // form.
    ASSERT_EQ(probe_of(window).feature_panel()->current_tool(), Tool::hole);
    // 8 mm differs from the stored 6 mm and from the 10 mm a new hole starts with, so setValue
    // signals a change in either case. Setting an equal value would emit nothing.
    fields_of(probe_of(window).feature_panel()).spin_diameter->setValue(8.0);
    // Without a preview at this point the final check would pass with nothing to remove.
    ASSERT_TRUE(previews_hole(window));
    c.close(window);
    // Either outcome counts as closed: the panel is hidden, or it stays visible but shows the form
    // of another tool.
    EXPECT_TRUE(probe_of(window).feature_panel()->isHidden() || probe_of(window).feature_panel()->current_tool() != Tool::hole);
    EXPECT_FALSE(previews_hole(window));
  }
}

// Pixels of the preview's red mouth within 60 px of where the hole opens on the screen.
int red_preview_pixels(Viewport3D& viewport) {
  const QImage frame = viewport.grabFramebuffer();
  const auto mouth = world_to_screen(viewport.pick_frame(), {HOLE_MOUTH.X(), HOLE_MOUTH.Y(), HOLE_MOUTH.Z()});
  // A function that returns a value can't use ASSERT, so the failure is recorded here. The 0
  // returned below would otherwise satisfy the checks that expect no red pixels.
  EXPECT_TRUE(mouth);
  if (!mouth) return 0;
  // The projected point is in logical pixels and the grabbed image in device pixels. At a ratio of
  // 2, a mouth at (300, 200) is looked for at (600, 400); the 60 px reach itself isn't scaled.
  const double ratio = frame.devicePixelRatio();
  const QPoint centre(int((*mouth)[0] * ratio), int((*mouth)[1] * ratio));
  int count = 0;
  for (int y = centre.y() - 60; y <= centre.y() + 60; ++y)
    for (int x = centre.x() - 60; x <= centre.x() + 60; ++x) {
      // Near an edge the square can reach past the image, where pixelColor has no valid pixel to
      // read.
      if (!frame.rect().contains(x, y)) continue;
      const QColor c = frame.pixelColor(x, y);
      // The comparison adds 1 or 0. A red such as (230, 60, 60) counts, while white (255, 255,
      // 255) fails on green and blue.
      count += c.red() > 200 && c.green() < 150 && c.blue() < 150;
    }
  return count;
}

TEST(HoleFormClosing, AnEditedHolesPreviewLeavesTheViewportOnOkAndStaysAwayAfterSave) {
  test::ScriptedDialogs dialogs;
  QTemporaryDir folder;
  MainWindow window(nullptr, false);
  add_drilled_block(*probe_of(window).document());
  ASSERT_TRUE(test::show_at(window, QSize(1366, 768)));
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[1]->feature_id));
  fields_of(probe_of(window).feature_panel()).spin_diameter->setValue(12.0);
  QTRY_VERIFY_WITH_TIMEOUT(probe_of(window).splitter()->sizes()[2] >= 260, 2000);  // the splitter lays the pane out later
  const int while_open = red_preview_pixels(*probe_of(window).viewport());
  // Shows that the counter does find the preview, which gives the later expectations of 0 their
  // meaning.
  EXPECT_GT(while_open, 50);
  test::save_artifact(window.grab().toImage(), QStringLiteral("hole_edit_preview_open"));

  test::click_ok(*probe_of(window).feature_panel());
  EXPECT_DOUBLE_EQ(probe_of(window).document()->features[1]->parameters["diameter"].get<double>(), 12.0);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  QTRY_COMPARE_WITH_TIMEOUT(probe_of(window).splitter()->sizes()[2], 0, 2000);
  // The mouth is projected afresh in each call, so the count follows the hole even though the
  // viewport's size changes when the pane folds away.
  EXPECT_EQ(red_preview_pixels(*probe_of(window).viewport()), 0);
  test::save_artifact(window.grab().toImage(), QStringLiteral("hole_edit_preview_gone"));

  // The file name has to be queued before on_save_design asks for it.
  dialogs.answer_file(folder.filePath(QStringLiteral("drilled.cvln")));
  ASSERT_TRUE(window.on_save_design());
  EXPECT_EQ(red_preview_pixels(*probe_of(window).viewport()), 0);
}

}  // namespace
}  // namespace corvalen::ui
