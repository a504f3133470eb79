/*
 * Drives a MainWindow built in the test process and checks how commands, edits and key presses
 * change the design, the inspector form, the viewport and the status line. Probes reach the
 * window's private parts, so a test can hand a value map straight to the confirm handler, or fill
 * in the form and click OK. The usual path is to seed a document, open a command or a stored
 * feature, confirm it, then compare the document with a snapshot. The recurring contract is that a
 * refusal leaves the document as it was and, where a form was open, keeps it open for another try.
 * Key tests must first show and activate the window through show_active.
 */
#include <gtest/gtest.h>

#include <set>

#include <QSplitter>
#include <QTest>

#include "core/design_report.h"
#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/plane_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sweep_feature.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"
#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "support/viewport_probe.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::add_box;
using test::add_rectangle_sketch;
using test::status_of;

// Collects ids in history order, so comparing two snapshots reveals a feature that was replaced or
// moved even when the names and the count still match.
std::vector<std::string> feature_ids(const Document& document) {
  std::vector<std::string> ids;
  for (const auto& feature : document.features) ids.push_back(feature->feature_id);
  return ids;
}

// Compares four separate traces of the design, since a rollback could restore the saved text and
// still lose feature ids, the timeline position or the bodies.
TEST(MainWindowCommit, ARejectedBoxLeavesTheDesignExactlyAsItWas) {
  // Declared ahead of the window so that it is destroyed after it. The message box of a refusal
  // ends up in its messages list, where the test can read the title.
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  // Of the two features only the box stays active. A commit that fails here must bring back
  // position 1, not simply move to the end of the history.
  probe_of(window).document()->set_timeline_index(1);
  const std::string text = project_file_text(*probe_of(window).document());
  const std::vector<std::string> ids = feature_ids(*probe_of(window).document());
  const std::vector<std::string> bodies = probe_of(window).document()->bodies.keys();

  window.on_create_box();
  // The map goes straight to the confirm handler, so the zero length does not depend on what the
  // form's spin boxes would let a user enter.
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("box"), Value{{"length", 0.0}, {"width", 10.0}, {"height", 10.0}});
  EXPECT_EQ(project_file_text(*probe_of(window).document()), text);
  EXPECT_EQ(feature_ids(*probe_of(window).document()), ids);
  EXPECT_EQ(probe_of(window).document()->timeline_index, 1);
  EXPECT_EQ(probe_of(window).document()->bodies.keys(), bodies);

  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(frame_of(probe_of(window).feature_panel()).error_banner_frame->isHidden());
  EXPECT_TRUE(status_of(window).startsWith(QStringLiteral("⚠ Cannot Apply Box: "))) << status_of(window).toStdString();
  // An assertion that stops the test, because the next line reads element 0 and would run past the
  // end of an empty list.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cannot Apply Box"));
}

// Runs one fillet command twice, first with a radius the box cannot take and then with one it can,
// without picking again in between. The second OK can only work if the refusal kept both the
// picking mode and the picked edges.
TEST(MainWindowCommit, AFailingFilletReturnsToEdgePickingWithTheSameEdges) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document(), "Box 1", 10.0);
  window.on_fillet();
  // No mouse click takes place, so the test does both halves of one: it stores the picks in the
  // viewport and then emits the signal that brings the indices to the form. Leaving out either
  // would let the viewport and the form disagree about the selection.
  ViewportProbe::picks(*probe_of(window).viewport()).selected_edges = {EdgeRef{"Body 1", 0}, EdgeRef{"Body 1", 1}};
  Q_EMIT probe_of(window).viewport()->edge_selection_changed(QStringLiteral("Body 1"), QList<int>{0, 1});
  EXPECT_EQ(status_of(window), QStringLiteral("Selected 2 edge(s) on 'Body 1'. Click more edges, or click OK / press "
                                              "Enter to apply."));
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).selected_edge_indices, (std::vector<int>{0, 1}));
  fields_of(probe_of(window).feature_panel()).spin_radius->setValue(40.0);
  test::click_ok(*probe_of(window).feature_panel());

  // The count of 1 is the box alone, so the refused fillet did not stay in the history.
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(frame_of(probe_of(window).feature_panel()).error_banner_frame->isHidden());
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "edge_picker");
  EXPECT_EQ(probe_of(window).viewport()->picks().selected_edges, (std::set<EdgeRef>{EdgeRef{"Body 1", 0}, EdgeRef{"Body 1", 1}}));
  EXPECT_TRUE(status_of(window).startsWith(QStringLiteral("⚠ Cannot Apply Fillet: ")));

  // Only the radius changes. The final message still counts 2 clicked edges, which shows that they
  // came from the first attempt.
  fields_of(probe_of(window).feature_panel()).spin_radius->setValue(1.0);
  test::click_ok(*probe_of(window).feature_panel());
  ASSERT_EQ(probe_of(window).document()->features.size(), 2u);
  EXPECT_EQ(probe_of(window).document()->features[1]->name, "Fillet 1");
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  // Success must undo what the refusal kept: the mode returns to auto and the picks are emptied,
  // so a later command does not inherit these edges.
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
  EXPECT_TRUE(probe_of(window).viewport()->picks().selected_edges.empty());
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Applied Fillet (Radius: 1.0 mm on 2 clicked edge(s))"));
}

// A new name takes the lowest number that is free in the whole history, including features beyond
// the timeline marker. Counting just the active features would give a second Extrude 1 here.
TEST(MainWindowCommit, NewNamesSkipEveryNameInTheHistory) {
  MainWindow window(nullptr, false);
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  for (const char* name : {"Extrude 1", "Extrude 2"})
    probe_of(window).document()->add_feature(
        std::make_unique<ExtrudeFeature>(name, ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  probe_of(window).document()->set_timeline_index(1);  // both extrudes rolled back
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("extrude"),
                                    Value{{"sketch_name", "Sketch 1"}, {"distance", 5.0}, {"operation", "New Body"}});
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Extrude feature 'Extrude 3' (New Body +5.0 mm) created!"));
  EXPECT_FALSE(probe_of(window).document()->sketches.find("Sketch 1")->visible);

  // Moves the marker to the end so that the boxes come after the sketch and the three extrudes.
  // The index used for the removal below relies on this.
  probe_of(window).document()->set_timeline_index(static_cast<int>(probe_of(window).document()->features.size()));
  add_box(*probe_of(window).document(), "Box 1");
  add_box(*probe_of(window).document(), "Box 2");
  const Value box{{"length", 10.0}, {"width", 10.0}, {"height", 10.0}};
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("box"), box);
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Created Box 3 (10.0x10.0x10.0 mm)"));
  // The sketch and three extrudes fill indices 0 to 3, which puts Box 1 at 4. With it gone, Box 2
  // and Box 3 remain, so the next name is Box 1 again, whereas the highest number plus one would
  // give Box 4.
  probe_of(window).document()->remove_feature(probe_of(window).document()->features[4]->feature_id);  // "Box 1"
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("box"), box);
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Created Box 1 (10.0x10.0x10.0 mm)"));
}

// After a refused edit the window must still know which feature it is editing. If it forgot, the
// second OK would add another extrude and the history would hold 3 features instead of 2.
TEST(MainWindowEdit, AFailedEditRestoresTheOldValuesAndTheNextOkEditsTheSameFeature) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  probe_of(window).document()->add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 20.0, false, "New Body", std::nullopt}));
  const std::string id = probe_of(window).document()->features[1]->feature_id;
  // A copy, not a reference, so it keeps the values from before the edit for the comparison after
  // the refusal.
  const Value stored = probe_of(window).document()->features[1]->parameters;

  window.on_edit_feature(QString::fromStdString(id));
  EXPECT_EQ(probe_of(window).editing_feature_id(), std::optional<std::string>(id));
  ASSERT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("extrude"));
  fields_of(probe_of(window).feature_panel()).spin_dist->setValue(0.0);
  test::click_ok(*probe_of(window).feature_panel());
  EXPECT_EQ(probe_of(window).document()->features[1]->parameters, stored);
  // The trial run with distance 0 must not leave its error on the feature, because the restored
  // values are valid.
  EXPECT_TRUE(probe_of(window).document()->features[1]->error_message.empty());
  EXPECT_EQ(probe_of(window).editing_feature_id(), std::optional<std::string>(id));
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_TRUE(status_of(window).startsWith(QStringLiteral("⚠ Cannot Update Extrude 1: ")));

  fields_of(probe_of(window).feature_panel()).spin_dist->setValue(35.0);
  test::click_ok(*probe_of(window).feature_panel());
  ASSERT_EQ(probe_of(window).document()->features.size(), 2u);
  EXPECT_DOUBLE_EQ(probe_of(window).document()->features[1]->parameters["distance"].get<double>(), 35.0);
  EXPECT_FALSE(probe_of(window).editing_feature_id().has_value());
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Updated 'Extrude 1' parameters and recomputed!"));
}

// A feature beyond the timeline marker takes no part in the current model, yet an edit of it must
// still be tried out. Radius 2 has to pass and radius 40 has to fail, both while the fillet is
// rolled back.
TEST(MainWindowEdit, ARolledBackFeatureIsJudgedOnItsOwnMerits) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document(), "Box 1", 10.0);
  probe_of(window).document()->add_feature(std::make_unique<FilletFeature>("Fillet 1", FilletParams{"Body 1", 1.0, "all", {}}));
  probe_of(window).document()->set_timeline_index(1);
  // This reference is read again after both edits, so the test relies on an edit changing the
  // feature in place and not swapping in a new object.
  BaseFeature& fillet = *probe_of(window).document()->features[1];
  // Planted so that a check which merely reads the existing error would wrongly refuse the valid
  // radius 2 below.
  fillet.error_message = "A stale sentence from an earlier run.";
  const QString id = QString::fromStdString(fillet.feature_id);

  window.on_edit_feature(id);
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("fillet"), Value{{"radius", 2.0}});
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Updated 'Fillet 1' parameters and recomputed!"));
  EXPECT_DOUBLE_EQ(fillet.parameters["radius"].get<double>(), 2.0);

  window.on_edit_feature(id);
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("fillet"), Value{{"radius", 40.0}});
  EXPECT_TRUE(status_of(window).startsWith(QStringLiteral("⚠ Cannot Update Fillet 1: ")));
  // The value to return to is 2, from the edit that succeeded just before, and not the 1 that the
  // fillet was created with.
  EXPECT_DOUBLE_EQ(fillet.parameters["radius"].get<double>(), 2.0);
  EXPECT_EQ(probe_of(window).editing_feature_id(), std::optional<std::string>(id.toStdString()));
  // Judging the fillet may need it to be active for a moment, but the marker has to be back at 1
  // afterwards.
  EXPECT_EQ(probe_of(window).document()->timeline_index, 1);
}

// Losing the target ends the edit but not the form: the id is cleared while the typed values stay.
// The next OK therefore creates a feature instead of failing again on the missing id.
TEST(MainWindowEdit, AnEditWhoseFeatureVanishedSaysSoAndKeepsTheForm) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  // Removes the feature directly in the document while its form is open, so the id held by the
  // window no longer matches anything.
  probe_of(window).document()->remove_feature(probe_of(window).document()->features[0]->feature_id);
  test::click_ok(*probe_of(window).feature_panel());
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(probe_of(window).editing_feature_id().has_value());
  EXPECT_EQ(status_of(window), QStringLiteral("⚠ Cannot Update Feature: The feature being edited no longer exists; "
                                              "nothing was changed."));
  test::click_ok(*probe_of(window).feature_panel());  // the kept values now make a new box
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);
}

// An edit request that cannot open a form must leave the form already on screen alone, and must
// not turn its pending creation into an edit.
TEST(MainWindowEdit, FormlessKindsAndUnknownIdsOpenNothing) {
  MainWindow window(nullptr, false);
  // The sphere is created at once without a form, so it becomes feature 0 and serves as the kind
  // that has none.
  window.on_create_sphere();
  window.on_create_box();
  window.on_edit_feature(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  window.on_edit_feature(QStringLiteral("no-such-id"));
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("box"));
  EXPECT_FALSE(probe_of(window).editing_feature_id().has_value());
  // Were an editing id left over from the two requests above, this OK would be taken as an edit.
  // Instead it adds the box as feature 1.
  test::click_ok(*probe_of(window).feature_panel());
  ASSERT_EQ(probe_of(window).document()->features.size(), 2u);
  EXPECT_EQ(probe_of(window).document()->features[1]->feature_type, FeatureType::BOX);
}

// A design holding the kinds that the sample designs lack.
void add_other_kinds(Document& document) {
  // Later features refer to sketches and bodies by name, so the order matters: Ring comes before
  // Revolve 1, and Dot and Path come before Sweep 1. Renaming an input means changing its users
  // too.
  add_rectangle_sketch(document, "Base");
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Base", 20.0, false, "New Body", std::nullopt}));
  document.add_feature(std::make_unique<CylinderFeature>("Cylinder 1", CylinderParams{}));
  SketchParams ring;
  ring.plane_name = "XZ Plane";
  // A width of 4 centred at 60 spans 58 to 62, which keeps the profile clear of the sketch's
  // origin when it is revolved.
  ring.entities = Value::array({Value{{"type", "rectangle"}, {"width", 4.0}, {"height", 4.0}, {"center_x", 60.0}}});
  document.add_feature(std::make_unique<SketchFeature>("Ring", ring));
  document.add_feature(std::make_unique<RevolveFeature>("Revolve 1", RevolveParams{"Ring", "Z", 360.0, "New Body", {}}));
  SketchParams path;
  path.plane_name = "XZ Plane";
  // This one open line serves twice, as the path of the sweep and as the profile of the rib.
  path.entities = Value::array({Value{{"type", "line"}, {"p1", {0.0, 0.0}}, {"p2", {0.0, 30.0}}}});
  document.add_feature(std::make_unique<SketchFeature>("Path", path));
  SketchParams dot;
  dot.entities = Value::array({Value{{"type", "circle"}, {"radius", 2.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  document.add_feature(std::make_unique<SketchFeature>("Dot", dot));
  document.add_feature(std::make_unique<SweepFeature>("Sweep 1", SweepParams{"Dot", "Path", "New Body", {}}));
  document.add_feature(std::make_unique<RibFeature>("Rib 1", RibParams{"Path", 2.0, 10.0, true, "Body 1"}));
  document.add_feature(std::make_unique<EmbossFeature>("Emboss 1", EmbossParams{"Dot", 1.5, "Raise", "Body 1"}));
  document.add_feature(std::make_unique<MirrorFeature>("Mirror 1", MirrorParams{"Body 2", "YZ", true}));
  MoveParams move;
  move.body_name = "Body 2";
  move.dz = 5.0;
  document.add_feature(std::make_unique<MoveFeature>("Move 1", move));
  document.add_feature(std::make_unique<ScaleFeature>("Scale 1", ScaleParams{"Body 2", 1.5}));
  // The two planes differ in plane_type, and APlaneOpensTheFormOfItsType finds them by the names
  // Plane 1 and Plane 2, so those names must stay.
  PlaneParams angle;
  angle.plane_type = "angle";
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1", angle));
  PlaneParams mid;
  mid.plane_type = "midplane";
  mid.distance = 40.0;
  document.add_feature(std::make_unique<PlaneFeature>("Plane 2", mid));
}

// Opens each feature for editing and presses OK untouched; returns the kinds opened.
std::set<FeatureType> edit_each_untouched(MainWindow& window) {
  std::set<FeatureType> opened;
  // Both snapshots are taken once, before the loop. Each round is compared with the untouched
  // design, so small changes cannot pile up unseen from one feature to the next.
  const Value report = design_report(*probe_of(window).document());
  const std::string text = project_file_text(*probe_of(window).document());
  for (std::size_t i = 0; i < probe_of(window).document()->features.size(); ++i) {
    const BaseFeature& feature = *probe_of(window).document()->features[i];
    if (feature.feature_type == FeatureType::SKETCH) continue;  // reopens in the sketcher, not in a form
    SCOPED_TRACE(feature.name);
    // A feature that already carries an error may be refused again when confirmed, so only healthy
    // ones must close the form. The design must stay the same in both cases.
    const bool was_ok = feature.error_message.empty();
    // A refused feature leaves its form open. Without hiding it first, the next kind without a
    // form would seem to have opened one and would be counted wrongly.
    probe_of(window).feature_panel()->hide();
    window.on_edit_feature(QString::fromStdString(feature.feature_id));
    if (probe_of(window).feature_panel()->isHidden()) continue;  // no form for this kind
    opened.insert(feature.feature_type);
    test::click_ok(*probe_of(window).feature_panel());
    if (was_ok) {
      EXPECT_TRUE(probe_of(window).feature_panel()->isHidden()) << status_of(window).toStdString();
    }
    EXPECT_EQ(design_report(*probe_of(window).document()), report);
    EXPECT_EQ(project_file_text(*probe_of(window).document()), text) << "the file would change";
    // A refused OK keeps the editing id, so it is cleared here to let the next feature start from
    // a clean state.
    probe_of(window).editing_feature_id().reset();
  }
  return opened;
}

// Pools the kinds opened across the samples and the extra design, then compares them with the full
// list of kinds that have a form. Opening a form and confirming it unchanged must not alter the
// saved text, for instance through rounding in a field.
TEST(MainWindowEdit, EveryKindOpenedAndConfirmedUntouchedLeavesTheDesignAsItWas) {
  test::ScriptedDialogs dialogs;
  std::set<FeatureType> opened;
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    SCOPED_TRACE(sample.id);
    MainWindow window(nullptr, false);
    window.on_load_sample_project(QString::fromStdString(sample.id));
    opened.merge(edit_each_untouched(window));
    EXPECT_FALSE(window.isWindowModified()) << "the title shows the design changed";
  }
  MainWindow window(nullptr, false);
  add_other_kinds(*probe_of(window).document());
  opened.merge(edit_each_untouched(window));
  // Equality works both ways: a kind that lost its form fails, and so does a new form not listed
  // here. Box, loft, fillet, chamfer, shell and hole are not in add_other_kinds, so the samples
  // have to supply them.
  const std::set<FeatureType> with_forms = {
      FeatureType::BOX,    FeatureType::CYLINDER, FeatureType::EXTRUDE, FeatureType::REVOLVE,
      FeatureType::SWEEP,  FeatureType::LOFT,     FeatureType::RIB,     FeatureType::EMBOSS,
      FeatureType::FILLET, FeatureType::CHAMFER,  FeatureType::SHELL,   FeatureType::MIRROR,
      FeatureType::MOVE,   FeatureType::SCALE,    FeatureType::HOLE,    FeatureType::PLANE};
  EXPECT_EQ(opened, with_forms);
}

// Both features are of kind PLANE, so the form must be chosen by the stored plane_type. The second
// pass also shows that the inspector switches from one plane form to the other while open.
TEST(MainWindowEdit, APlaneOpensTheFormOfItsType) {
  MainWindow window(nullptr, false);
  add_other_kinds(*probe_of(window).document());
  for (const auto& [name, tool] : {std::pair{"Plane 1", "angle_plane"}, std::pair{"Plane 2", "midplane"}}) {
    for (const auto& feature : probe_of(window).document()->features)
      if (feature->name == name) window.on_edit_feature(QString::fromStdString(feature->feature_id));
    EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QString::fromUtf8(tool));
  }
}

TEST(MainWindowEdit, TheTimelineOpensAFeatureForEditing) {
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  // Emits the timeline's own signal instead of calling on_edit_feature, so the connection between
  // the two is what is tested.
  Q_EMIT probe_of(window).timeline()->edit_feature_requested(QString::fromStdString(probe_of(window).document()->features[0]->feature_id));
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("box"));
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_l->value(), 40.0);
}

// Qt delivers shortcuts according to the active window, so a key test is meaningful only when this
// returns true. The wait ends with false if the window system does not activate the window in
// time.
bool show_active(MainWindow& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// The same keys serve two targets: an open form, and the extrude arrow when no form is open. Each
// target is tried with a cancel and with a commit.
TEST(MainWindowKeys, EnterAndEscapeReachTheInspectorAndTheArrow) {
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_active(window));
  window.on_create_box();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(status_of(window), QStringLiteral("Command cancelled."));

  window.on_create_box();
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);

  // The arrow alone: Escape hides it, Return commits it as a cut of the last sketch.
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  // Places the arrow without opening a form, so the next key press has only the arrow to act on.
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, 25.0);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(probe_of(window).document()->features.size(), 2u);

  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, -10.0);
  // The keypad's Enter is a different key code from Return in Qt, so it needs its own check. With
  // the arrow at -10 and no operation given, the negative distance is what makes this a cut.
  QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(probe_of(window).document()->features.size(), 3u);
  const BaseFeature& cut = *probe_of(window).document()->features[2];
  EXPECT_EQ(cut.name, "Extrude 1");
  EXPECT_EQ(cut.parameters["operation"], "Cut");
  EXPECT_EQ(cut.parameters["sketch_name"], "Sketch 1");
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Extrude feature 'Extrude 1' (Cut -10.0 mm) created!"));
}

// The arrow has no form to fall back to, so a refusal here ends the command: the arrow disappears,
// no form opens and the sketch remains visible for another try.
TEST(MainWindowKeys, AnArrowExtrudeThatIsRefusedLeavesItsSketchShownAndTheInspectorClosed) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_active(window));
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  // An arrow at distance 0 is active but describes no solid, which makes the commit fail.
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, 0.0);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);
  ASSERT_NE(probe_of(window).document()->sketches.find("Sketch 1"), nullptr);
  EXPECT_TRUE(probe_of(window).document()->sketches.find("Sketch 1")->visible);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(status_of(window), QStringLiteral("⚠ Cannot Apply Extrude: Extrude generated an invalid solid."));
}

// With sketch mode and a form both active, two parts of the window could claim Return. The banner
// on the form is the proof that the form received it.
TEST(MainWindowKeys, ReturnConfirmsAnOpenFormEvenInSketchMode) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_active(window));
  probe_of(window).viewport()->enter_sketch_mode(default_sketch_plane_record());
  probe_of(window).feature_panel()->show_sketch_pattern();
  QTest::keyClick(&window, Qt::Key_Return);
  // No shape to pattern: the sketch manager's refusal keeps the form open with its banner.
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(frame_of(probe_of(window).feature_panel()).error_banner_frame->isHidden());
  EXPECT_TRUE(status_of(window).startsWith(QStringLiteral("⚠ Cannot Create Sketch Pattern: ")));
}

// Cancelling from the viewport must end the whole command. If only the picking stopped, the
// chamfer form would stay open with no way to choose edges.
TEST(MainWindowKeys, ThePickerCancelClosesTheOpenForm) {
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  window.on_chamfer();
  Q_EMIT probe_of(window).viewport()->mode_cancelled();
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
  EXPECT_EQ(status_of(window), QStringLiteral("Command cancelled."));
}

TEST(MainWindowLook, AModelWithTheInspectorOpen) {
  MainWindow window(nullptr, false);
  window.on_load_sample_project(QStringLiteral("flange_bearing_mount"));
  ASSERT_TRUE(show_active(window));
  // Should the sample hold several fillets, each opens in turn and the last one stays in the
  // picture. If it held none, the assertion below would stop the test.
  for (const auto& feature : probe_of(window).document()->features)
    if (feature->feature_type == FeatureType::FILLET) window.on_edit_feature(QString::fromStdString(feature->feature_id));
  ASSERT_FALSE(probe_of(window).feature_panel()->isHidden());
  // The inspector is the third pane. Its width is polled for up to 2000 ms, because grabbing the
  // image at once could catch the pane before it has its final size.
  QTRY_VERIFY_WITH_TIMEOUT(probe_of(window).splitter()->sizes()[2] >= 260, 2000);  // the splitter lays the pane out later
  test::save_artifact(window.grab().toImage(), QStringLiteral("main_window_inspector_open"));
}

// What one extrude of "Sketch 1" by 15 mm leaves: its stored map, the status line and the body's volume.
struct ExtrudeOutcome {
  // Kept as dumped text, so a comparison covers the order of the keys as well as their values.
  std::string parameters;
  QString status;
  double volume = 0.0;
};

// The arrow stands at 15 mm; the extrude is committed with Return on the arrow, or through the form the
// extrude command opens with the arrow's distance.
ExtrudeOutcome extrude_by_arrow(bool through_form) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
  // function that returns a result.
  EXPECT_TRUE(show_active(window));
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, 15.0);
  if (through_form) {
    window.on_extrude();
    test::click_ok(*probe_of(window).feature_panel());
  } else {
    QTest::keyClick(&window, Qt::Key_Return);
  }
  const Document& document = *probe_of(window).document();
  EXPECT_EQ(document.features.size(), 2u);
  EXPECT_FALSE(document.sketches.find("Sketch 1")->visible);
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  const TopoDS_Shape* body = document.bodies.find("Body 1");
  // A missing body is reported as volume 0, so the caller's volume check fails with a clear number
  // instead of the helper reading through a null pointer.
  return {document.features.back()->parameters.dump(), status_of(window), body ? kernel::volume(*body) : 0.0};
}

// Checks the form's result against fixed values first and then the arrow against the form, so the
// two paths cannot agree on a shared mistake.
TEST(MainWindowCommit, TheArrowCommitStoresWhatTheFormStoresForTheSameValues) {
  const ExtrudeOutcome form = extrude_by_arrow(true);
  const ExtrudeOutcome arrow = extrude_by_arrow(false);
  EXPECT_EQ(form.parameters,
            R"({"sketch_name":"Sketch 1","distance":15.0,"symmetric":false,"operation":"Join","target_body":null})");
  EXPECT_EQ(arrow.parameters, form.parameters);
  EXPECT_EQ(form.status, QStringLiteral("✔ Extrude feature 'Extrude 1' (Join +15.0 mm) created!"));
  EXPECT_EQ(arrow.status, form.status);
  // The sketch is a 30 by 20 rectangle, so 15 mm of height gives 9000 cubic millimetres. Join
  // still yields a full body although there was nothing to join to.
  EXPECT_NEAR(form.volume, 30.0 * 20.0 * 15.0, 1e-6);
  EXPECT_NEAR(arrow.volume, form.volume, 1e-9);
}

// Follows a sketch's visibility through create, undo, redo and delete, then checks that an
// explicit choice by the user outranks the automatic hiding.
TEST(MainWindowCommit, AnExtrudedSketchIsHiddenExactlyWhileItsExtrudeIsActive) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  Document& document = *probe_of(window).document();
  add_rectangle_sketch(document, "Sketch 1");
  // Looks the sketch up again on each call, so no pointer has to survive the recomputes between
  // the checks.
  const auto shown = [&] { return document.sketches.find("Sketch 1")->visible; };
  const Value extrude{{"sketch_name", "Sketch 1"}, {"distance", 10.0}};
  ASSERT_TRUE(shown());
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("extrude"), extrude);
  ASSERT_EQ(document.features.size(), 2u);
  EXPECT_FALSE(shown());
  window.on_undo();
  EXPECT_TRUE(shown()) << "rolled back before the extrude";
  window.on_redo();
  EXPECT_FALSE(shown());
  document.remove_feature(document.features.back()->feature_id);
  EXPECT_TRUE(shown()) << "the extrude deleted";

  // A sketch the user shows again stays shown through the next extrude of it and every recompute after.
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("extrude"), extrude);
  EXPECT_FALSE(shown());
  // Stands for the user switching the sketch back on while its first extrude is still active. From
  // here on neither another extrude nor a recompute may hide it.
  document.set_sketch_visible("Sketch 1", true);
  probe_of(window).on_feature_panel_confirmed(QStringLiteral("extrude"), extrude);
  ASSERT_EQ(document.features.size(), 3u);
  EXPECT_TRUE(shown());
  document.recompute();
  EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace corvalen::ui
