// An open sketch with drawing in it is an unsaved change: the title's mark, the one question before
// the design is closed or replaced (Save finishes the sketch first), and Cancel Sketch asking.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/export.h"
#include "core/project_file.h"
#include "core/records.h"
#include "closing_actions.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/screen_placement.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::ClosingAction;
using test::closes_window;
using test::closing_action_name;
using test::feature_names;
using test::perform_closing_action;
using test::shown_title;

// The records a design file stores for its sketch "Sketch 1"; null when it has none.
Value stored_sketch(const QString& path) {
  // Reads into a separate document, so the result shows what is on disk and not what the window
  // holds. A file that fails to load also gives null, the same as a file without the sketch.
  Document read;
  if (!load_project(path.toStdString(), read).ok) return Value();
  for (const auto& feature : read.features)
    if (feature->name == "Sketch 1") return feature->parameters["entities"];
  return Value();
}

// Counts by title, so boxes of another kind do not hide a missing or repeated question; each match
// adds 1.
int unsaved_questions(const test::ScriptedDialogs& dialogs) {
  int count = 0;
  for (const MessageRequest& request : dialogs.messages) count += request.title == QStringLiteral("Unsaved Changes");
  return count;
}

// What the corners (-20, -10) and (20, 10) must be stored as: width 20 - (-20) = 40, height 10 -
// (-10) = 20, centre at the origin.
const Value drawn_rectangle{{"type", "rectangle"}, {"width", 40.0}, {"height", 20.0}, {"center_x", 0.0}, {"center_y", 0.0}};
const Value drawn_circle{{"type", "circle"}, {"radius", 5.0}, {"center_x", 50.0}, {"center_y", 0.0}};

// A new sketch has no feature in the document until it is finished; a reopened one already has a
// stored feature that the edit would replace.
enum class SketchKind { new_sketch, reopened_sketch };

// Every path that closes or replaces the design, with a new sketch being drawn or a reopened one
// changed, and other changes pending: one question naming the sketch; Save finishes the sketch and
// writes it, Discard drops it, Cancel keeps the sketch open as it was.
class OpenSketchOnClosing
    : public ::testing::TestWithParam<std::tuple<ClosingAction, SketchKind, QMessageBox::StandardButton>> {
 protected:
  ClosingAction path() const { return std::get<0>(GetParam()); }
  SketchKind kind() const { return std::get<1>(GetParam()); }
  QMessageBox::StandardButton answer() const { return std::get<2>(GetParam()); }
  // Separates the paths that end with the window gone from those that leave it open on another
  // design; the two need different checks at the end.
  bool closes() const { return closes_window(path()); }

  // The order of the members matters. Both paths are built from the folder, so it has to come
  // first, and since members are destroyed in reverse, the window goes before the dialogs and the
  // folder.
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  const QString other = folder.filePath(QStringLiteral("other.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

// Eight paths, two kinds of sketch and three answers give 48 runs. Each saves a design, opens a
// sketch without drawing, draws in it, adds a change outside it, takes the path, and then compares
// the boxes shown, the file on disk and the state of the window.
TEST_P(OpenSketchOnClosing, AsksOnceAndSaveStoresTheSketch) {
  // Closing is judged by visibility further down, which means something only if the window was on
  // screen before.
  if (closes()) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // A second design on disk gives the open and import paths a real file to load.
  Document other_design("Other");
  test::add_box(other_design, "Other Box");
  ASSERT_TRUE(save_project(other_design, other.toStdString()).ok);

  test::add_box(*probe_of(window).document(), "Box 1");
  Value stored_before;  // what part.cvln holds for Sketch 1 before the action
  if (kind() == SketchKind::reopened_sketch) {
    test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
    dialogs.answer_file(part);
    // Saving here settles the changes made so far, so the check below can show that merely opening
    // a sketch adds none.
    ASSERT_TRUE(window.on_save_as_design());
    stored_before = stored_sketch(part);
    // Index 1 is "Sketch 1", because "Box 1" was added before it.
    window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[1]->feature_id));
  } else {
    dialogs.answer_file(part);
    ASSERT_TRUE(window.on_save_as_design());
    // Starting a sketch only asks for a plane; the sketch opens once a plane is chosen.
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  }
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_FALSE(probe_of(window).has_unsaved_changes()) << "a sketch opened and not drawn in is no change";
  // Kept as a reference so that the Cancel branch can tell whether the session still holds this
  // very manager. After Save or Discard the sketch may be closed, so it is not read there.
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  if (kind() == SketchKind::reopened_sketch) {
    sketch.add_circle(sketch.add_point(50, 0), 5);
  } else {
    sketch.add_rectangle(sketch.add_point(-20, -10), sketch.add_point(20, 10));
  }
  // With a change both inside and outside the sketch there are two reasons to ask, yet a single
  // question is expected.
  test::add_box(*probe_of(window).document(), "Box 2");  // another change pending
  ASSERT_TRUE(probe_of(window).has_unsaved_changes());
  ASSERT_TRUE(window.isWindowModified());
  // The comparison is by array, so order counts: the rectangle the sketch was stored with comes
  // first, then the added circle.
  const Value drawn = kind() == SketchKind::reopened_sketch
                          ? Value::array({Value{{"type", "rectangle"}, {"width", 30.0}, {"height", 20.0},
                                                {"center_x", 0.0}, {"center_y", 0.0}},
                                          drawn_circle})
                          : Value::array({drawn_rectangle});

  // Drops boxes from the preparation, so that index 0 below is the first one the action shows.
  dialogs.messages.clear();
  // Answers are queued before the action because the dialogs are answered while it runs. Only
  // these two paths ask for a file.
  if (path() == ClosingAction::open || path() == ClosingAction::import_project) dialogs.answer_file(other);
  dialogs.answer_button(answer());
  perform_closing_action(window, path());

  // Has to stop the test on failure, since the next line reads the first message.
  ASSERT_EQ(unsaved_questions(dialogs), 1);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("the sketch being drawn")))
      << dialogs.messages[0].text.toStdString();
  const bool goes_on = answer() != QMessageBox::Cancel;
  // A completed import reports itself in a second box; with Cancel nothing is imported and the
  // question stays the only one.
  const bool imported = goes_on && path() == ClosingAction::import_project;
  ASSERT_EQ(dialogs.messages.size(), imported ? 2u : 1u) << "no other box";
  if (imported) {
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("Import Complete"));
  }
  if (closes()) {
    EXPECT_EQ(window.isVisible(), !goes_on);
  }

  switch (answer()) {
    case QMessageBox::Save:
      EXPECT_EQ(stored_sketch(part), drawn);
      break;
    case QMessageBox::Discard:
      // The file must be as it was: null for a new sketch, the rectangle alone for a reopened one.
      EXPECT_EQ(stored_sketch(part), stored_before);
      break;
    default:
      EXPECT_EQ(stored_sketch(part), stored_before);
      ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
      // Comparing addresses catches a sketch that was closed and opened again with equal contents,
      // which would lose the state of the session.
      EXPECT_EQ(probe_of(window).viewport()->sketch_session().sketch_manager.get(), &sketch);
      // A reopened sketch holds its rectangle and the new circle, so 2; a new one holds just its
      // rectangle.
      EXPECT_EQ(sketch.circles.size() + sketch.rects.size(), kind() == SketchKind::reopened_sketch ? 2u : 1u);
      EXPECT_TRUE(window.isWindowModified());
      EXPECT_TRUE(feature_names(*probe_of(window).document()).contains(QStringLiteral("Box 2")));
      break;
  }
  // On these paths the window lives on with another design, which must start without a sketch and
  // without the mark for unsaved changes.
  if (goes_on && !closes()) {
    EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
    EXPECT_FALSE(window.isWindowModified());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathAndAnswer, OpenSketchOnClosing,
    ::testing::Combine(::testing::Values(ClosingAction::exit, ClosingAction::close_window, ClosingAction::new_design,
                                         ClosingAction::open, ClosingAction::import_project, ClosingAction::sample,
                                         ClosingAction::tutorial, ClosingAction::hub_new),
                       ::testing::Values(SketchKind::new_sketch, SketchKind::reopened_sketch),
                       ::testing::Values(QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel)),
    [](const auto& row) {
      // GoogleTest needs a unique name of letters, digits and underscores for each run, so all
      // three parameters go in, for instance an ending of "_NewSketch_Save".
      const QMessageBox::StandardButton answer = std::get<2>(row.param);
      return closing_action_name(std::get<0>(row.param)) +
             (std::get<1>(row.param) == SketchKind::new_sketch ? "_NewSketch_" : "_ReopenedSketch_") +
             (answer == QMessageBox::Save ? "Save" : answer == QMessageBox::Discard ? "Discard" : "Cancel");
    });

// Answering Save first tries to finish the sketch. When that fails, the save and the new design
// that was to follow must both be given up, with the sketch still open to be corrected.
TEST(OpenSketchSave, ASketchThatCannotBeBuiltStopsTheSaveAndTheClose) {
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  dialogs.answer_file(part);
  ASSERT_TRUE(window.on_save_as_design());
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  // The points (0, 0), (10, 0) and (20, 0) lie on no common circle, so no arc passes through them.
  sketch.add_arc(sketch.add_point(0, 0), sketch.add_point(10, 0), sketch.add_point(20, 0));  // points on one line
  const QString on_disk = QString::fromStdString(project_file_text(*probe_of(window).document()));

  dialogs.answer_button(QMessageBox::Save);
  window.on_new_file();
  // Two boxes in this order: the question, then the reason the sketch could not be finished.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Unsaved Changes"));
  EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("Cannot Apply Sketch"));
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(sketch.arcs.size(), 1u);
  // The failed attempt must not leave a partly made sketch feature in the document.
  EXPECT_TRUE(feature_names(*probe_of(window).document()).isEmpty());
  Document read;
  ASSERT_TRUE(load_project(part.toStdString(), read).ok);
  // The file still holds the empty design written at the start of the test.
  EXPECT_TRUE(read.features.empty());
}

enum class SaveWay { ctrl_s, save_menu, save_as_menu };

// Every way to save while a new sketch is drawn does what the question's Save does: the sketch is
// finished first and written with the design.
class SaveWhileSketching : public ::testing::TestWithParam<SaveWay> {
 protected:
  // Each run begins with a design that already has a file and a new sketch without drawing, so the
  // save under test is the second one.
  void SetUp() override {
    ASSERT_TRUE(test::show_at(window, QSize(1366, 768)));
    window.activateWindow();
    // Qt matches shortcuts against the active window; without this wait the Ctrl+S case could send
    // its key to a window that ignores it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dialogs.answer_file(part);
    // Gives the design its path. Ctrl+S and the Save entry can then write without asking for a
    // file, and only Save As needs another file answer.
    ASSERT_TRUE(window.on_save_as_design());
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
    dialogs.messages.clear();
  }
  // Fetches the manager from the session on each call, so it may be used only while a sketch is
  // open.
  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }
  // The Save As case queues the same path again, so all three ways end in one file and share their
  // checks.
  void save() {
    switch (GetParam()) {
      case SaveWay::ctrl_s: QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier); break;
      case SaveWay::save_menu: test::menu_entry(window, "File", "Save Design")->trigger(); break;
      case SaveWay::save_as_menu:
        dialogs.answer_file(part);
        test::menu_entry(window, "File", "Save Design As...")->trigger();
        break;
    }
  }

  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_P(SaveWhileSketching, FinishesTheSketchAndWritesIt) {
  sketch().add_rectangle(sketch().add_point(-20, -10), sketch().add_point(20, 10));
  save();
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(feature_names(*probe_of(window).document()), QStringList{"Sketch 1"});
  // Read back from disk, so a save that wrote the design before finishing the sketch would fail
  // here.
  EXPECT_EQ(stored_sketch(part), Value::array({drawn_rectangle}));
  EXPECT_EQ(test::status_of(window), QStringLiteral("✔ Design saved to: ") + part);
  EXPECT_FALSE(window.isWindowModified());
  // Asking to save is itself the answer, so no question may appear.
  EXPECT_TRUE(dialogs.messages.empty());
}

// Takes the bytes of the file before and after, since even writing an equal design again would
// count as having saved something.
TEST_P(SaveWhileSketching, ASketchThatCannotBeBuiltIsShownAndNothingIsWritten) {
  QFile file(part);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  // Closed so that the test holds no handle on the file during the save, and so that it can be
  // opened again from its start.
  file.close();
  const QString missing = folder.filePath(QStringLiteral("missing.svg"));
  // Put straight into the list of the manager, as the file it names was never created; the sketch
  // can hold the record but cannot be built from it.
  sketch().logos.push_back(
      Value{{"type", "svg_logo"}, {"file_path", missing.toStdString()}, {"center_x", 0.0}, {"center_y", 0.0}, {"scale", 1.0}});
  save();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cannot Apply Sketch"));
  const QString nothing_saved = QStringLiteral("\n\nNothing was saved.");
  ASSERT_TRUE(dialogs.messages[0].text.endsWith(nothing_saved)) << dialogs.messages[0].text.toStdString();
  // Cutting off the fixed ending leaves the cause, whose wording the test does not prescribe. The
  // status line must carry the same cause, joined by a space and not by a blank line.
  const QString cause = dialogs.messages[0].text.chopped(nothing_saved.size());
  EXPECT_FALSE(cause.isEmpty());
  EXPECT_EQ(test::status_of(window), QStringLiteral("⚠ Cannot Apply Sketch: ") + cause + QStringLiteral(" Nothing was saved."));
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(feature_names(*probe_of(window).document()).isEmpty());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SaveWhileSketching,
                         ::testing::Values(SaveWay::ctrl_s, SaveWay::save_menu, SaveWay::save_as_menu),
                         [](const auto& row) {
                           return std::string(row.param == SaveWay::ctrl_s      ? "CtrlS"
                                              : row.param == SaveWay::save_menu ? "SaveMenu"
                                                                                : "SaveAsMenu");
                         });

// These tests need neither a file nor a visible window; they look at the dialogs, the session and
// the document.
class CancelSketch : public ::testing::Test {
 protected:
  void open_new_sketch() {
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  }
  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }

  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

// Runs the command twice on one sketch: the first answer keeps the drawing, the second drops it.
// The second round works only if the first changed nothing.
TEST_F(CancelSketch, AsksBeforeItDropsDrawing) {
  open_new_sketch();
  sketch().add_rectangle(sketch().add_point(-20, -10), sketch().add_point(20, 10));

  dialogs.answer_button(QMessageBox::Cancel);
  window.on_cancel_sketch();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cancel Sketch"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("The sketch holds drawing that is not finished.\nDiscard it?"));
  // The default button is the one that loses nothing, so pressing Enter without reading keeps the
  // drawing.
  EXPECT_EQ(dialogs.messages[0].default_button, QMessageBox::Cancel);
  EXPECT_EQ(dialogs.messages[0].button_texts.value(QMessageBox::Cancel), QStringLiteral("Keep Drawing"));
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(sketch().rects.size(), 1u);

  dialogs.answer_button(QMessageBox::Discard);
  window.on_cancel_sketch();
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(test::status_of(window), QStringLiteral("Sketch cancelled. Changes discarded."));
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_TRUE(probe_of(window).document()->features.empty());
}

// Covers both ways of having nothing to lose: a new sketch left empty, and a stored sketch
// reopened without a change.
TEST_F(CancelSketch, NothingDrawnOrChangedCancelsWithoutAQuestion) {
  open_new_sketch();
  window.on_cancel_sketch();
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());

  test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  window.on_cancel_sketch();
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(dialogs.messages.empty());
}

// Editing another sketch, picking another plane, starting a new sketch and importing a model would
// each close the open one. All four are refused in turn, so each finds the sketch as the one
// before left it.
TEST_F(CancelSketch, OtherCommandsThatCloseTheSketchAskToo) {
  QTemporaryDir folder;
  const QString model = folder.filePath(QStringLiteral("box.stl"));
  Document boxes;
  test::add_box(boxes, "Box 1");
  // A real model file is needed so that the import is stopped by the answer and not by a file it
  // cannot read.
  ASSERT_TRUE(export_document(boxes.bodies, model.toStdString()).ok);
  test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 2");
  open_new_sketch();
  sketch().add_circle(sketch().add_point(0, 0), 5);
  // One Cancel for each of the four commands below.
  for (int i = 0; i < 4; ++i) dialogs.answer_button(QMessageBox::Cancel);
  dialogs.answer_file(model);
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[1]->feature_id));
  window.on_plane_selected_from_panel(origin_plane_record("XZ Plane"));
  window.on_start_interactive_sketch();
  EXPECT_FALSE(window.on_import_design());
  ASSERT_EQ(dialogs.messages.size(), 4u);
  for (const MessageRequest& asked : dialogs.messages) EXPECT_EQ(asked.title, QStringLiteral("Cancel Sketch"));
  // Shows that the refused edit of "Sketch 2" did not tie the session to that feature; the sketch
  // still open is the new one.
  EXPECT_FALSE(probe_of(window).editing_sketch_feature());
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(sketch().circles.size(), 1u);
  EXPECT_EQ(feature_names(*probe_of(window).document()), (QStringList{"Sketch 1", "Sketch 2"}));
}

// The themed window as a user sees it: drawing with the mouse marks the title, and the question asked
// on closing is a real box, kept as a screenshot.
class ScreenshotDialogs final : public Dialogs {
 public:
  // Shows the box without waiting for a click, takes its picture and answers Cancel, so the window
  // under test stays open. The box is destroyed on return, which is why its frame is copied out
  // here.
  QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) override {
    requests.push_back(request);
    std::unique_ptr<QMessageBox> box = make_message_box(parent, request);
    box->show();
    // If the box never reaches the screen, the image stays null and the test fails on that later.
    if (QTest::qWaitForWindowExposed(box.get())) {
      QCoreApplication::processEvents();
      // Window 0 means the whole screen, so the picture shows the box together with the window
      // behind it.
      shown = box->screen()->grabWindow(0).toImage();
      box_rect = box->frameGeometry();
    }
    return QMessageBox::Cancel;
  }
  QString file(QWidget*, const FileRequest&) override { return {}; }

  std::vector<MessageRequest> requests;
  QImage shown;
  QRect box_rect;
};

TEST(OpenSketchQuestion, DrawingWithTheMouseMarksTheTitleAndClosingAsks) {
  ScreenshotDialogs dialogs;
  set_dialogs(&dialogs);
  MainWindow window(nullptr, false);
  // The style has to be applied first, because the minimum size hint read in the next line depends
  // on it.
  window.ensurePolished();
  // The wished height of 840 is more than the 768 available, so the placement has to fit the
  // window into the given area.
  window.setGeometry(window_rect_in(QRect(0, 0, 1366, 768), QSize(1300, 840), window.minimumSizeHint()));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  // The mapping to the screen gives no value until the view is ready, and the loop below
  // dereferences it.
  QTRY_VERIFY(probe_of(window).viewport()->plane_uv_to_screen(0, 0).has_value());
  EXPECT_EQ(shown_title(window), WINDOW_TITLE);
  // Two opposite corners for one rectangle. No tool is chosen here, so the test relies on the one
  // that is active when a sketch opens.
  for (const auto& [u, v] : {std::pair{-30.0, -20.0}, {30.0, 15.0}}) {
    const QPoint at = probe_of(window).viewport()->plane_uv_to_screen(u, v)->toPoint();
    QTest::mouseMove(probe_of(window).viewport(), at);
    QTest::mouseClick(probe_of(window).viewport(), Qt::LeftButton, {}, at);
  }
  // Waits and does not check once, since the clicks and the change of title may take effect only
  // after further events.
  QTRY_COMPARE(probe_of(window).viewport()->sketch_session().sketch_manager->rects.size(), 1u);
  QTRY_COMPARE(shown_title(window), QStringLiteral("*") + WINDOW_TITLE);

  window.windowHandle()->close();
  // Takes back the pointer to the local dialogs; the checks below read only what they recorded.
  set_dialogs(nullptr);
  EXPECT_TRUE(window.isVisible()) << "the screenshot's box answered Cancel";
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].text,
            QStringLiteral("The design \"Untitled\" has changes that are not saved, among them the sketch being drawn.\n"
                           "Save them before going on? Save finishes the sketch first."));
  ASSERT_FALSE(dialogs.shown.isNull());
  EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(dialogs.box_rect));
  test::save_artifact(dialogs.shown, QStringLiteral("unsaved_changes_with_open_sketch"));
}

}  // namespace
}  // namespace corvalen::ui
