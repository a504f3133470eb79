/*
 * Checks the question asked before a feature is deleted and what each answer does to the design.
 * The wording is tested on its own first; then each feature of every sample project is deleted
 * from its timeline tile's menu with Cancel, which must leave the design as it was. Yes is then
 * given for the last and the first feature. The scripted dialogs supply the answers and record the
 * messages, so an answer has to be set before the menu entry is triggered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QMenu>

#include "core/design_report.h"
#include "core/sample_projects/sample_projects.h"
#include "main_window_test_support.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/feature_deletion.h"
#include "ui/shell/main_window.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::feature_names;

// Without readers the question is a single sentence. With readers it adds a warning and one bullet
// line for each name, in the order given.
TEST(FeatureDeletionQuestion, NamesTheFeatureAndWhatReadsIt) {
  const MessageRequest alone = feature_deletion_request(QStringLiteral("Box 1"), {});
  EXPECT_EQ(alone.kind, MessageKind::question);
  EXPECT_EQ(alone.title, QStringLiteral("Delete Feature"));
  EXPECT_EQ(alone.text, QStringLiteral("Delete \"Box 1\" from the history?"));
  EXPECT_EQ(alone.buttons, QMessageBox::Yes | QMessageBox::Cancel);
  // Cancel is the default, so pressing Enter without reading does not delete anything.
  EXPECT_EQ(alone.default_button, QMessageBox::Cancel);
  EXPECT_EQ(alone.button_texts.value(QMessageBox::Yes), QStringLiteral("Delete"));

  const MessageRequest read = feature_deletion_request(QStringLiteral("Sketch 1"), {"Extrude 1", "Loft 1"});
  EXPECT_EQ(read.text, QStringLiteral("Delete \"Sketch 1\" from the history?\n\nThese later features read it and may "
                                      "fail without it:\n  • Extrude 1\n  • Loft 1"));
}

struct SampleFeature {
  const char* name;
  // Direct readers only: Enclosure Profile lists Housing Extrude, but not the fillets that read
  // the extrude in turn.
  std::vector<const char*> dependants;
};

// The order of features matters, because the test matches them to the document by index.
struct SampleCase {
  const char* sample_id;
  std::vector<SampleFeature> features;  // in history order
};

// Every feature of the five samples and the later features that read it by sketch, plane, body or face name.
const std::vector<SampleCase>& sample_cases() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<SampleCase> cases{
      {"sensor_enclosure",
       {{"Enclosure Profile", {"Housing Extrude"}},
        {"Housing Extrude", {"Corner Fillets", "Enclosure Shell (2.5mm Wall)", "Front Sensor Port"}},
        {"Corner Fillets", {}},
        {"Enclosure Shell (2.5mm Wall)", {}},
        {"Front Sensor Port", {}}}},
      {"flange_bearing_mount",
       {{"Base Plate Sketch", {"Base Plate Extrude"}},
        {"Base Plate Extrude",
         {"Plate Corner Fillets", "Bearing Hub Sketch", "Main Shaft Bore (Ø26mm)", "M6 Mount Hole 1", "M6 Mount Hole 2",
          "M6 Mount Hole 3", "M6 Mount Hole 4"}},
        {"Plate Corner Fillets", {}},
        {"Bearing Hub Sketch", {"Bearing Hub Boss"}},
        {"Bearing Hub Boss", {}},
        {"Main Shaft Bore (Ø26mm)", {}},
        {"M6 Mount Hole 1", {}},
        {"M6 Mount Hole 2", {}},
        {"M6 Mount Hole 3", {}},
        {"M6 Mount Hole 4", {}}}},
      {"threaded_hex_block",
       {{"Hexagon Profile", {"Hex Body Extrude"}},
        {"Hex Body Extrude", {"Edge Chamfer", "M12x1.75 Tapped Bore"}},
        {"Edge Chamfer", {}},
        {"M12x1.75 Tapped Bore", {}}}},
      {"lofted_nozzle",
       {{"Base Rectangular Inlet", {"Nozzle Transition Loft"}},
        {"Outlet Plane (+40mm)", {"Top Circular Outlet"}},
        {"Top Circular Outlet", {"Nozzle Transition Loft"}},
        {"Nozzle Transition Loft", {"Internal Flow Bore"}},
        {"Internal Flow Bore", {}}}},
      {"machined_mounting_block",
       {{"Base Billet", {"Top Pocket Sketch", "Side M8x1.25 Tapped Port"}},
        {"Top Pocket Sketch", {"Milled Pocket Cut"}},
        {"Milled Pocket Cut", {}},
        {"Side M8x1.25 Tapped Port", {}}}},
  };
  return cases;
}

// Builds the text with the same function the window's question is compared to, so this checks
// which readers are named. The wording itself is pinned by the literal strings in the first test.
QString expected_question(const SampleFeature& feature) {
  QStringList dependants;
  // The names are read as UTF-8 because some hold characters outside ASCII, such as the Ø in the
  // shaft bore.
  for (const char* name : feature.dependants) dependants << QString::fromUtf8(name);
  return feature_deletion_request(QString::fromUtf8(feature.name), dependants).text;
}

// Chooses "Delete Feature" in the menu of the timeline tile at `index`, as a right click opens it.
void choose_delete_in_tile_menu(MainWindow& window, int index) {
  // The menu gets no parent, so the unique_ptr is its only owner and frees it on return. The index
  // must belong to an existing tile, and the tile is looked up anew on each call because deletions
  // change the list.
  std::unique_ptr<QMenu> menu(create_timeline_node_menu(*probe_of(window).timeline()->node_widgets[index], nullptr));
  // If no entry has this text, nothing is triggered and no question appears, which the callers
  // notice from the message count or the feature names.
  for (QAction* action : menu->actions())
    if (action->text() == QStringLiteral("Delete Feature")) action->trigger();
}

class DeletingASampleFeature : public ::testing::TestWithParam<SampleCase> {};

// The steps build on each other in one window: first Cancel on every feature, then two real
// deletions, then one undo.
TEST_P(DeletingASampleFeature, AsksNamingItsReadersAndCancelKeepsTheDesign) {
  const SampleCase& sample = GetParam();
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.on_load_sample_project(QString::fromUtf8(sample.sample_id));
  // The loop uses one index for both lists, so the sizes must agree before it starts.
  ASSERT_EQ(probe_of(window).document()->features.size(), sample.features.size());
  // Taken before any question is asked, as the baseline for showing that a cancelled deletion
  // leaves no trace in the design.
  const Value report = design_report(*probe_of(window).document());

  for (std::size_t i = 0; i < sample.features.size(); ++i) {
    SCOPED_TRACE(sample.features[i].name);
    ASSERT_EQ(probe_of(window).document()->features[i]->name, sample.features[i].name);
    // One answer is set for each question, ahead of the trigger that asks it.
    dialogs.answer_button(QMessageBox::Cancel);
    choose_delete_in_tile_menu(window, static_cast<int>(i));
    // Exactly one message more than in the previous round: no deletion goes without its question,
    // and none asks twice. It also makes back() refer to this feature's question.
    ASSERT_EQ(dialogs.messages.size(), i + 1);
    EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Delete Feature"));
    EXPECT_EQ(dialogs.messages.back().text, expected_question(sample.features[i]));
  }
  EXPECT_EQ(design_report(*probe_of(window).document()), report);
  // Neither loading the sample nor cancelling may mark the project as changed.
  EXPECT_FALSE(probe_of(window).has_unsaved_changes());

  // Delete removes the feature; the marker then stands after the features that are left.
  const int last = static_cast<int>(sample.features.size()) - 1;
  // The last feature goes first, so index 0 still means the first feature afterwards. In these
  // samples the last feature has no readers while the first has at least one, so both kinds of
  // deletion are covered.
  for (const int index : {last, 0}) {
    SCOPED_TRACE(index);
    // Read again in each round, because the second deletion starts from the list that the first
    // one left.
    QStringList expected = feature_names(*probe_of(window).document());
    expected.removeAt(index);
    dialogs.answer_button(QMessageBox::Yes);
    choose_delete_in_tile_menu(window, index);
    EXPECT_EQ(feature_names(*probe_of(window).document()), expected);
    // The marker counts the features it stands after, so at the end of the history it equals their
    // number, and the timeline shows one tile for each.
    EXPECT_EQ(probe_of(window).document()->timeline_index, expected.size());
    EXPECT_EQ(probe_of(window).timeline()->node_widgets.size(), expected.size());
  }
  EXPECT_TRUE(probe_of(window).has_unsaved_changes());

  // Ctrl+Z rolls the marker back; it does not bring a deleted feature back.
  const int marker = probe_of(window).document()->timeline_index;
  window.on_undo();
  // With the smallest samples, four features become two after the deletions, and the undo moves
  // the marker from 2 to 1 while both features stay in the list.
  EXPECT_EQ(probe_of(window).document()->timeline_index, marker - 1);
  EXPECT_EQ(probe_of(window).document()->features.size(), sample.features.size() - 2);
}

// The sample id names each case. GoogleTest accepts only letters, digits and underscores there, so
// a new id must keep to those.
INSTANTIATE_TEST_SUITE_P(EverySample, DeletingASampleFeature, ::testing::ValuesIn(sample_cases()),
                         [](const auto& row) { return std::string(row.param.sample_id); });

}  // namespace
}  // namespace corvalen::ui
