/*
 * Checks when the window treats its design as changed and what happens to that design when an
 * action would replace or close it. The first tests use DesignChanges directly, marking a document
 * and comparing it after edits. The next one makes changes through the window and watches the
 * title and the modified flag. A parameterised fixture then pairs each closing action with each
 * answer to the question and inspects the design, the title and the files afterwards. Dialog
 * answers are queued in ScriptedDialogs before the action that needs them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "core/features/primitive_features.h"
#include "core/project_file.h"
#include "core/records.h"
#include "core/sample_projects/sample_projects.h"
#include "closing_actions.h"
#include "main_window_test_support.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/design_changes.h"
#include "ui/shell/tutorials.h"
#include "ui/shell/welcome_hub.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::ClosingAction;
using test::closes_window;
using test::closing_action_name;
using test::feature_names;
using test::features_on_disk;
using test::perform_closing_action;
using test::shown_title;

// Adds one for each request with that title. Other boxes, such as "Save Error", are recorded in
// the same list but not counted.
int questions_asked(const test::ScriptedDialogs& dialogs) {
  int count = 0;
  for (const MessageRequest& request : dialogs.messages) count += request.title == QStringLiteral("Unsaved Changes");
  return count;
}

// Fixes the title that questions_asked counts by and the quoted design name that the fixture below
// searches for in the text.
TEST(DesignChangesRecord, TheQuestionOffersSaveDiscardAndCancel) {
  const MessageRequest request = unsaved_changes_request(QStringLiteral("part.cvln"));
  EXPECT_EQ(request.kind, MessageKind::question);
  EXPECT_EQ(request.title, QStringLiteral("Unsaved Changes"));
  EXPECT_EQ(request.text,
            QStringLiteral("The design \"part.cvln\" has changes that are not saved.\nSave them before going on?"));
  EXPECT_EQ(request.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  EXPECT_EQ(request.default_button, QMessageBox::Save);
  EXPECT_EQ(request.button_texts.value(QMessageBox::Discard), QStringLiteral("Discard"));
}

// Follows one document through marking, adding a box and moving the timeline marker, to show that
// the marker's position is part of what is compared.
TEST(DesignChangesRecord, ComparesWithTheDesignAsLastMarked) {
  Document document;
  DesignChanges changes;
  EXPECT_TRUE(changes.has_changes(document)) << "never marked: nothing says it was saved";
  changes.mark_unchanged(document);
  EXPECT_FALSE(changes.has_changes(document));
  test::add_box(document);
  EXPECT_TRUE(changes.has_changes(document));
  // Moving the marker back to 0 does not take the box out of the history, so the design still
  // differs from the empty one that was marked.
  document.set_timeline_index(0);
  EXPECT_TRUE(changes.has_changes(document));
  changes.mark_unchanged(document);
  document.set_timeline_index(1);
  EXPECT_TRUE(changes.has_changes(document));
  // The second mark was made at position 0, so 1 counts as a change and a return to 0 does not.
  document.set_timeline_index(0);
  EXPECT_FALSE(changes.has_changes(document)) << "a move undone leaves no change";
}

// Each change made straight to the history and notified, and what the design is once it is undone
// the same way: a change taken back leaves none, a whole number turned floating point is one.
TEST(DesignChangesRecord, ComparesEachFeatureAsTheFileWouldHoldIt) {
  struct Case {
    const char* what;
    std::function<void(Document&)> change, undo;
    bool changed_after_undo;
  };
  // Gives a writable reference to the first feature's length, going round the document's own
  // editing calls; this is why each use below is followed by notify_change.
  const auto length = [](Document& d) -> Value& { return d.features[0]->edit_parameters()["length"]; };
  // In the whole-number case the length starts as 40.0 and is put back as the integer 40. The
  // value is equal but would be written differently, so the design still counts as changed.
  const std::vector<Case> cases{
      {"parameter", [&](Document& d) { length(d) = 55.0; }, [&](Document& d) { length(d) = 40.0; }, false},
      {"parameter added", [](Document& d) { d.features[0]->edit_parameters()["note"] = "x"; },
       [](Document& d) { d.features[0]->edit_parameters().erase("note"); }, false},
      {"whole number", [&](Document& d) { length(d) = 55; }, [&](Document& d) { length(d) = 40; }, true},
      {"feature name", [](Document& d) { d.features[0]->name = "Block"; }, [](Document& d) { d.features[0]->name = "Box 1"; },
       false},
      {"design name", [](Document& d) { d.name = "Part"; }, [](Document& d) { d.name = "Untitled"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document document;
    test::add_box(document, "Box 1");
    // The undo steps put back 40, so the starting length has to be exactly that.
    ASSERT_EQ(length(document), 40.0);
    DesignChanges changes;
    changes.mark_unchanged(document);
    c.change(document);
    document.notify_change();
    EXPECT_TRUE(changes.has_changes(document));
    c.undo(document);
    document.notify_change();
    EXPECT_EQ(changes.has_changes(document), c.changed_after_undo);
  }

  Document unsavable;  // a value the file cannot hold: never the design as marked
  test::add_box(unsavable, "Box 1");
  length(unsavable) = std::nan("");
  DesignChanges changes;
  changes.mark_unchanged(unsavable);
  unsavable.notify_change();
  // Nothing was altered between the mark and this check, yet the answer must be that there are
  // changes, so that such a design is never taken for saved.
  EXPECT_TRUE(changes.has_changes(unsavable));
}

// Every change through the document marks the design; Save, Save As and Open take the mark away.
TEST(UnsavedChangesMark, EveryChangeThroughTheDocumentCounts) {
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  const QString model = folder.filePath(QStringLiteral("model.stl"));
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  test::add_box(*probe_of(window).document(), "Box 1");
  // Exports the box first so that the import case further down has a model file to read.
  dialogs.answer_file(model);
  window.on_export_stl();
  ASSERT_TRUE(QFile::exists(model));

  // The cases run in order on one window, each starting from the design the one before it left.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"feature added",
       [&] {
         window.on_create_box();
         probe_of(window).feature_panel()->on_ok_clicked();
       }},
      {"feature edited",
       [&] { probe_of(window).document()->edit_feature(probe_of(window).document()->features[0]->feature_id, Value{{"length", 55.0}}); }},
      {"feature removed", [&] { probe_of(window).document()->remove_feature_at(0); }},
      {"marker moved", [&] { window.on_undo(); }},
      {"model imported",
       [&] {
         dialogs.answer_file(model);
         window.on_import_design();
       }},
      {"sketch finished",
       [&] {
         window.on_start_interactive_sketch();
         window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
         window.on_finish_sketch();
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    dialogs.answer_file(part);
    // Saving to the same path at the start of each round gives a clean title and flag, whatever
    // the round before left behind.
    ASSERT_TRUE(window.on_save_as_design());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shown_title(window), QStringLiteral("Corvalen — part.cvln"));
    const QStringList before = feature_names(*probe_of(window).document());
    change();
    EXPECT_TRUE(probe_of(window).has_unsaved_changes());
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shown_title(window), QStringLiteral("*Corvalen — part.cvln"));
    EXPECT_TRUE(window.on_save_design());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shown_title(window), QStringLiteral("Corvalen — part.cvln"));
    // Some changes use the first feature, so an emptied design gets a box again. That makes it
    // modified, which the next round's Save As clears.
    if (feature_names(*probe_of(window).document()).isEmpty()) test::add_box(*probe_of(window).document(), "Box 1");
  }

  // Leaves an unsaved box in the design, so Open has to ask; Discard lets it go on, and the loaded
  // file must count as unchanged.
  test::add_box(*probe_of(window).document(), "Box 9");
  dialogs.answer_file(part);
  dialogs.answer_button(QMessageBox::Discard);
  ASSERT_TRUE(window.on_open_design());
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(shown_title(window), QStringLiteral("Corvalen — part.cvln"));
}

// How the question is answered and whether the save that follows works; no_changes stands for the
// case where no question may come up.
enum class Outcome { no_changes, save, save_as, discard, cancel, failing_save };

// These words become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
std::string outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::no_changes: return "NoChanges";
    case Outcome::save: return "Save";
    case Outcome::save_as: return "SaveAsUntitled";
    case Outcome::discard: return "Discard";
    case Outcome::cancel: return "Cancel";
    case Outcome::failing_save: return "FailingSave";
  }
  return {};
}

// Each action that replaces or closes the design, after each answer: what the design, the files and
// the title are afterwards. Designs with a file start saved as part.cvln holding "Box 1", then gain
// "Box 2"; the untitled ones (Save As, failing save) hold "Box 1" only.
class ReplacingTheDesign : public ::testing::TestWithParam<std::tuple<ClosingAction, Outcome>> {
 protected:
  // Prepares a second design on disk for Open and Import, with a cylinder so that it cannot be
  // confused with the boxes in the window.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Document other_design("Other Design");
    other_design.add_feature(std::make_unique<CylinderFeature>("Cylinder 1", CylinderParams{}));
    ASSERT_TRUE(save_project(other_design, other.toStdString()).ok);
    // An ordinary file takes the name that the path in impossible uses as a folder, so saving to
    // blocker/inside.cvln has to fail.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  ClosingAction action() const { return std::get<0>(GetParam()); }
  Outcome outcome() const { return std::get<1>(GetParam()); }
  // Both outcomes need a design without a file, so that answering Save leads on to a request for a
  // path.
  bool untitled() const { return outcome() == Outcome::save_as || outcome() == Outcome::failing_save; }
  bool closes() const { return closes_window(action()); }

  void perform() { perform_closing_action(window, action()); }

  // The design and title once the action went ahead.
  std::pair<QStringList, QString> replaced() const {
    const QString sample = QString::fromStdString(SAMPLE_PROJECTS.front().title);
    switch (action()) {
      case ClosingAction::open:
      case ClosingAction::import_project: return {{"Cylinder 1"}, QStringLiteral("Corvalen — other.cvln")};
      case ClosingAction::sample: {
        // Builds the sample separately and takes the expected names from it, so a change to the
        // sample needs no change here.
        Document built;
        SAMPLE_PROJECTS.front().builder(built);
        return {feature_names(built), QStringLiteral("Corvalen — ") + sample + QStringLiteral(" [Sample Project]")};
      }
      case ClosingAction::tutorial: return {{}, QStringLiteral("Corvalen — Tutorial: ") + INTERACTIVE_TUTORIALS.front().title};
      // Covers the new-design actions, which leave an empty design. Those that close the window
      // also fall here, but the test does not call replaced() for them.
      default: return {{}, WINDOW_TITLE};
    }
  }

  // The order of these members matters: the paths are made from the folder, which must exist
  // first, and the window comes last so that it is destroyed before the dialogs and the folder.
  QTemporaryDir folder;
  const QString part = folder.filePath(QStringLiteral("part.cvln"));
  const QString other = folder.filePath(QStringLiteral("other.cvln"));
  const QString saved_as = folder.filePath(QStringLiteral("saved.cvln"));
  const QString impossible = folder.filePath(QStringLiteral("blocker/inside.cvln"));
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_P(ReplacingTheDesign, AsksOnceAndGoesOnOnlyWhenTheChangesAreSafe) {
  // Closing is judged by whether the window is still visible, so it has to be on screen first.
  if (closes()) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  test::add_box(*probe_of(window).document(), "Box 1");
  if (!untitled()) {
    dialogs.answer_file(part);
    ASSERT_TRUE(window.on_save_as_design());
    // part.cvln now holds "Box 1" while the window holds both boxes, so the file shows afterwards
    // whether the changes were saved.
    if (outcome() != Outcome::no_changes) test::add_box(*probe_of(window).document(), "Box 2");
  }
  const QStringList design_before = feature_names(*probe_of(window).document());
  const QString title_before = shown_title(window);
  // Confirms the starting state. Untitled designs are modified because their "Box 1" was never
  // saved.
  ASSERT_EQ(window.isWindowModified(), outcome() != Outcome::no_changes);
  // Drops the requests recorded during the setup, so that the counts below belong to the action
  // alone.
  dialogs.messages.clear();
  dialogs.file_requests.clear();

  if (action() == ClosingAction::open || action() == ClosingAction::import_project) dialogs.answer_file(other);
  switch (outcome()) {
    case Outcome::no_changes: break;
    case Outcome::save: dialogs.answer_button(QMessageBox::Save); break;
    case Outcome::save_as:
      dialogs.answer_button(QMessageBox::Save);
      dialogs.answer_file(saved_as);
      break;
    case Outcome::failing_save:
      dialogs.answer_button(QMessageBox::Save);
      dialogs.answer_file(impossible);
      break;
    case Outcome::discard: dialogs.answer_button(QMessageBox::Discard); break;
    case Outcome::cancel: dialogs.answer_button(QMessageBox::Cancel); break;
  }
  perform();

  // Cancel and a failed save are the two outcomes that must stop the action and keep the design.
  const bool goes_on = outcome() != Outcome::cancel && outcome() != Outcome::failing_save;
  EXPECT_EQ(questions_asked(dialogs), outcome() == Outcome::no_changes ? 0 : 1);
  if (outcome() != Outcome::no_changes) {
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages[0].text.contains(untitled() ? QStringLiteral("\"Untitled\"")
                                                             : QStringLiteral("\"part.cvln\"")));
  }
  // Exactly two boxes: the question, then the error. The failure must not bring the question up a
  // second time.
  if (outcome() == Outcome::failing_save) {
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("Save Error"));
  }

  // The design and the title.
  if (closes()) {
    EXPECT_EQ(window.isVisible(), !goes_on);
    // Closing hides the window but does not empty its design, even after Discard.
    EXPECT_EQ(feature_names(*probe_of(window).document()), design_before);
    QString title_after = title_before;
    // Saving gives a title without the star. After Discard the starred title stays, since nothing
    // was saved.
    if (outcome() == Outcome::save) title_after = QStringLiteral("Corvalen — part.cvln");
    if (outcome() == Outcome::save_as) title_after = QStringLiteral("Corvalen — saved.cvln");
    EXPECT_EQ(shown_title(window), title_after);
  } else if (goes_on) {
    const auto [design, title] = replaced();
    EXPECT_EQ(feature_names(*probe_of(window).document()), design);
    EXPECT_EQ(shown_title(window), title);
    EXPECT_FALSE(window.isWindowModified());
  } else {
    EXPECT_EQ(feature_names(*probe_of(window).document()), design_before);
    EXPECT_EQ(shown_title(window), title_before);
    EXPECT_TRUE(window.isWindowModified());
  }

  // The files.
  const QStringList one_box{"Box 1"};
  // Only Save brings "Box 2" into part.cvln; after Discard or Cancel the file still holds "Box 1"
  // alone. A missing file reads as "(no file)".
  EXPECT_EQ(features_on_disk(part), untitled() ? QStringList{"(no file)"}
                                               : (outcome() == Outcome::save ? design_before : one_box));
  EXPECT_EQ(features_on_disk(saved_as), outcome() == Outcome::save_as ? one_box : QStringList{"(no file)"});
  EXPECT_FALSE(QFile::exists(impossible));
  // The design being opened must not be overwritten by the one it replaces.
  EXPECT_EQ(features_on_disk(other), QStringList{"Cylinder 1"});
}

// Eight actions with six outcomes give 48 tests, each named after its action and outcome, with an
// ending such as "_FailingSave".
INSTANTIATE_TEST_SUITE_P(
    EveryActionAndAnswer, ReplacingTheDesign,
    ::testing::Combine(::testing::Values(ClosingAction::exit, ClosingAction::close_window, ClosingAction::new_design, ClosingAction::open,
                                         ClosingAction::import_project, ClosingAction::sample, ClosingAction::tutorial, ClosingAction::hub_new),
                       ::testing::Values(Outcome::no_changes, Outcome::save, Outcome::save_as, Outcome::discard,
                                         Outcome::cancel, Outcome::failing_save)),
    [](const auto& row) { return closing_action_name(std::get<0>(row.param)) + "_" + outcome_name(std::get<1>(row.param)); });

TEST(UnsavedChangesQuestion, TheProgramStartsAndEndsWithoutOneWhenNothingChanged) {
  test::ScriptedDialogs dialogs;
  MainWindow window;  // as the program makes it, the hub shown
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(shown_title(window), WINDOW_TITLE);
  // Closes through the QWindow and not by calling the widget's own close().
  window.windowHandle()->close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(dialogs.messages.empty());
}

// Closing the hub is not a way of replacing the design, so even unsaved changes must stay in place
// without a question.
TEST(UnsavedChangesQuestion, TheHubCloseButtonKeepsALoadedSample) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.on_load_sample_project(QStringLiteral("flange_bearing_mount"));
  test::add_box(*probe_of(window).document(), "Extra Box");
  const QStringList design = feature_names(*probe_of(window).document());
  const QString title = shown_title(window);
  // Ten features from the sample and the extra box; the test stops here if the sample did not load
  // as expected.
  ASSERT_EQ(design.size(), 11);
  window.on_show_welcome_hub();
  EXPECT_EQ(probe_of(window).welcome_hub()->btn_close->toolTip(), QStringLiteral("Close Welcome Hub and keep the current design"));
  QTest::mouseClick(probe_of(window).welcome_hub()->btn_close, Qt::LeftButton);
  EXPECT_TRUE(probe_of(window).welcome_hub()->isHidden());
  EXPECT_EQ(feature_names(*probe_of(window).document()), design);
  EXPECT_EQ(shown_title(window), title);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace corvalen::ui
