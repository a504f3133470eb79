// The file commands against odd input: a path that names no regular file is refused in a sentence at
// once, Cancel of a long export gives the window back at once and keeps the old file, a bare name gets
// the chosen format's extension, an export finishes the open sketch first, and a design whose name is
// megabytes long is shown cut.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <BRepPrimAPI_MakeSphere.hxx>


#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include "core/features/import_feature.h"
#include "core/features/extrude_feature.h"
#include "core/kernel/model_formats.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/stl_export.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "core/records.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/cancel_when_shown.h"
#include "support/release_gate.h"
#include "support/main_window_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/qt_text.h"
#include "ui/shell/command_row_parts.h"
#include "ui/shell/long_work.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// A file that cannot be opened reads as empty, so comparing the result with old content also fails
// when the file has vanished.
QByteArray bytes_of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a real, active window, a folder of its own and scripted answers in place of the
// file and message dialogs.
class OddFileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(test::show_at(window, QSize(1300, 840)));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // A cancelled export may still be running on its worker after the test body. Waiting here,
  // before the members are destroyed, keeps it from writing into a folder that is being removed.
  void TearDown() override { wait_for_stopped_work(); }
  QString path(const QString& name) const { return folder.filePath(name); }
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
  // here. Code that opened it without checking would hang the test rather than fail it.
  QString fifo(const QString& name) const {
    const QString at = path(name);
    EXPECT_EQ(::mkfifo(at.toLocal8Bit().constData(), 0600), 0);
    return at;
  }
  // Hidden entries are listed as well, so a temporary file left behind by an export breaks the
  // comparison. The entries come sorted by name.
  QStringList names_in_folder() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Asks the window on each call instead of keeping a reference, so it can be used again after a
  // design has been opened.
  Document& design() const { return *probe_of(window).document(); }

  // Members are destroyed in reverse order, so the window goes first and the folder last; the
  // window can use its files and the dialogs to the end.
  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

// Covers a pipe, an endless device and a folder whose name ends in a model extension, and a pipe
// with the project extension. The names look right, so only a check of the file type can refuse
// them.
TEST_F(OddFileInput, APathThatNamesNoRegularFileIsRefusedInASentence) {
  const QString stl_fifo = fifo(QStringLiteral("part.stl"));
  const QString project_fifo = fifo(QStringLiteral("design.cvln"));
  const QString model_folder = path(QStringLiteral("folder.step"));
  ASSERT_TRUE(QDir().mkpath(model_folder));
  // This makes the design one with unsaved changes, and gives the test something to compare after
  // each refusal.
  test::add_box(design(), "Box 1");
  const struct {
    QString path;
    QString sentence;
  } refused[] = {
      {stl_fifo, QStringLiteral("Model file '") + stl_fifo + QStringLiteral("' is not a regular file.")},
      {QStringLiteral("/dev/zero"), QStringLiteral("Model file '/dev/zero' is not a regular file.")},
      {model_folder, QStringLiteral("Model file '") + model_folder + QStringLiteral("' is not a regular file.")},
      {project_fifo, QStringLiteral("Project file '") + project_fifo + QStringLiteral("' is not a regular file.")},
  };
  for (const auto& [at, sentence] : refused) {
    SCOPED_TRACE(at.toStdString());
    // Messages pile up across commands, so they are cleared to let the count of one speak for this
    // path alone.
    dialogs.messages.clear();
    dialogs.answer_file(at);
    EXPECT_FALSE(window.on_import_design());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::warning);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Import Failed"));
    EXPECT_EQ(dialogs.messages[0].text, sentence);
    EXPECT_EQ(test::feature_names(design()), QStringList{"Box 1"});
  }

  // The same pipe goes through Open, which puts its own title and lead-in around the sentence that
  // Import shows by itself.
  dialogs.messages.clear();
  dialogs.answer_file(project_fifo);
  EXPECT_FALSE(window.on_open_design());
  ASSERT_EQ(dialogs.messages.size(), 1u) << "refused before the unsaved changes are asked about";
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Open Error"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Failed to open design: Project file '") + project_fifo +
                                          QStringLiteral("' is not a regular file."));
  EXPECT_EQ(test::feature_names(design()), QStringList{"Box 1"});
}

// Here the project file is an ordinary one and the pipe is only named inside it, so checking the
// chosen path is not enough: the import feature must check its own source when the design is
// loaded.
TEST_F(OddFileInput, AProjectWhoseImportNamesAFifoOpensWithoutWaitingForIt) {
  const QString stl_fifo = fifo(QStringLiteral("part.stl"));
  const QString project = path(QStringLiteral("design.cvln"));
  Document stored("Design");
  stored.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{stl_fifo.toStdString(), {}}));
  ASSERT_TRUE(save_project(stored, project.toStdString()).ok);

  dialogs.answer_file(project);
  EXPECT_TRUE(window.on_open_design());
  ASSERT_EQ(design().features.size(), 1u);
  // The design still opens. The feature stays in it with an error message and yields no body, so
  // one bad source does not cost the user the rest.
  EXPECT_FALSE(design().features[0]->error_message.empty());
  EXPECT_TRUE(design().bodies.empty());
}

// A model format whose writer looks at no stop request until it is released, as the kernel's STEP
// writer does on a large body.
constexpr kernel::ModelFormat SLOW_SOLID = static_cast<kernel::ModelFormat>(103);

// The writer is a free function without state of its own, so it reaches the gate through this
// pointer. It is set only while a SlowFormatRow lives, which allows one such row at a time.
test::ReleaseGate* slow_writer_gate = nullptr;

// Waits at the gate, then writes BREP under the foreign extension, so the test can read the result
// back with read_brep.
bool write_slowly(const TopoDS_Shape& shape, const std::string& path) {
  slow_writer_gate->pass();
  return kernel::write_brep(shape, path);
}

// The slow format's row in the format table while it lives, with its writer's gate.
struct SlowFormatRow {
  // The pointer is set before the format is registered, so the writer cannot be started without a
  // gate.
  SlowFormatRow() {
    slow_writer_gate = &gate;
    kernel::add_model_format({.format = SLOW_SOLID,
                              .name = "Slow",
                              .extensions = {".slow"},
                              .write = write_slowly,
                              .export_filter = "Slow Files",
                              .export_noun = "solid",
                              .export_menu = "Slow Solid",
                              .export_description = "Export a slow solid"});
  }
  // The order matters. The gate opens first, or a writer still waiting at it would make the wait
  // endless; the wait comes before the rest because a running writer still uses the gate and its
  // pointer.
  ~SlowFormatRow() {
    gate.open();
    wait_for_stopped_work();
    kernel::remove_model_format(SLOW_SOLID);
    slow_writer_gate = nullptr;
  }
  // A copy would unregister the format a second time and leave the pointer on the wrong gate, so
  // copying is ruled out.
  SlowFormatRow(const SlowFormatRow&) = delete;
  SlowFormatRow& operator=(const SlowFormatRow&) = delete;
  test::ReleaseGate gate;
};

// The rows are fetched at call time, so a format registered by the test is found as well. A wrong
// id is reported as a failure and gives an empty row, since ASSERT cannot be used in a function
// that returns a value.
CommandRow export_row(const std::string& id) {
  for (const CommandRow& row : command_parts::export_rows())
    if (row.id == id) return row;
  ADD_FAILURE() << "no export command " << id;
  return {};
}

// Runs the export command onto a file holding "old content" and clicks Cancel once its dialog shows
// (saved as the screenshot): the dialog shows busy, the window is back within a second, the file is
// as it was and nothing was said but the status line.
void cancel_export(MainWindow& window, test::ScriptedDialogs& dialogs, const std::string& command,
                   const QString& target, const QString& screenshot) {
  // The known content makes any write visible, even one that starts and is then undone halfway.
  test::write_file(target, "old content");
  test::CancelWhenShown click_cancel(window, [&screenshot](QProgressDialog& dialog) {
    test::save_artifact(dialog.screen()->grabWindow(0).toImage(), screenshot);
    EXPECT_EQ(dialog.maximum(), 0) << "progress that cannot be measured shows as busy, not 0 %";
  });
  // This has to come before the command runs, because the command does not return until its dialog
  // is finished.
  click_cancel.start();
  dialogs.answer_file(target);
  window.run(export_row(command));
  // Time is taken from the click and not from the start of the command, so slow preparation before
  // the dialog appears does not count.
  EXPECT_LT(click_cancel.since_click.elapsed(), 1000);
  EXPECT_EQ(test::status_of(window), QStringLiteral("Export cancelled."));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(bytes_of(target), QByteArray("old content"));
}

// Cancels one export while its writer is held at the gate, then starts a second one to show that
// the window is usable and the first result is discarded.
TEST_F(OddFileInput, CancelDuringALongExportGivesTheWindowBackAtOnceAndKeepsTheOldFile) {
  SlowFormatRow slow_format;
  test::add_box(design(), "Box 1", 10.0);
  const QString target = path(QStringLiteral("part.slow"));
  cancel_export(window, dialogs, "export_slow", target, QStringLiteral("export_cancel_busy"));

  // The window answers: the next export waits in its own dialog for the stopped one, then writes.
  const QString other = path(QStringLiteral("other.slow"));
  dialogs.answer_file(other);
  // The timer fires only once an event loop runs, which is inside the next command. The second
  // export therefore begins while the first writer is still held, and has to wait for it.
  QTimer::singleShot(0, &window, [&slow_format] { slow_format.gate.open(); });
  window.run(export_row("export_slow"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Complete"));
  // Without this wait the check below could pass merely because the stopped writer had not
  // finished yet.
  wait_for_stopped_work();
  EXPECT_EQ(bytes_of(target), QByteArray("old content")) << "a stopped export never replaces the file";
  EXPECT_EQ(names_in_folder(), (QStringList{"other.slow", "part.slow"}));
  const kernel::ShapeRead written = kernel::read_brep(other.toStdString());
  ASSERT_FALSE(written.shape.IsNull()) << written.error;
  // The box has edges of 10, so its volume is 10 × 10 × 10 = 1000, which shows that the second
  // file holds the whole body.
  EXPECT_NEAR(kernel::volume(written.shape), 1000.0, 1e-6);
}

// Repeats the cancel with the real STEP writer, where no gate fixes the moment; the length of the
// work itself keeps the dialog open long enough to click.
TEST_F(OddFileInput, CancelDuringAStepExportOfAMeshBodyGivesTheWindowBackAtOnceAndKeepsTheOldFile) {
  // A mesh body, whose every facet is a face the STEP writer transfers without looking at a stop.
  const QString stl = path(QStringLiteral("sphere.stl"));
  ASSERT_TRUE(kernel::write_stl(BRepPrimAPI_MakeSphere(30).Shape(), stl.toStdString(), 0.05, 0.5));
  dialogs.answer_file(stl);
  ASSERT_TRUE(window.on_import_design());
  // The import may have left its own message, and cancel_export expects the list to be empty.
  dialogs.messages.clear();
  const QString step = path(QStringLiteral("sphere.step"));
  cancel_export(window, dialogs, "export_step", step, QStringLiteral("step_export_cancel"));
  wait_for_stopped_work();  // the writer ran on to its end
  EXPECT_EQ(bytes_of(step), QByteArray("old content"));
  EXPECT_EQ(names_in_folder(), (QStringList{"sphere.step", "sphere.stl"}));
}

// Both exports are given the same bare name, and each must add the extension of its own format.
TEST_F(OddFileInput, ANameWithoutAnExtensionGetsTheChosenFormatsOne) {
  test::add_box(design(), "Box 1", 10.0);
  const struct {
    const char* command;
    QString written;
    QString success;
  } exports[] = {
      {"export_stl", QStringLiteral("part.stl"), QStringLiteral("Successfully exported STL mesh to:\n")},
      {"export_step", QStringLiteral("part.step"), QStringLiteral("Successfully exported STEP model to:\n")},
  };
  for (const auto& [command, written, success] : exports) {
    SCOPED_TRACE(command);
    dialogs.messages.clear();
    dialogs.answer_file(path(QStringLiteral("part")));
    window.run(export_row(command));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Complete"));
    // The message names the file that was written, not the name that was typed.
    EXPECT_EQ(dialogs.messages[0].text, success + path(written));
    EXPECT_GT(QFileInfo(path(written)).size(), 84);
  }
  // There is no entry called part, so the extension is added before writing and not by a copy or
  // rename that leaves the bare name behind.
  EXPECT_EQ(names_in_folder(), (QStringList{"part.step", "part.stl"}));
}

// Adds an open sketch to the window tests, since an export started from there has to deal with
// unfinished work first.
class ExportWhileSketching : public OddFileInput {
 protected:
  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }
  // A 30 × 20 rectangle extruded 25 mm; the sketch's id.
  std::string add_extruded_rectangle() {
    test::add_rectangle_sketch(design(), "Sketch 1");
    // The id is read before the extrusion is added, because features.back() would give the
    // extrusion afterwards.
    const std::string id = design().features.back()->feature_id;
    ExtrudeParams extrusion;
    extrusion.sketch_name = "Sketch 1";
    extrusion.distance = 25.0;
    extrusion.operation = "New Body";
    design().add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrusion));
    return id;
  }
  // Exports STEP to part.step in the test's folder; the path.
  QString export_step() {
    const QString step = path(QStringLiteral("part.step"));
    dialogs.answer_file(step);
    window.on_export_step();
    return step;
  }
};

// The rectangle is changed in the open sketch and never finished by hand, so the new size can only
// reach the file if the export finishes the sketch itself.
TEST_F(ExportWhileSketching, WritesTheFinishedSketch) {
  const std::string id = add_extruded_rectangle();
  window.on_edit_sketch_feature(QString::fromStdString(id));
  ASSERT_EQ(sketch().rects.size(), 1u);
  sketch().update_rect_dimensions(sketch().rects[0], 10.0, 10.0);
  const QString step = export_step();

  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Complete"));
  const kernel::ShapeRead written = kernel::read_step(step.toStdString());
  ASSERT_FALSE(written.shape.IsNull()) << written.error;
  // The edited sketch gives 10 × 10 × 25 = 2500. The stored one would give 30 × 20 × 25 = 15000,
  // so an export of the old state cannot pass.
  EXPECT_NEAR(kernel::volume(written.shape), 10.0 * 10.0 * 25.0, 1e-3);
}

// The extruded rectangle gives the design a solid that could be exported, so the refusal must come
// from the second sketch and not from an empty design.
TEST_F(ExportWhileSketching, ASketchThatCannotBeBuiltSaysNothingWasExported) {
  add_extruded_rectangle();
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  // The logo points to a file that is never created, and this is what keeps the sketch from being
  // built.
  sketch().logos.push_back(Value{{"type", "svg_logo"},
                                 {"file_path", path(QStringLiteral("missing.svg")).toStdString()},
                                 {"center_x", 0.0},
                                 {"center_y", 0.0},
                                 {"scale", 1.0}});
  const QString step = export_step();

  // The sketch stays open, so the user's drawing is not lost with the failed export.
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cannot Apply Sketch"));
  EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("\n\nNothing was exported.")))
      << dialogs.messages[0].text.toStdString();
  // The dialog sets the sentence apart as its own paragraph, whereas the status line has it after
  // a space.
  EXPECT_TRUE(test::status_of(window).endsWith(QStringLiteral(" Nothing was exported.")));
  EXPECT_FALSE(QFile::exists(step));
}

// Tests the display and the data separately: the document keeps the full name, while tree,
// timeline and painting work with a shortened one.
TEST_F(OddFileInput, ADesignNameOfFiftyMegabytesIsShownCutAtOnce) {
  // 50u << 20 is 52,428,800 letters. The leading Ö takes two bytes in UTF-8, so the cut also has
  // to cope with text whose bytes and characters differ in number.
  const std::string long_name = "Ö" + std::string(50u << 20, 'n');
  Document stored(long_name);
  test::add_box(stored, std::string(1u << 20, 'b'));
  const QString project = path(QStringLiteral("long.cvln"));
  ASSERT_TRUE(save_project(stored, project.toStdString()).ok);

  dialogs.answer_file(project);
  ASSERT_TRUE(window.on_open_design());
  EXPECT_EQ(design().name, long_name) << "the design keeps its whole name";
  QCoreApplication::processEvents();  // the timeline lays out its new tile
  QElapsedTimer painting;
  // The clock covers both a repaint and a grab, so each way of drawing the window has to manage
  // without the full text.
  painting.start();
  window.repaint();
  const QImage shown = window.grab().toImage();
  EXPECT_LT(painting.elapsed(), 5000) << "no painter lays out the whole name";
  test::save_artifact(shown, QStringLiteral("fifty_megabyte_name"));

  const QString root = probe_of(window).browser_tree()->root_doc->text(0);
  EXPECT_TRUE(root.startsWith(QStringLiteral("📄 Önnn")));
  EXPECT_TRUE(root.endsWith(u'…'));
  // The extra 3 is the prefix: the page symbol takes two UTF-16 units and the space one.
  EXPECT_LE(root.size(), SHOWN_TEXT_LIMIT + 3);
  const QTreeWidgetItem* body = probe_of(window).browser_tree()->bodies_folder->child(0);
  ASSERT_NE(body, nullptr);
  EXPECT_LE(body->text(0).size(), SHOWN_TEXT_LIMIT + 5);
  ASSERT_EQ(probe_of(window).timeline()->node_widgets.size(), 1);
  // The tile's name has no prefix, so it gets the plain limit.
  EXPECT_LE(probe_of(window).timeline()->node_widgets[0]->feature_name.size(), SHOWN_TEXT_LIMIT);
}

// The limit counts UTF-16 units, as QString does, and the ellipsis is part of it.
TEST(ShownText, CutsLongTextsAtWholeCharacters) {
  EXPECT_EQ(shown_text(std::string_view("Box 1")), QStringLiteral("Box 1"));
  // A text of exactly the limit stays whole. One letter more gives limit - 1 letters and the
  // ellipsis, which is the limit again.
  const std::string at_limit(static_cast<std::size_t>(SHOWN_TEXT_LIMIT), 'a');
  EXPECT_EQ(shown_text(at_limit), QString(SHOWN_TEXT_LIMIT, u'a'));
  const QString cut = shown_text(at_limit + "a");
  EXPECT_EQ(cut.size(), SHOWN_TEXT_LIMIT);
  EXPECT_EQ(cut, QString(SHOWN_TEXT_LIMIT - 1, u'a') + u'…');
  std::string pictographs;
  // Each pictograph takes four bytes in UTF-8 and two units in UTF-16, so 3000 of them make 6000
  // units, and a cut at an arbitrary unit could split a pair.
  for (int i = 0; i < 3000; ++i) pictographs += "📐";
  const QString pictures = shown_text(pictographs);
  EXPECT_LE(pictures.size(), SHOWN_TEXT_LIMIT);
  EXPECT_TRUE(pictures.endsWith(u'…'));
  // chopped(1) takes off the ellipsis, so the last unit left is the end of the kept text. A high
  // surrogate there would be the first half of a split pair.
  EXPECT_FALSE(pictures.chopped(1).back().isHighSurrogate()) << "never half a character";
  // If every kept character is a whole pictograph, their count times four equals the byte length;
  // a replacement character or a stray half would upset the sum.
  EXPECT_EQ(pictures.chopped(1).toUtf8().count("📐") * 4, pictures.chopped(1).toUtf8().size());
}

}  // namespace
}  // namespace corvalen::ui
