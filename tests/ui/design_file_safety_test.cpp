// What the window does so that nothing saved is lost: a file changed behind it, read-only files and the
// leftovers of killed exports, long paths in the error box; failed features named after a recompute; the
// eye toggle's mark.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QTest>

#include "core/export.h"
#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/import_feature.h"
#include "core/project_file.h"
#include "closing_actions.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/failed_features.h"
#include "ui/shell/file_on_disk.h"
#include "ui/shell/screen_placement.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::feature_names;
using test::features_on_disk;
using test::status_of;

// Two windows have one file open; the first saves a change, then the second saves its own.
class FileChangedOnDisk : public ::testing::TestWithParam<QMessageBox::StandardButton> {
 protected:
  // The file is written by `save_project` and not by a window, so both windows come to it the same
  // way, by opening it, and neither has saved it before the test starts.
  void SetUp() override {
    Document start("Part");
    test::add_box(start, "Box 1");
    ASSERT_TRUE(save_project(start, part.toStdString()).ok);
    for (MainWindow* window : {&first, &second}) {
      // The answer is queued once per window, ahead of the call that opens the file dialog.
      dialogs.answer_file(part);
      ASSERT_TRUE(window->on_open_design());
    }
    // Messages shown while opening are dropped, so the counts in the test cover its own saves
    // alone.
    dialogs.messages.clear();
  }

  // Declaration order matters: the paths are built from `folder`, and as members are destroyed in
  // reverse, the windows go first, while the scripted dialogs and the folder still exist.
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow first{nullptr, false};
  MainWindow second{nullptr, false};
};

TEST_P(FileChangedOnDisk, TheSecondSaveAsksBeforeItOverwritesTheFirst) {
  test::add_box(*probe_of(first).document(), "Box from first");
  // The first window saves over the file it opened, which nobody has touched since, so it must not
  // ask. This save is what makes the second window's view of the file out of date.
  ASSERT_TRUE(first.on_save_design());
  EXPECT_TRUE(dialogs.messages.empty()) << "the first window's file was as it left it";
  // The second window still holds the design as it opened it. It has no "Box from first", so
  // saving it would drop that box from the file.
  test::add_box(*probe_of(second).document(), "Box from second");

  dialogs.answer_button(GetParam());
  // The Save button here means "under another name" and leads to a file dialog. A file answer is
  // queued for that case alone, since the other two answers ask for no file.
  if (GetParam() == QMessageBox::Save) dialogs.answer_file(elsewhere);
  const bool saved = second.on_save_design();

  ASSERT_EQ(dialogs.messages.size(), 1u);
  const MessageRequest& asked = dialogs.messages[0];
  EXPECT_EQ(asked.title, QStringLiteral("File Changed on Disk"));
  EXPECT_EQ(asked.text, QStringLiteral("The file \"part.cvln\" was changed on disk since it was opened or saved here.\n"
                                       "Overwrite it, save the design under another name, or cancel?"));
  // Cancel is the default, so pressing Enter without reading cannot overwrite the other window's
  // work.
  EXPECT_EQ(asked.default_button, QMessageBox::Cancel);
  const QStringList firsts{"Box 1", "Box from first"};
  const QStringList seconds{"Box 1", "Box from second"};
  switch (GetParam()) {
    case QMessageBox::Yes:
      EXPECT_TRUE(saved);
      EXPECT_EQ(features_on_disk(part), seconds);
      break;
    case QMessageBox::Save:
      EXPECT_TRUE(saved);
      EXPECT_EQ(features_on_disk(part), firsts);
      EXPECT_EQ(features_on_disk(elsewhere), seconds);
      // The design now belongs to the new file, and the next plain save goes there rather than
      // back to the disputed one.
      EXPECT_EQ(probe_of(second).document()->filepath, elsewhere.toStdString());
      break;
    default:
      EXPECT_FALSE(saved);
      EXPECT_EQ(features_on_disk(part), firsts);
      // A cancelled save leaves the change marked as unsaved, so closing the window would still
      // ask about it.
      EXPECT_TRUE(second.isWindowModified());
      break;
  }
  // Both answers that wrote a file must also renew what the window remembers of it. If they did
  // not, the window would take its own write for someone else's and ask again at the next save.
  if (saved) {
    dialogs.messages.clear();
    test::add_box(*probe_of(second).document(), "Box 3");
    EXPECT_TRUE(second.on_save_design());
    EXPECT_TRUE(dialogs.messages.empty()) << "its own save is no change behind its back";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, FileChangedOnDisk,
                         ::testing::Values(QMessageBox::Yes, QMessageBox::Save, QMessageBox::Cancel),
                         [](const auto& row) {
                           // The test framework accepts only letters, digits and underscores in
                           // these names, and they must differ from one another.
                           return std::string(row.param == QMessageBox::Yes    ? "Overwrite"
                                              : row.param == QMessageBox::Save ? "SaveAs"
                                                                               : "Cancel");
                         });

TEST(FileOnDiskRecord, AFileReplacedBehindTheWindowCountsAndAMissingOneDoesNot) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("a.cvln")).toStdString();
  FileOnDisk file;
  // An empty record reports no change, so a design that was never opened or saved raises no
  // question.
  EXPECT_FALSE(file.changed_since(path)) << "nothing remembered";
  // The temporary `QFile` creates an empty file and closes it at the end of the statement.
  QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
  file.remember(path);
  EXPECT_FALSE(file.changed_since(path));
  // The record holds for the remembered path alone; asking about another path gives false, not a
  // change.
  EXPECT_FALSE(file.changed_since(path + ".other"));
  {
    // The block closes the file, so the two bytes are on disk before the check. The size goes from
    // 0 to 2.
    QFile replaced(QString::fromStdString(path));
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write("{}");
  }
  EXPECT_TRUE(file.changed_since(path));
  QFile::remove(QString::fromStdString(path));
  // A deleted file differs from the record too, but the question guards content that a save would
  // destroy, and here there is none.
  EXPECT_FALSE(file.changed_since(path)) << "nothing left to overwrite";
}

TEST(SaveRefusals, AReadOnlyFileShowsTheReasonAndStaysAsItWas) {
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("locked.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  test::add_box(*probe_of(window).document(), "Box 1");
  dialogs.answer_file(part);
  // Save As gives the design its path, so the plain save further down goes to that file without a
  // dialog.
  ASSERT_TRUE(window.on_save_as_design());
  ::chmod(part.toLocal8Bit().constData(), 0444);
  // A second box makes the design differ from the file, so afterwards the file's content shows
  // whether anything was written.
  test::add_box(*probe_of(window).document(), "Box 2");
  EXPECT_FALSE(window.on_save_design());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Save Error"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Failed to save design: Error saving project to ") + part +
                                          QStringLiteral(": The file is read-only. Use Save As to save the design "
                                                         "under another name."));
  // The file must still hold the first save: a refusal that had already emptied or replaced it
  // would show up here.
  EXPECT_EQ(features_on_disk(part), QStringList{"Box 1"});
  EXPECT_TRUE(window.isWindowModified());
}

QByteArray bytes_of(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty one both give an empty array. The comparison below expects
  // text, so either of them fails it.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window whose design holds a box, exporting it to STL in a folder of the test's.
class WindowExport : public ::testing::Test {
 protected:
  void SetUp() override { test::add_box(*probe_of(window).document(), "Box 1"); }
  // The one box the export showed.
  MessageRequest export_to(const QString& path) {
    dialogs.answer_file(path);
    window.on_export_stl();
    // `EXPECT` is used because a fatal assertion cannot stand in a function that returns a value.
    // The next line therefore handles an empty list itself and returns a blank request instead of
    // calling `back()` on nothing.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    return dialogs.messages.empty() ? MessageRequest() : dialogs.messages.back();
  }
  QStringList names_in_folder() const {
    // Hidden entries are included because the staging folders begin with a dot and would otherwise
    // go unseen.
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(WindowExport, AReadOnlyFileIsRefusedAndStaysAsItWasAndReadOnly) {
  const QString stl = folder.filePath(QStringLiteral("locked.stl"));
  {
    QFile file(stl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old content");
  }
  ::chmod(stl.toLocal8Bit().constData(), 0444);
  const MessageRequest shown = export_to(stl);
  EXPECT_EQ(shown.title, QStringLiteral("Export Error"));
  EXPECT_EQ(shown.text, QStringLiteral("Failed to export STL: The file is read-only. Export the design under another name."));
  EXPECT_EQ(bytes_of(stl), QByteArray("old content"));
  // The word `struct` is required, since the function `stat` hides the type of the same name.
  struct stat after {};
  ASSERT_EQ(::stat(stl.toLocal8Bit().constData(), &after), 0);
  // The mask drops the file-type bits and keeps the permission bits. Exactly 0444 means the export
  // did not make the file writable and leave it so.
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  // The refusal must leave no staging folder beside the file either.
  EXPECT_EQ(names_in_folder(), QStringList{"locked.stl"});
}

TEST_F(WindowExport, StagingFoldersOfAKilledExportAreRemovedByTheNextExport) {
  const QString stl = folder.filePath(QStringLiteral("part.stl"));
  QDir dir(folder.path());
  // The leftovers follow one pattern: a dot, the name of the exported file, another dot and six
  // characters.
  for (const QString& left : {QStringLiteral(".part.stl.k1LLed"), QStringLiteral(".part.stl.A2b3C4")}) {
    ASSERT_TRUE(dir.mkdir(left));
    // Each folder gets a half-written file, so removing it takes a recursive delete; a plain
    // `rmdir` fails on a folder that is not empty.
    QFile half(dir.filePath(left + QStringLiteral("/part.stl")));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half written");
  }
  EXPECT_EQ(export_to(stl).title, QStringLiteral("Export Complete"));
  // The finished export is the one entry left, so both leftovers and the staging folder of this
  // export, if it used one, are gone.
  EXPECT_EQ(names_in_folder(), QStringList{"part.stl"});
  EXPECT_GT(QFileInfo(stl).size(), 84);
}

TEST(SaveErrorBox, ALongPathWrapsInsideTheScreen) {
  // The file name is 250 equal letters plus five for the ending, with no space or hyphen in it. A
  // label can break a line only at a break chance, so this name would stretch the box to its full
  // width.
  const QString path = QStringLiteral("/home/user/") + QString(250, QLatin1Char('n')) + QStringLiteral(".cvln");
  const QString text = QStringLiteral("Failed to save design: Error saving project to ") + path +
                       QStringLiteral(": File name too long");
  const QString wrappable = wrappable_text(text);
  // The added character is the zero-width space. Taking it out must give back the text exactly, so
  // the path reads the same as before.
  EXPECT_EQ(QString(wrappable).remove(QChar(0x200B)), text) << "only break chances are added";
  MainWindow window(nullptr, false);
  // The box gets the plain text, not `wrappable`, so this checks that `make_message_box` adds the
  // break chances itself.
  std::unique_ptr<QMessageBox> box = make_message_box(&window, {MessageKind::critical, QStringLiteral("Save Error"),
                                                                text, QMessageBox::Ok, QMessageBox::NoButton, {}, {}});
  box->show();
  // The sizes below mean something only once the box has been shown and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  EXPECT_LE(box->frameGeometry().width(), 1000);
  // Qt gives the text label of a message box this object name; the box has no public accessor for
  // it.
  const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_GE(label->height(), 4 * label->fontMetrics().height()) << "the path runs over several lines";
  // If the label wanted more width than it has, part of the text would be cut off.
  EXPECT_LE(label->sizeHint().width(), label->width());
  test::save_artifact(box->grab().toImage(), QStringLiteral("save_error_long_path"));
}

// A design whose fillet reads Box 1's body: 40 mm, or 10 mm where a 8 mm fillet fails.
class FailedLaterFeatures : public ::testing::Test {
 protected:
  void SetUp() override {
    test::add_box(*probe_of(window).document(), "Box 1");
    FilletParams fillet;
    fillet.radius = 8.0;
    probe_of(window).document()->add_feature(std::make_unique<FilletFeature>("Fillet 1", fillet));
    // The fillet has to succeed at first, so that a later error can only come from what the test
    // changes.
    ASSERT_TRUE(probe_of(window).document()->features[1]->error_message.empty()) << probe_of(window).document()->features[1]->error_message;
  }

  // The tile is looked up on each call, so a test reads the timeline as it stands after a
  // recompute instead of holding on to an earlier widget.
  TimelineNodeWidget& tile(int index) { return *probe_of(window).timeline()->node_widgets[index]; }

  void expect_fillet_reported() {
    const std::string error = probe_of(window).document()->features[1]->error_message;
    // A fatal assertion leaves this helper but not the test that called it.
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(status_of(window), QStringLiteral("⚠ Fillet 1 failed: ") + QString::fromStdString(error));
    // The count is checked before `tile(1)` indexes the list.
    ASSERT_EQ(probe_of(window).timeline()->node_widgets.size(), 2);
    EXPECT_TRUE(tile(1).shows_failure());
    EXPECT_EQ(tile(1).toolTip(), QStringLiteral("Fillet 1 failed: ") + QString::fromStdString(error));
    // The box was the feature edited, yet it ran well, so the mark and the tooltip belong to the
    // fillet alone.
    EXPECT_FALSE(tile(0).shows_failure());
    EXPECT_TRUE(tile(0).toolTip().isEmpty());
  }

  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(FailedLaterFeatures, AnEditThatBreaksALaterFeatureSaysSo) {
  // Opening the box for editing first makes the confirmation change that box; the timeline still
  // has two tiles afterwards.
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("box"), Value{{"length", 10.0}, {"width", 10.0}, {"height", 10.0}});
  expect_fillet_reported();

  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("box"), Value{{"length", 40.0}, {"width", 40.0}, {"height", 40.0}});
  // The fillet was not touched, but it ran again on the larger box. Its error must go from the
  // status line and from the tile alike.
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Updated 'Box 1' parameters and recomputed!"));
  EXPECT_FALSE(tile(1).shows_failure());
  EXPECT_TRUE(tile(1).toolTip().isEmpty());
}

TEST_F(FailedLaterFeatures, ADeleteThatBreaksALaterFeatureSaysSo) {
  // Deleting asks for confirmation, so the answer is queued before the signal is sent.
  dialogs.answer_button(QMessageBox::Yes);
  emit tile(0).delete_requested(0);
  // With the box gone the fillet moves from index 1 to index 0, in the document and on the
  // timeline.
  ASSERT_EQ(feature_names(*probe_of(window).document()), QStringList{"Fillet 1"});
  const std::string error = probe_of(window).document()->features[0]->error_message;
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(status_of(window), QStringLiteral("⚠ Fillet 1 failed: ") + QString::fromStdString(error));
  // The timeline may catch up only when events are processed, so the count is waited for before
  // the tile is read.
  QTRY_COMPARE(probe_of(window).timeline()->node_widgets.size(), 1);
  EXPECT_TRUE(tile(0).shows_failure());
  EXPECT_EQ(tile(0).toolTip(), QStringLiteral("Fillet 1 failed: ") + QString::fromStdString(error));
}

TEST_F(FailedLaterFeatures, MarkerMovesAndRolledBackTilesAreJudgedByWhatRuns) {
  // The edit goes straight to the document, so it is already there, with the fillet failing,
  // before the window moves the marker.
  probe_of(window).document()->edit_feature(probe_of(window).document()->features[0]->feature_id,
                                Value{{"length", 10.0}, {"width", 10.0}, {"height", 10.0}});
  // Undo moves the timeline marker from 2 to 1 and does not take the edit back: the box stays at
  // 10 mm, which is why redo makes the fillet fail again.
  window.on_undo();
  EXPECT_EQ(status_of(window), QStringLiteral("Timeline rolled back to feature 1."));
  EXPECT_FALSE(tile(1).shows_failure()) << "a rolled-back feature has not run";
  window.on_redo();
  expect_fillet_reported();
}

TEST_F(FailedLaterFeatures, OpeningADesignWhoseImportIsMissingSaysSo) {
  QTemporaryDir folder;
  const QString model = folder.filePath(QStringLiteral("bracket.step"));
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  // The model comes from a real export of the window's own bodies, so the import below reads a
  // valid file.
  ASSERT_TRUE(export_document(probe_of(window).document()->bodies, model.toStdString()).ok);
  Document saved("Part");
  saved.add_feature(std::make_unique<ImportFeature>("Import 1", ImportParams{model.toStdString(), std::nullopt}));
  // The import must work while the model exists. Removing the file between saving and opening is
  // then the one cause of the error.
  ASSERT_TRUE(saved.features[0]->error_message.empty()) << saved.features[0]->error_message;
  ASSERT_TRUE(save_project(saved, part.toStdString()).ok);
  QFile::remove(model);

  // The fixture's box and fillet were never saved, so opening another design first asks about
  // them; Discard lets it go on to the file dialog.
  dialogs.answer_button(QMessageBox::Discard);
  dialogs.answer_file(part);
  // Opening still counts as a success: a failed feature is reported in the status line and does
  // not stop the design from loading.
  ASSERT_TRUE(window.on_open_design());
  const std::string error = probe_of(window).document()->features[0]->error_message;
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(status_of(window), QStringLiteral("⚠ Import 1 failed: ") + QString::fromStdString(error));
  QTRY_COMPARE(probe_of(window).timeline()->node_widgets.size(), 1);
  EXPECT_TRUE(tile(0).shows_failure());
}

TEST(FailedFeaturesStatus, NamesTheFirstAndCountsTheOthers) {
  Document document;
  EXPECT_TRUE(failed_features_status(document).isEmpty());
  test::add_box(document, "Box 1");
  // No sketch has the name "No Sketch", so each extrude fails for a reason of its own.
  for (const char* name : {"Extrude 1", "Extrude 2", "Extrude 3"})
    document.add_feature(std::make_unique<ExtrudeFeature>(name, ExtrudeParams{"No Sketch", 25.0, false, "New Body", std::nullopt}));
  const std::string error = document.features[1]->error_message;
  ASSERT_FALSE(error.empty());
  // Three features fail: the first is named with its error and the other 3 - 1 = 2 are counted.
  EXPECT_EQ(failed_features_status(document), QStringLiteral("⚠ Extrude 1 failed: ") + QString::fromStdString(error) +
                                                  QStringLiteral(" (2 more features failed too)"));
  EXPECT_EQ(failed_feature_ids(document).size(), 3u);
  // At index 3 the box and two extrudes run, so 2 - 1 = 1 other failure is left and the wording
  // turns singular. At index 1 just the box runs and nothing is reported.
  document.set_timeline_index(3);
  EXPECT_TRUE(failed_features_status(document).endsWith(QStringLiteral(" (1 more feature failed too)")));
  document.set_timeline_index(1);
  EXPECT_TRUE(failed_features_status(document).isEmpty());
  EXPECT_TRUE(failed_feature_ids(document).empty());
}

TEST(FailedTile, ShowsItsErrorInTheThemedWindow) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // The style has to be applied before `minimumSizeHint` is read, because fonts and paddings
  // change it.
  window.ensurePolished();
  // The wished height of 840 does not fit a screen 768 high, so the window is tested at a size a
  // small display would give it.
  window.setGeometry(window_rect_in(QRect(0, 0, 1366, 768), QSize(1300, 840), window.minimumSizeHint()));
  test::add_box(*probe_of(window).document(), "Box 1");
  probe_of(window).document()->add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 9", 25.0, false, "New Body", std::nullopt}));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The tile references below are taken after this wait, when both tiles exist.
  QTRY_COMPARE(probe_of(window).timeline()->node_widgets.size(), 2);
  TimelineNodeWidget& failed = *probe_of(window).timeline()->node_widgets[1];
  TimelineNodeWidget& fine = *probe_of(window).timeline()->node_widgets[0];
  ASSERT_TRUE(failed.shows_failure());
  // Pending style and layout events are handled first, so the grabbed images show the tiles in
  // their final look.
  QCoreApplication::processEvents();
  const QImage failed_image = failed.grab().toImage();
  const QImage fine_image = fine.grab().toImage();
  // The failed tile's ground is red where the good one's is grey.
  const QColor failed_ground = failed_image.pixelColor(6, failed_image.height() / 2);
  const QColor fine_ground = fine_image.pixelColor(6, fine_image.height() / 2);
  // A grey has nearly equal red and green. Red must lead by more than 20 here: 61 against 40
  // passes and 60 against 40 does not. The good tile may differ by less than 12 either way, so no
  // colour satisfies both checks.
  EXPECT_GT(failed_ground.red(), failed_ground.green() + 20) << failed_ground.name().toStdString();
  EXPECT_LT(std::abs(fine_ground.red() - fine_ground.green()), 12) << fine_ground.name().toStdString();
  test::save_artifact(probe_of(window).timeline()->grab().toImage(), QStringLiteral("timeline_failed_tile"));
  test::save_artifact(window.grab().toImage(), QStringLiteral("window_failed_tile_1366"));
}

// A click on the sketch's row in the browser tree, which turns its eye.
void click_eye(BrowserTree& tree, const std::string& sketch) {
  for (int i = 0; i < tree.sketches_folder->childCount(); ++i) {
    QTreeWidgetItem* item = tree.sketches_folder->child(i);
    // The row's text may have something in front of the name, so only its end is compared; the
    // first match is clicked.
    if (item->text(0).endsWith(QString::fromStdString(sketch))) return tree.on_item_clicked(item, 0);
  }
  // A missing row is recorded as a failure without stopping the test, and the checks after the
  // call then fail as well.
  ADD_FAILURE() << "no row for " << sketch;
}

TEST(SketchEyeToggle, OffAndOnAgainLeavesTheDesignUnchanged) {
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 2");
  probe_of(window).document()->add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 2", 25.0, false, "New Body", std::nullopt}));
  dialogs.answer_file(part);
  // Saving clears the modified mark and sets the state that the clicks are measured against.
  ASSERT_TRUE(window.on_save_as_design());
  QFile file(part);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();

  for (const std::string sketch : {"Sketch 1", "Sketch 2"}) {  // shown, and hidden as its extrude reads it
    SCOPED_TRACE(sketch);
    // The starting state is read, not assumed, because the two sketches begin with opposite ones.
    const bool shown = probe_of(window).document()->sketches.find(sketch)->visible;
    click_eye(*probe_of(window).browser_tree(), sketch);
    // The mark may be updated only when events are processed, so it is waited for, here and after
    // the second click.
    QTRY_VERIFY(window.isWindowModified());
    EXPECT_EQ(probe_of(window).document()->sketches.find(sketch)->visible, !shown);
    click_eye(*probe_of(window).browser_tree(), sketch);
    // Nothing was saved in between, so the mark must go away because the design equals the saved
    // one again, not because of a save.
    QTRY_VERIFY(!window.isWindowModified());
    EXPECT_EQ(probe_of(window).document()->sketches.find(sketch)->visible, shown);
  }
  // The whole project text is compared byte for byte with the file, which would also show a change
  // that the visibility flags do not.
  EXPECT_EQ(QString::fromStdString(project_file_text(*probe_of(window).document())).toUtf8(), saved);
}

}  // namespace
}  // namespace corvalen::ui
