/*
 * Drives the main window's file commands by calling their handlers directly, with scripted answers
 * in place of the file and message boxes, then checks the title, status bar, document path and the
 * files on disk. The fixture tests share a temporary folder, a dialog script and a window, which
 * gtest builds afresh for each test. An answer is given before the command that uses it and serves
 * once; a file dialog with no answer left counts as cancelled. Requests and messages are recorded
 * in order, so their counts also show that a command stayed silent. The sample tests compare a
 * design loaded by the window with the same design saved and read back.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>

#include "core/design_report.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"
#include "main_window_test_support.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/design_file_name.h"
#include "ui/shell/main_window.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// A file that cannot be opened gives an empty array, while a real SHA-256 result has 32 bytes. A
// file that was readable at the first call and is gone at the second therefore compares as
// different.
QByteArray file_hash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Members are built in this order and destroyed in reverse: the dialog script is in place before
// the window and outlives it, and the folder is removed last.
class FileCommands : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test writes to a folder that was
  // never created.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString path(const QString& name) const { return folder.filePath(name); }
  QString status() const { return window.statusBar()->currentMessage(); }
  void load_flange() { window.on_load_sample_project(QStringLiteral("flange_bearing_mount")); }

  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST(DesignFileName, SuggestedNamesHoldOnlyFileNameCharacters) {
  EXPECT_EQ(suggested_design_file_name(QStringLiteral("Untitled")), QStringLiteral("untitled.cvln"));
  EXPECT_EQ(suggested_design_file_name(QStringLiteral("Flange Bearing Mount")),
            QStringLiteral("flange_bearing_mount.cvln"));
  // Refused characters are dropped, not replaced: the dots, slashes, colon, star and question mark
  // vanish, and "etc", "pass" and "wd" close up to "etcpasswd".
  EXPECT_EQ(suggested_design_file_name(QStringLiteral("../etc/pass:wd*?")), QStringLiteral("etcpasswd.cvln"));
  // Nothing is left once both slashes are dropped, so the name falls back to "untitled" instead of
  // a bare suffix.
  EXPECT_EQ(suggested_design_file_name(QStringLiteral("/\\")), QStringLiteral("untitled.cvln"));
  // A name from a file may be megabytes long; a file name holds 255 bytes.
  EXPECT_EQ(suggested_design_file_name(QString(50 << 20, u'N')), QString(80, u'n') + QStringLiteral(".cvln"));
  // Each 📐 takes two UTF-16 units, so a plain cut at 80 units would keep 79 letters and half of a
  // pair. The expected name stops at the 79 letters, with no broken character at its end.
  EXPECT_EQ(suggested_design_file_name(QString(79, u'n') + QStringLiteral("📐📐")),
            QString(79, u'n') + QStringLiteral(".cvln"));
}

TEST_F(FileCommands, SaveOfANewDesignAsksForANameAndCancelChangesNothing) {
  const QString title = test::shown_title(window);
  // No answer is scripted, so the dialog is cancelled; the command reports that as false, the same
  // result as a failed write.
  EXPECT_FALSE(window.on_save_design());
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].caption, QStringLiteral("Save Design As"));
  EXPECT_EQ(dialogs.file_requests[0].directory, QDir::home().filePath(QStringLiteral("untitled.cvln")));
  EXPECT_EQ(dialogs.file_requests[0].filter, QStringLiteral("Corvalen Design (*.cvln *.json);;All Files (*)"));
  EXPECT_EQ(test::shown_title(window), title);
  EXPECT_TRUE(probe_of(window).document()->filepath.empty());
}

TEST_F(FileCommands, SaveAsThenSaveWritesSilentlyToTheSameFile) {
  load_flange();
  const QString target = path(QStringLiteral("flange.cvln"));
  dialogs.answer_file(target);
  EXPECT_TRUE(window.on_save_as_design());
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — flange.cvln"));
  EXPECT_EQ(status(), QStringLiteral("✔ Design saved to: ") + target);
  ASSERT_TRUE(QFile::exists(target));

  // With the file removed, its return proves that the second save really wrote it. The request
  // count stays at 1, so the path came from the document and not from another dialog.
  QFile::remove(target);
  EXPECT_TRUE(window.on_save_design());
  EXPECT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommands, SaveIntoAFolderThatCannotExistLeavesEveryFileAsItWas) {
  load_flange();
  const QString saved = path(QStringLiteral("kept.cvln"));
  dialogs.answer_file(saved);
  ASSERT_TRUE(window.on_save_as_design());
  // Taken after the good save, so the comparison below covers the contents of the file and not
  // just its existence.
  const QByteArray before = file_hash(saved);

  dialogs.answer_file(saved + QStringLiteral("/inside.cvln"));  // a file stands where the folder would be
  EXPECT_FALSE(window.on_save_as_design());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::critical);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Save Error"));
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Failed to save design: ")));
  EXPECT_EQ(file_hash(saved), before);
  // Path and title move to a new name only once the write has succeeded. If they moved earlier,
  // the next plain save would aim at a path that cannot exist.
  EXPECT_EQ(probe_of(window).document()->filepath, saved.toStdString());
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — kept.cvln"));
}

TEST_F(FileCommands, OpenReadsAProjectAndAFailedOpenLeavesTheDesign) {
  load_flange();
  const QString good = path(QStringLiteral("good.cvln"));
  // Written by save_project and not through the window, so no dialog answer is used up and the
  // window does not yet know this path.
  ASSERT_TRUE(save_project(*probe_of(window).document(), good.toStdString()).ok);
  const QString corrupt = path(QStringLiteral("corrupt.cvln"));
  // The JSON stops in the middle of an object, so the open fails while reading, after the file
  // itself was found.
  test::write_file(corrupt, "{\"features\": [ {\"type\": ");

  // No question is asked here, as the single message counted after the corrupt file shows: a
  // sample just loaded has no changes to lose.
  window.on_new_file();
  dialogs.answer_file(good);
  EXPECT_TRUE(window.on_open_design());
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — good.cvln"));
  EXPECT_EQ(status(), QStringLiteral("✔ Opened design: good.cvln"));
  EXPECT_EQ(dialogs.file_requests.back().caption, QStringLiteral("Open Design"));
  // Kept as a value before the failed open, so the later comparison is between contents and would
  // notice a document that was half replaced.
  const Value report = design_report(*probe_of(window).document());

  dialogs.answer_file(corrupt);
  EXPECT_FALSE(window.on_open_design());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Open Error"));
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Failed to open design: ")));
  EXPECT_EQ(design_report(*probe_of(window).document()), report);
  EXPECT_EQ(probe_of(window).document()->filepath, good.toStdString());

  EXPECT_FALSE(window.on_open_design());  // cancelled
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — good.cvln"));
}

TEST_F(FileCommands, OpenStartsInTheSamplesFolderNamedByTheEnvironment) {
  qputenv("CORVALEN_SAMPLES_DIR", folder.path().toLocal8Bit());
  window.on_open_design();
  // The same window now sees another value, so the variable has to be read at each open. A folder
  // that does not exist must not be offered; the test leaves open which one is offered instead.
  qputenv("CORVALEN_SAMPLES_DIR", path(QStringLiteral("missing")).toLocal8Bit());
  window.on_open_design();
  // The variable belongs to the whole process. It is unset before the assertions because a failing
  // ASSERT returns at once and would leave it set for later tests.
  qunsetenv("CORVALEN_SAMPLES_DIR");
  ASSERT_EQ(dialogs.file_requests.size(), 2u);
  EXPECT_EQ(dialogs.file_requests[0].directory, folder.path());
  EXPECT_NE(dialogs.file_requests[1].directory, path(QStringLiteral("missing")));
}

TEST_F(FileCommands, ImportAddsAModelAndRefusesWhatItCannotRead) {
  load_flange();
  const QString step = path(QStringLiteral("flange.step"));
  // The model to import is made by the window's own export, so the test needs no data file.
  dialogs.answer_file(step);
  window.on_export_step();
  ASSERT_TRUE(QFile::exists(step));
  // Drops the message left by the export, so that what follows sees only those of the imports.
  dialogs.messages.clear();

  const QString text = path(QStringLiteral("notes.txt"));
  test::write_file(text, "not a model");
  const QString broken = path(QStringLiteral("broken.step"));
  // The suffix and first line are those of a STEP file but no model follows, whereas notes.txt
  // already has a foreign suffix. Both must end in the same warning and add no feature.
  test::write_file(broken, "ISO-10303-21;\nthis is no model\n");
  const std::size_t features = probe_of(window).document()->features.size();
  for (const QString& refused : {text, broken}) {
    SCOPED_TRACE(refused.toStdString());
    dialogs.answer_file(refused);
    EXPECT_FALSE(window.on_import_design());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().kind, MessageKind::warning);
    EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Import Failed"));
    EXPECT_EQ(probe_of(window).document()->features.size(), features);
  }

  dialogs.messages.clear();
  dialogs.answer_file(step);
  EXPECT_TRUE(window.on_import_design());
  EXPECT_EQ(dialogs.file_requests.back().caption, QStringLiteral("Import CAD Design or Model"));
  // Import adds to the open design instead of replacing it: one file gives one more feature.
  EXPECT_EQ(probe_of(window).document()->features.size(), features + 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Import Complete"));
  EXPECT_EQ(status(), QStringLiteral("✔ ") + dialogs.messages[0].text);
}

TEST_F(FileCommands, ExportNeedsBodiesAndReportsTheWritersFailure) {
  // The design is still empty, so the command stops with a message before it asks for a file name.
  window.on_export_stl();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export STL"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("No 3D bodies in document to export."));
  EXPECT_TRUE(dialogs.file_requests.empty());

  load_flange();
  const QString stl = path(QStringLiteral("part.stl"));
  dialogs.answer_file(stl);
  window.on_export_stl();
  EXPECT_EQ(dialogs.file_requests.back().caption, QStringLiteral("Export STL File"));
  EXPECT_EQ(dialogs.file_requests.back().directory, QDir::home().filePath(QStringLiteral("model.stl")));
  EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Export Complete"));
  EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Successfully exported STL mesh to:\n") + stl);
  const QByteArray before = file_hash(stl);

  // The unknown suffix makes the STEP export fail after the dialog was answered. No file may stay
  // behind under that name, and the STL written earlier must keep its hash.
  dialogs.answer_file(path(QStringLiteral("part.unknown")));
  window.on_export_step();
  EXPECT_EQ(dialogs.messages.back().kind, MessageKind::critical);
  EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Export Error"));
  EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("Failed to export STEP: ")));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("part.unknown"))));
  EXPECT_EQ(file_hash(stl), before);

  const std::size_t asked = dialogs.file_requests.size();
  window.on_export_step();  // cancelled: nothing written, nothing shown
  EXPECT_EQ(dialogs.file_requests.size(), asked + 1);
  // Still the title from the failed export; a completion box for the cancelled one would have
  // replaced it.
  EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Export Error"));
}

TEST_F(FileCommands, NewReplacesTheDesignWithAnEmptyOne) {
  load_flange();
  dialogs.answer_file(path(QStringLiteral("flange.cvln")));
  // Saving first gives the design a path and the title a file name, so the checks below can see
  // both being reset.
  ASSERT_TRUE(window.on_save_as_design());
  window.on_new_file();
  EXPECT_EQ(test::shown_title(window), WINDOW_TITLE);
  EXPECT_EQ(probe_of(window).document()->name, "Untitled");
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_TRUE(probe_of(window).document()->filepath.empty());
  EXPECT_EQ(status(), QStringLiteral("New design document created."));
}

class SampleLoading : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleLoading, LoadsAsAnUnsavedDesignMatchingItsSampleFile) {
  // The ids are taken from SAMPLE_PROJECTS itself, so the lookup finds an entry and is
  // dereferenced without a check.
  const SampleProject& sample = *find_sample_project(GetParam());
  QTemporaryDir folder;
  const std::string file = folder.filePath(QString::fromStdString(sample.filename)).toStdString();
  Document written(sample.title);
  sample.builder(written);
  ASSERT_TRUE(save_project(written, file).ok);  // as the start-up writes it
  Document from_file;
  ASSERT_TRUE(load_project(file, from_file).ok);

  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // A path is planted so that the later check proves loading cleared it. If it stayed, a plain
  // save would write over that file without asking.
  probe_of(window).document()->filepath = file;
  window.on_load_sample_project(QString::fromStdString(sample.id));
  const QString title = QString::fromStdString(sample.title);
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — ") + title + QStringLiteral(" [Sample Project]"));
  EXPECT_EQ(window.statusBar()->currentMessage(),
            QStringLiteral("✔ Loaded Sample Project: ") + title + QStringLiteral(" (") +
                QString::fromStdString(sample.category) +
                QStringLiteral(") — Double-click any feature in the bottom Timeline to inspect!"));
  EXPECT_TRUE(probe_of(window).document()->filepath.empty());
  // One side was built by the window, the other went through save and load, so anything the report
  // shows that the file format loses appears as a difference.
  EXPECT_EQ(design_report(*probe_of(window).document()), design_report(from_file));
  EXPECT_TRUE(dialogs.messages.empty());
}

std::vector<std::string> sample_ids() {
  std::vector<std::string> ids;
  for (const SampleProject& sample : SAMPLE_PROJECTS) ids.push_back(sample.id);
  return ids;
}

// The list is built from SAMPLE_PROJECTS, so a sample added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EverySample, SampleLoading, ::testing::ValuesIn(sample_ids()));

TEST(SampleLoadingById, AnUnknownIdChangesNothing) {
  MainWindow window(nullptr, false);
  // The path is only a marker to be compared afterwards; the file need not exist, as nothing opens
  // it.
  probe_of(window).document()->filepath = "/somewhere/kept.cvln";
  const QString title = test::shown_title(window);
  window.on_load_sample_project(QStringLiteral("no_such_sample"));
  EXPECT_EQ(test::shown_title(window), title);
  EXPECT_EQ(probe_of(window).document()->filepath, "/somewhere/kept.cvln");
}

}  // namespace
}  // namespace corvalen::ui
