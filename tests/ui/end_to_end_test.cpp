// The whole program as a user meets it: the real start-up, a sample opened from the welcome hub, one
// feature edited through its form from the timeline, a STEP export, a save and a reopen, with a
// screenshot of every step kept under the build folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/design_report.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/main_window.h"
#include "ui/shell/startup.h"
#include "ui/shell/welcome_hub.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Finds an entry by the exact text of its menu and of itself, skipping bar entries without a menu.
// The result is null when nothing matches.
QAction* menu_action(const MainWindow& window, const QString& menu_title, const QString& text) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text() != menu_title || !menu->menu()) continue;
    for (QAction* action : menu->menu()->actions())
      if (action->text() == text) return action;
  }
  return nullptr;
}

// Searches all levels below the parent. Hidden buttons are passed over, so a button with the same
// text on a page that is not showing is not picked.
QPushButton* button_with_text(const QWidget& parent, const QString& text) {
  for (QPushButton* button : parent.findChildren<QPushButton*>())
    if (button->text() == text && button->isVisible()) return button;
  return nullptr;
}

// Adds up the bodies, so the result does not depend on how many there are or in which order they
// are listed.
double body_volume(const Value& report) {
  double total = 0.0;
  for (const Value& body : report["bodies"]) total += body["volume"].get<double>();
  return total;
}

// One user's path; every step is checked before the next, and the loop ends with the failures seen.
void walk_through(MainWindow& window, test::ScriptedDialogs& dialogs, const QDir& folder) {
  const auto shot = [&](const char* name) {
    QCoreApplication::processEvents();  // pending layouts and paints, so the picture shows what the user sees
    test::save_artifact(window.grab().toImage(), QString::fromLatin1(name));
  };
  shot("end_to_end_1_started");
  ASSERT_TRUE(probe_of(window).welcome_hub()->isVisible());

  QPushButton* open_sample = button_with_text(*probe_of(window).welcome_hub(), QStringLiteral("Open Sample ▸"));
  ASSERT_NE(open_sample, nullptr);
  QTest::mouseClick(open_sample, Qt::LeftButton);
  ASSERT_FALSE(probe_of(window).welcome_hub()->isVisible());
  ASSERT_EQ(probe_of(window).document()->features.size(), 5u);
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — Veltraven Smart Sensor Enclosure [Sample Project]"));
  // Kept from before the edit, to show later that the taller extrude really rebuilt the solid and
  // did not just store a new number.
  const double sample_volume = body_volume(design_report(*probe_of(window).document()));
  shot("end_to_end_2_sample");

  // The extrude, opened from its timeline tile, made 2 mm taller through its form.
  ASSERT_EQ(probe_of(window).timeline()->node_widgets.size(), 5);
  // Tiles follow the order of the document's features, so tile 1 stands for the same feature as
  // features[1] below.
  TimelineNodeWidget* extrude_tile = probe_of(window).timeline()->node_widgets[1];
  QTest::mouseDClick(extrude_tile, Qt::LeftButton);
  ASSERT_FALSE(probe_of(window).feature_panel()->isHidden());
  ASSERT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("extrude"));
  shot("end_to_end_3_extrude_form");
  // The form's fields belong to the tool now open, so they are fetched only after the tile has
  // opened it.
  QDoubleSpinBox* distance = fields_of(probe_of(window).feature_panel()).spin_dist;
  ASSERT_NE(distance, nullptr);
  distance->setValue(30.0);
  QTest::mouseClick(frame_of(probe_of(window).feature_panel()).btn_ok, Qt::LeftButton);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_DOUBLE_EQ(probe_of(window).document()->features[1]->parameters["distance"].get<double>(), 30.0);
  const Value edited = design_report(*probe_of(window).document());
  EXPECT_GT(body_volume(edited), sample_volume);
  // The leading star marks unsaved changes; saving below removes it and puts the file name in the
  // title.
  EXPECT_EQ(test::shown_title(window), QStringLiteral("*Corvalen — Veltraven Smart Sensor Enclosure [Sample Project]"));
  shot("end_to_end_4_edited");

  const QString step_path = folder.filePath(QStringLiteral("enclosure.step"));
  // The answer must be waiting before the action is triggered, because the file dialog is asked
  // for during the trigger call.
  dialogs.answer_file(step_path);
  menu_action(window, QStringLiteral("File"), QStringLiteral("Export STEP..."))->trigger();
  // A missing file has size 0, so this also fails when nothing was written.
  EXPECT_GT(QFileInfo(step_path).size(), 1000);
  EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Export Complete"));

  const QString design_path = folder.filePath(QStringLiteral("enclosure.cvln"));
  dialogs.answer_file(design_path);
  menu_action(window, QStringLiteral("File"), QStringLiteral("Save Design"))->trigger();
  ASSERT_TRUE(QFileInfo::exists(design_path));
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — enclosure.cvln"));
  shot("end_to_end_5_saved");

  menu_action(window, QStringLiteral("File"), QStringLiteral("New Design"))->trigger();
  // The document has to be empty first, or the comparison after reopening could pass on what was
  // still in memory.
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_EQ(test::shown_title(window), WINDOW_TITLE);
  dialogs.answer_file(design_path);
  menu_action(window, QStringLiteral("File"), QStringLiteral("Open Design..."))->trigger();
  // The whole report is compared, so any feature or body that does not survive the save and reopen
  // shows up, not just a changed volume.
  EXPECT_EQ(design_report(*probe_of(window).document()), edited);
  EXPECT_EQ(probe_of(window).timeline()->node_widgets.size(), 5);
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("✔ Opened design: enclosure.cvln"));
  shot("end_to_end_6_reopened");
}

TEST(EndToEnd, SampleFromTheHubEditedExportedSavedAndReopened) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("samples")));
  // Must be set before the program starts, so that its samples folder is the one inside the
  // temporary directory and not one belonging to the user.
  qputenv("CORVALEN_SAMPLES_DIR", folder.filePath(QStringLiteral("samples")).toLocal8Bit());
  test::ScriptedDialogs dialogs;

  // Shows that the hook really ran; an exit code of 0 alone would not prove that any step was
  // checked.
  bool walked = false;
  GuiHooks hooks;
  hooks.on_window_shown = [&](MainWindow& window) {
    // A failed ASSERT returns from walk_through only, so the two lines after it still run. If the
    // steps stood directly in this hook, a failure would skip the exit and leave the event loop
    // running.
    walk_through(window, dialogs, QDir(folder.path()));
    walked = true;
    QCoreApplication::exit(0);
  };
  EXPECT_EQ(run_gui(hooks), 0);
  EXPECT_TRUE(walked);
  // The environment is shared by the whole process, and the folder is deleted when the test ends,
  // so a later test must not find this path.
  qunsetenv("CORVALEN_SAMPLES_DIR");
}

}  // namespace
}  // namespace corvalen::ui
