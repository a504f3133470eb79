/*
 * Builds a main window, drives it through menu actions, key clicks and direct calls, then reads
 * back the status bar, the document's timeline index and the viewport's sketch state. Menus and
 * entries are looked up by exact text, and probe_of opens the window's inner parts, such as its
 * document and viewport. Undo is tested at two levels: outside a sketch it moves the timeline
 * marker, inside one it acts on the sketch. Key clicks need a window that is shown and active, so
 * the shortcut test waits for that before it sends any.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/sketch_feature.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "support/viewport_probe.h"
#include "ui/shell/main_window.h"
#include "ui/shell/splash_screen.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Separators become "-", so comparing one list checks the grouping of a menu as well as its
// entries and their order. The texts are raw action texts, with "&&" left doubled.
QStringList action_texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// Returns null when no title matches. The callers hand the result straight to action_texts or
// action_named, which dereference it, so the title must be one the menu bar has.
QMenu* menu_named(const MainWindow& window, const QString& title) {
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == title) return action->menu();
  return nullptr;
}

// Looks only at the menu's own entries, not inside submenus, and the first match wins. The menu
// must not be null.
QAction* action_named(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

// Qt delivers a window's shortcuts only while that window is active, so showing it is not enough.
// Returns false when activation does not arrive before Qt's default timeout.
bool show_active(MainWindow& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

QString status(const MainWindow& window) { return window.statusBar()->currentMessage(); }

// Three features: a plate sketch with a hole, its extrusion and a fillet of the vertical edges.
void add_plate_with_hole(Document& document) {
  SketchParams sketch;
  sketch.plane_name = "XY Plane";
  // Both shapes share the centre (0, 0), and the circle is marked as subtracted. A radius of 8 in
  // a 60 by 40 plate leaves 12 of material above and below the hole (20 - 8) and 22 on either side
  // (30 - 8).
  sketch.entities = Value::array(
      {Value{{"type", "rectangle"}, {"width", 60.0}, {"height", 40.0}, {"center_x", 0.0}, {"center_y", 0.0}},
       Value{{"type", "circle"}, {"radius", 8.0}, {"center_x", 0.0}, {"center_y", 0.0}, {"subtract", true}}});
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1", sketch), false);
  ExtrudeParams extrude;
  // The extrusion finds its sketch by name, so this text must match the name the sketch was added
  // under.
  extrude.sketch_name = "Sketch 1";
  extrude.distance = 25.0;
  extrude.operation = "New Body";
  document.add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrude), false);
  document.add_feature(std::make_unique<FilletFeature>("Fillet 1", FilletParams{std::nullopt, 4.0, "vertical", {}}));
}

TEST(MainWindowLayout, TitleSizeStatusAndMenus) {
  // With false as the second argument the window starts in the ready state; left at its default,
  // the window opens with the welcome greeting instead.
  MainWindow window(nullptr, false);
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — Parametric 3D CAD (Ubuntu Native)"));
  EXPECT_EQ(window.size(), QSize(1300, 840));
  EXPECT_EQ(status(window), READY_STATUS);
  EXPECT_EQ(probe_of(window).document()->name, "Untitled");

  QStringList menus;
  for (const QAction* action : window.menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Help"}));
  EXPECT_EQ(action_texts(menu_named(window, "File")),
            (QStringList{"New Design", "Open Design...", "Save Design", "Save Design As...", "Import CAD / Design...",
                         "Open Sample Project", "-", "Export STEP...", "Export STL (3D Print)...", "-", "Exit"}));
  // An entry that opens a submenu is an ordinary action, and its menu() is that submenu.
  const QMenu* samples = action_named(menu_named(window, "File"), "Open Sample Project")->menu();
  // "&&" is how a menu shows one "&" rather than underlining the next letter.
  EXPECT_EQ(action_texts(samples), (QStringList{"Veltraven Smart Sensor Enclosure (Smart Home Hardware)",
                                                "CNC Flange Bearing Mount (Mechanical Engineering)",
                                                "M12 Threaded Hex Standoff Block (Threads && Fasteners)",
                                                "Sculpted Transition Nozzle (Loft && Workplanes)",
                                                "Multi-Axis Milled Pocket Block (Subtractive Machining)"}));
}

// When two enabled actions in a window share a key sequence, Qt treats the key as ambiguous and
// triggers neither. findChildren searches the whole object tree, so actions owned by nested panels
// and submenus are compared too. An action with several shortcuts adds each of them to the list.
TEST(MainWindowLayout, EveryKeySequenceIsRegisteredOnce) {
  MainWindow window(nullptr, false);
  QStringList seen;
  for (const QAction* action : window.findChildren<QAction*>())
    for (const QKeySequence& keys : action->shortcuts()) {
      EXPECT_FALSE(seen.contains(keys.toString())) << keys.toString().toStdString();
      seen << keys.toString();
    }
  const QAction* redo = action_named(menu_named(window, "Edit"), "Redo");
  EXPECT_TRUE(redo->shortcuts().contains(QKeySequence("Ctrl+Y")));
  EXPECT_TRUE(redo->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
}

TEST(MainWindowUndo, ShortcutsMoveTheMarkerAndSayWhere) {
  // Declared before the window so that it is destroyed after it and still stands in for dialogs
  // while the window closes.
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_plate_with_hole(*probe_of(window).document());
  probe_of(window).viewport()->zoom_to_fit();
  ASSERT_TRUE(show_active(window));
  // One step per feature: sketch, extrusion and fillet put the marker at 3, the end of the
  // history. The steps below count from here.
  ASSERT_EQ(probe_of(window).document()->timeline_index, 3);
  test::save_artifact(window.grab().toImage(), QStringLiteral("main_window_demo"));

  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(probe_of(window).document()->timeline_index, 2);
  EXPECT_EQ(status(window), QStringLiteral("Timeline rolled back to feature 2."));
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(probe_of(window).document()->timeline_index, 3);
  EXPECT_EQ(status(window), QStringLiteral("Timeline rolled forward to feature 3."));
  // Undo takes the marker from 3 to 2 and Ctrl+Y brings it back to 3. The further Ctrl+Y has
  // nothing left to redo, so the index must stop at the feature count, while the status still
  // names feature 3.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(probe_of(window).document()->timeline_index, 3);
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(probe_of(window).document()->timeline_index, 3);
  EXPECT_EQ(status(window), QStringLiteral("Timeline rolled forward to feature 3."));
}

// An empty document has its marker at 0 already. Undo must not take it to -1, yet it still reports
// where the marker stands.
TEST(MainWindowUndo, UndoAtTheStartStaysAtZero) {
  MainWindow window(nullptr, false);
  window.on_undo();
  EXPECT_EQ(probe_of(window).document()->timeline_index, 0);
  EXPECT_EQ(status(window), QStringLiteral("Timeline rolled back to feature 0."));
}

TEST(MainWindowErrors, FailedOperationsShowStatusAndABoxUnlessOffscreen) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // The title and text reach the status bar joined as "title: text" behind a warning sign, while
  // the box gets them as separate fields.
  probe_of(window).show_operation_error(QStringLiteral("Sketch Error"), QStringLiteral("Nothing to trim."));
  EXPECT_EQ(status(window), QStringLiteral("⚠ Sketch Error: Nothing to trim."));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Sketch Error"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Nothing to trim."));

  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  // The window already exists, so this change matters only because the variable is read again when
  // an error is shown. The message count staying at 1 proves that no second box opened, while the
  // status line still changes.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  probe_of(window).show_operation_error(QStringLiteral("Fillet Failed"), QStringLiteral("Too large."));
  qputenv("QT_QPA_PLATFORM", platform);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(status(window), QStringLiteral("⚠ Fillet Failed: Too large."));
}

// topLevelWidgets also returns hidden windows. A count of one after the second use therefore means
// the earlier splash is gone, not just out of sight.
std::vector<CorvalenSplashScreen*> splash_windows() {
  std::vector<CorvalenSplashScreen*> splashes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* splash = qobject_cast<CorvalenSplashScreen*>(widget)) splashes.push_back(splash);
  return splashes;
}

TEST(MainWindowAbout, EachUseReplacesTheSplashByANewOneAtFullProgress) {
  MainWindow window(nullptr, false);
  QAction* about = action_named(menu_named(window, "Help"), "About Corvalen / Splash Screen...");
  ASSERT_NE(about, nullptr);
  about->trigger();
  ASSERT_EQ(splash_windows().size(), 1u);
  // Kept only to compare addresses. The next trigger destroys this splash, so the pointer must not
  // be dereferenced after it.
  const CorvalenSplashScreen* first = splash_windows()[0];
  about->trigger();
  const auto splashes = splash_windows();
  ASSERT_EQ(splashes.size(), 1u);
  EXPECT_NE(splashes[0], first);
  EXPECT_TRUE(splashes[0]->isVisible());
  EXPECT_DOUBLE_EQ(splashes[0]->progress(), 1.0);
  EXPECT_EQ(splashes[0]->status(), QStringLiteral("Corvalen Pro Studio • Powered by Veltraven Engineering"));
}

TEST(MainWindowSketch, CoordinatesAndUndoFollowTheOpenSketch) {
  MainWindow window(nullptr, false);
  probe_of(window).on_viewport_coords_changed(1.0, 2.0);
  EXPECT_EQ(status(window), READY_STATUS);  // outside a sketch nothing happens

  probe_of(window).viewport()->enter_sketch_mode(default_sketch_plane_record());
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  // The tool is set directly on the sketch manager; the status line names it in capitals, here as
  // [LINE].
  probe_of(window).viewport()->sketch_session().sketch_manager->active_tool = SketchTool::line;
  probe_of(window).on_viewport_coords_changed(12.5, -3.0);
  const QString coords = QStringLiteral(
      "SKETCH [XY Plane] • [LINE]  |  X: +12.5 mm   Y: -3.0 mm  |  Click to draw, Esc/Ctrl+Z to undo, "
      "'✔ Finish Sketch' to commit");
  // At one decimal -0.04 rounds to negative zero, which plain formatting would print with a minus
  // sign. Both inputs must come out as "+0.0".
  probe_of(window).on_viewport_coords_changed(-0.0, -0.04);  // zero reads "+0.0", never "-0.0"
  EXPECT_TRUE(status(window).contains(QStringLiteral("X: +0.0 mm   Y: +0.0 mm"))) << status(window).toStdString();
  probe_of(window).on_viewport_coords_changed(12.5, -3.0);
  EXPECT_EQ(status(window), coords);
  // The empty document's index is 0 whatever happens, so the unchanged status is the real proof: a
  // timeline undo would have replaced it with "Timeline rolled back to feature 0."
  window.on_undo();  // nothing to undo: the line stays
  EXPECT_EQ(status(window), coords);
  probe_of(window).on_dimension_edit(probe_of(window).viewport()->sketch_session().sketch_manager->add_point(0, 0));  // the first pick
  EXPECT_EQ(status(window), QStringLiteral("DIMENSION: Click a second entity for the distance between them, or "
                                           "click again to size this one."));
  EXPECT_EQ(probe_of(window).document()->timeline_index, 0);
}

// An undone line must not stay hovered: the viewport would hold an entity the sketch no longer has.
TEST(MainWindowSketch, UndoAndRedoDropTheViewportsSketchHandles) {
  MainWindow window(nullptr, false);
  probe_of(window).viewport()->enter_sketch_mode(default_sketch_plane_record());
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  // The state is saved before the line is added, so undo returns to a sketch without lines and
  // redo brings the line back.
  sketch.push_undo_state();
  LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(20, 0));
  for (const bool undo : {true, false}) {
    // The viewport's own accessor is used for reading below; the probe gives the write access
    // needed to plant a hovered line.
    ViewportProbe::sketch_session(*probe_of(window).viewport()).hovered_sketch_entity = SketchEntity(line);
    undo ? window.on_undo() : window.on_redo();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(probe_of(window).viewport()->sketch_session().hovered_sketch_entity))
        << undo;
    // After undo the sketch has no lines, so the old handle is kept and planted again, which makes
    // redo start with a hovered line the sketch no longer holds. After redo the handle is taken
    // from the restored sketch.
    line = sketch.lines.empty() ? line : sketch.lines.front();
  }
  EXPECT_EQ(sketch.lines.size(), 1u);
}

}  // namespace
}  // namespace corvalen::ui
