/*
 * Drives the inspector panel's sketch pattern form through its own widgets and checks what it
 * shows and what it sends out. A test opens the form with show_sketch_pattern, edits or clicks
 * fields, then reads the labels and the tool and map pairs caught by a PanelRecorder or a
 * QSignalSpy. These catch only what is sent after they are attached, so their place in a test
 * decides which emissions its counts cover. Maps are compared as dumped text where the complete
 * content matters, and by key elsewhere.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "inspector_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

TEST(PatternForm, GridOpensWithDefaultsAndOneEmission) {
  FeatureInspectorPanel panel{standard_commands()};
  // Attached before the form opens, because opening it sends the first map.
  test::PanelRecorder recorder(panel);
  // An empty Value brings the defaults. The counts mean 0 selected out of 4, and with nothing
  // selected the label speaks of all 4 shapes.
  panel.show_sketch_pattern("grid_pattern", Value(), 0, 4);
  EXPECT_EQ(frame_of(panel).title_label->text(), "GRID PATTERN");
  EXPECT_EQ(frame_of(panel).badge_label->text(), "SKETCH");
  EXPECT_TRUE(fields_of(panel).lbl_pattern_selection->text().contains("All 4 shape(s) in sketch"));
  EXPECT_EQ(fields_of(panel).spin_pat_count_x->text(), "Cols: 3");
  EXPECT_EQ(fields_of(panel).spin_pat_count_y->text(), "Rows: 2");
  EXPECT_EQ(fields_of(panel).spin_pat_spacing_x->text(), "dX: 25.00 mm");
  EXPECT_EQ(fields_of(panel).spin_pat_spacing_y->text(), "dY: 25.00 mm");
  EXPECT_EQ(fields_of(panel).spin_pat_grid_angle->text(), "0.00 °");
  // isHidden() reads the widget's own flag, so the answer does not depend on the panel being on
  // screen.
  EXPECT_FALSE(fields_of(panel).grid_pattern_container->isHidden());
  EXPECT_TRUE(fields_of(panel).circular_pattern_container->isHidden());
  // Filling several fields on opening must not send a map for each of them.
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(recorder.changed[0].tool, "grid_pattern");
  // The dump also fixes the key order and the number types: counts are integers, lengths and
  // angles have a decimal point.
  EXPECT_EQ(recorder.changed[0].map.dump(),
            R"({"pattern_type":"grid_pattern","count_x":3,"count_y":2,"spacing_x":25.0,"spacing_y":25.0,)"
            R"("angle_deg":0.0,"symmetric":false})");
  test::save_artifact(panel.grab().toImage(), "inspector_grid_pattern");
}

TEST(PatternForm, LinearOpensWithItsCaptionsPrefixesAndMap) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_sketch_pattern("linear_pattern");
  EXPECT_EQ(frame_of(panel).title_label->text(), "LINEAR PATTERN");
  EXPECT_EQ(fields_of(panel).lbl_pat_count_caption->text(), "Instances (Count):");
  EXPECT_EQ(fields_of(panel).lbl_pat_spacing_caption->text(), "Spacing Distance:");
  EXPECT_EQ(fields_of(panel).spin_pat_count_x->text(), "Count: 3");
  EXPECT_EQ(fields_of(panel).spin_pat_spacing_x->text(), "Step: 25.00 mm");
  // A linear pattern has no second direction. Its fields are hidden, and the map below carries
  // count_y 1 and spacing_y 0.0 in their place.
  EXPECT_TRUE(fields_of(panel).spin_pat_count_y->isHidden());
  EXPECT_TRUE(fields_of(panel).spin_pat_spacing_y->isHidden());
  EXPECT_TRUE(fields_of(panel).lbl_pattern_selection->text().contains("0 shapes in sketch"));
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(recorder.changed[0].map.dump(),
            R"({"pattern_type":"linear_pattern","count_x":3,"count_y":1,"spacing_x":25.0,"spacing_y":0.0,)"
            R"("angle_deg":0.0,"symmetric":false})");

  test::choose(fields_of(panel).combo_pattern_type, "Rectangular / Grid Pattern");
  // The rows keep the 1 of the linear pattern and do not return to the grid's default of 2.
  EXPECT_EQ(fields_of(panel).spin_pat_count_y->text(), "Rows: 1");
  EXPECT_FALSE(fields_of(panel).spin_pat_count_y->isHidden());
  EXPECT_EQ(recorder.changed.back().map["count_y"], 1);
  EXPECT_EQ(frame_of(panel).title_label->text(), "GRID PATTERN");
}

TEST(PatternForm, SwitchingGridToLinearRaisesACountBelowTwo) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_sketch_pattern("grid_pattern", Value(), 2, 5);
  // A grid accepts a single column, but a linear pattern of one instance does not hold, so the
  // switch below has something to correct.
  test::type_into(fields_of(panel).spin_pat_count_x, "1");
  // Drops the maps from opening and typing, so that what follows comes from the switch.
  recorder.changed.clear();
  test::choose(fields_of(panel).combo_pattern_type, "Linear / Angled Pattern");
  EXPECT_EQ(tool_id(panel.current_tool()), "linear_pattern");
  // The count goes back to the default of 3, not to the smallest allowed value.
  EXPECT_EQ(fields_of(panel).spin_pat_count_x->value(), 3);
  EXPECT_EQ(fields_of(panel).lbl_pat_count_caption->text(), "Instances (Count):");
  EXPECT_EQ(fields_of(panel).spin_pat_spacing_x->prefix(), "Step: ");
  // Guards the back() call, which is undefined on an empty vector.
  ASSERT_FALSE(recorder.changed.empty());
  EXPECT_EQ(recorder.changed.back().tool, "linear_pattern");
  // The confirmation must carry the new tool and the raised count, not those the form was opened
  // with.
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_EQ(recorder.confirmed[0].tool, "linear_pattern");
  EXPECT_EQ(recorder.confirmed[0].map["pattern_type"], "linear_pattern");
  EXPECT_EQ(recorder.confirmed[0].map["count_x"], 3);
}

TEST(PatternForm, CircularHidesTheGridPanelAndKeepsBothValueSets) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sketch_pattern("grid_pattern", Value(), 1, 3);
  test::type_into(fields_of(panel).spin_pat_spacing_x, "40");
  // Attached after the typing, so the single map expected below is the one from the switch alone.
  test::PanelRecorder recorder(panel);
  test::choose(fields_of(panel).combo_pattern_type, "Circular / Revolve Pattern");
  EXPECT_EQ(frame_of(panel).title_label->text(), "REVOLVE PATTERN");
  EXPECT_TRUE(fields_of(panel).grid_pattern_container->isHidden());
  EXPECT_FALSE(fields_of(panel).circular_pattern_container->isHidden());
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(recorder.changed[0].map.dump(),
            R"({"pattern_type":"circular_pattern","count":6,"total_angle":360.0,"center_x":0.0,"center_y":0.0,)"
            R"("rotate_entities":true})");
  test::choose(fields_of(panel).combo_pattern_type, "Rectangular / Grid Pattern");
  // The 40 typed before the switch to circular is still there after switching back.
  EXPECT_EQ(recorder.changed.back().map["spacing_x"], 40.0);
}

TEST(PatternForm, OriginButtonReleasesThePickAndEmitsOneMap) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sketch_pattern("circular_pattern");
  QSignalSpy toggled(&panel, &FeatureInspectorPanel::pattern_pick_center_toggled);
  QTest::mouseClick(fields_of(panel).btn_pick_pat_center, Qt::LeftButton);
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_TRUE(toggled.at(0).at(0).toBool());
  // Setting a centre while the pick is active also ends the pick, which is the second toggle
  // signal.
  panel.set_pattern_center(12.5, -4);
  EXPECT_EQ(fields_of(panel).spin_pat_center_x->text(), "X: 12.50 mm");
  EXPECT_EQ(toggled.count(), 2);
  // Attached after the centre was set, so the map count covers only the two clicks that follow.
  test::PanelRecorder recorder(panel);
  QPushButton* origin = nullptr;
  for (auto* b : fields_of(panel).circular_pattern_container->findChildren<QPushButton*>())
    if (b->text() == "Origin (0,0)") origin = b;
  // The button is found by its caption, so a changed caption stops the test here and not in a
  // click on null.
  ASSERT_NE(origin, nullptr);
  // Starts the pick again, giving the third signal. The Origin click then ends it with the fourth,
  // whose value is false.
  QTest::mouseClick(fields_of(panel).btn_pick_pat_center, Qt::LeftButton);
  QTest::mouseClick(origin, Qt::LeftButton);
  ASSERT_EQ(toggled.count(), 4);
  EXPECT_FALSE(toggled.at(3).at(0).toBool());
  EXPECT_FALSE(fields_of(panel).btn_pick_pat_center->isChecked());
  EXPECT_EQ(fields_of(panel).spin_pat_center_x->text(), "X: 0.00 mm");
  EXPECT_EQ(fields_of(panel).spin_pat_center_y->text(), "Y: 0.00 mm");
  // X goes from 12.5 to 0 and Y from -4 to 0, yet the two changes must arrive as one map.
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(recorder.changed[0].map["center_x"], 0.0);
}

TEST(PatternForm, SelectionCountsKeepTheLastTotal) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sketch_pattern("grid_pattern", Value(), 0, 5);
  panel.update_pattern_selection_count(1, 5);
  EXPECT_TRUE(fields_of(panel).lbl_pattern_selection->text().contains("1 shape(s) selected"));
  // Called without a total, this must leave the 5 from before in place.
  panel.update_pattern_selection_count(3);
  EXPECT_TRUE(fields_of(panel).lbl_pattern_selection->text().contains("3 shape(s) selected"));
  // A total of 0 does not replace the known one either, so the label still says 5.
  panel.update_pattern_selection_count(0, 0);
  EXPECT_TRUE(fields_of(panel).lbl_pattern_selection->text().contains("All 5 shape(s) in sketch"));
  EXPECT_EQ(state_of(panel).pattern_total_count, 5);
}

TEST(PatternForm, CardButtonsAskTheMainWindow) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sketch_pattern("grid_pattern", Value(), 0, 2);
  QSignalSpy all(&panel, &FeatureInspectorPanel::pattern_select_all_requested);
  QSignalSpy clear(&panel, &FeatureInspectorPanel::pattern_clear_selection_requested);
  // Clicks the card's buttons without telling them apart. One signal of each kind then shows that
  // neither button is missing or wired twice.
  for (auto* b : fields_of(panel).pattern_sel_card->findChildren<QPushButton*>()) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(all.count(), 1);
  EXPECT_EQ(clear.count(), 1);
}

TEST(PatternForm, OkKeepsTheFormOpenWhenTheSketcherRefuses) {
  FeatureInspectorPanel panel{standard_commands()};
  // Plays the part of a sketcher that refuses. The slot runs inside the OK click, so the banner is
  // already up when the panel decides whether to hide.
  QObject::connect(&panel, &FeatureInspectorPanel::feature_confirmed, &panel,
                   [&] { panel.show_error_banner("No shapes to pattern."); });
  panel.show_sketch_pattern("grid_pattern", Value(), 0, 0);
  test::type_into(fields_of(panel).spin_pat_count_y, "4");
  test::click_ok(panel);
  EXPECT_FALSE(panel.isHidden());
  EXPECT_EQ(frame_of(panel).lbl_error_banner->text(), "⚠ No shapes to pattern.");
  // The typed row count survives the refusal, so the user can correct the form and try again.
  EXPECT_EQ(fields_of(panel).spin_pat_count_y->value(), 4);
}

TEST(PatternForm, OkWithNoToolOnlyHides) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sketch_pattern("grid_pattern");
  // Cancelling leaves the panel without a tool. It is shown again by hand so that OK can be
  // clicked in that state.
  panel.on_cancel_clicked();
  panel.show();
  QSignalSpy confirmed(&panel, &FeatureInspectorPanel::feature_confirmed);
  test::click_ok(panel);
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(confirmed.count(), 0);
}

}  // namespace
}  // namespace corvalen::ui
