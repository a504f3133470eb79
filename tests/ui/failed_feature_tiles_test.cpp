// Features that an edit breaks: the status line names the first, and every failed tile tells its own error
// wherever the pointer rests on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/main_window.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

QWidget* shown_tip() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
  return nullptr;
}

// The tip Qt shows for a pointer resting at the middle of `widget`; empty when none shows.
QString hover_tip(QWidget& widget) {
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
  const QPoint at = widget.rect().center();
  QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A 40 mm block with an 8 mm fillet on every edge and a hole 10 mm deep into its top; both fail once the
// block is 10 mm: the fillet no longer fits, and the hole then starts 30 mm above it.
void add_block_fillet_and_hole(Document& document) {
  test::add_box(document, "Box 1", 40.0);
  FilletParams fillet;
  fillet.radius = 8.0;
  document.add_feature(std::make_unique<FilletFeature>("Fillet 1", fillet));
  HoleParams hole;
  hole.diameter = 6.0;
  hole.depth = 10.0;
  hole.face_origin = gp_XYZ(0.0, 0.0, 40.0);
  hole.face_normal = gp_XYZ(0.0, 0.0, 1.0);
  document.add_feature(std::make_unique<HoleFeature>("M6 Mount Hole 1", hole));
}

// Opens the block's form, types the size into its three boxes and presses OK.
void resize_block(MainWindow& window, double size) {
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  for (QDoubleSpinBox* box : {fields_of(probe_of(window).feature_panel()).spin_l.data(), fields_of(probe_of(window).feature_panel()).spin_w.data(),
                              fields_of(probe_of(window).feature_panel()).spin_h.data()})
    box->setValue(size);
  test::click_ok(*probe_of(window).feature_panel());
}

TEST(FailedFeatureTiles, EveryTileThatAnEditBreaksShowsItsNameAndErrorWhereverThePointerRests) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_block_fillet_and_hole(*probe_of(window).document());
  for (const auto& feature : probe_of(window).document()->features) ASSERT_TRUE(feature->error_message.empty()) << feature->name;
  ASSERT_TRUE(test::show_at(window, QSize(1366, 768)));

  resize_block(window, 10.0);

  const QString fillet_error = QString::fromStdString(probe_of(window).document()->features[1]->error_message);
  ASSERT_FALSE(fillet_error.isEmpty());
  EXPECT_EQ(probe_of(window).document()->features[2]->error_message, "Hole does not intersect the body.");
  EXPECT_EQ(test::status_of(window),
            QStringLiteral("⚠ Fillet 1 failed: %1 (1 more feature failed too)").arg(fillet_error));

  QTRY_COMPARE(probe_of(window).timeline()->node_widgets.size(), 3);
  const struct {
    int tile;
    QString tip;
  } failed[] = {{1, QStringLiteral("Fillet 1 failed: ") + fillet_error},
                {2, QStringLiteral("M6 Mount Hole 1 failed: Hole does not intersect the body.")}};
  for (const auto& f : failed) {
    TimelineNodeWidget& tile = *probe_of(window).timeline()->node_widgets[f.tile];
    SCOPED_TRACE(tile.feature_name.toStdString());
    ASSERT_TRUE(tile.shows_failure());
    for (const char* part : {"TileIcon", "TileName"}) {
      auto* label = tile.findChild<QLabel*>(QString::fromLatin1(part));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(hover_tip(*label).toStdString(), f.tip.toStdString()) << part;
      const QWidget* tip = shown_tip();
      ASSERT_NE(tip, nullptr);
      EXPECT_TRUE(tip->screen()->availableGeometry().contains(tip->frameGeometry())) << "the whole tip is on the screen";
    }
  }
  // The tip with the pointer on the fillet's name, as the user reads it.
  hover_tip(*probe_of(window).timeline()->node_widgets[1]->findChild<QLabel*>(QStringLiteral("TileName")));
  ASSERT_NE(shown_tip(), nullptr);
  test::save_artifact(shown_tip()->grab().toImage(), QStringLiteral("failed_tile_tip_on_its_name"));
  // The block stands; its tile has no tip, and the cut name of the hole keeps its tip once the hole is mended.
  EXPECT_EQ(hover_tip(*probe_of(window).timeline()->node_widgets[0]).toStdString(), "");

  resize_block(window, 40.0);
  TimelineNodeWidget& hole_tile = *probe_of(window).timeline()->node_widgets[2];
  ASSERT_FALSE(hole_tile.shows_failure());
  auto* hole_name = hole_tile.findChild<QLabel*>(QStringLiteral("TileName"));
  ASSERT_NE(hole_name, nullptr);
  ASSERT_NE(hole_name->text(), hole_tile.feature_name) << "the name is cut on its tile";
  EXPECT_TRUE(hover_tip(hole_tile).isEmpty());
  EXPECT_EQ(hover_tip(*hole_name).toStdString(), "M6 Mount Hole 1");
}

}  // namespace
}  // namespace corvalen::ui
