/*
 * Drives the extrude form of the inspector panel through its widgets and checks that the distance
 * box, the slider and the operation choice agree, both with each other and in the emitted map. A
 * change can start from typing, from the slider, from the arrow in the viewport or from a clicked
 * face, and it ends in param_changed. Listeners attach after show_extrude when only user changes
 * should count, and before it when the filling itself must stay silent.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "inspector_test_support.h"
#include "support/inspector_probe.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

const QStringList PROFILES = {"Sketch 1", "Sketch 2"};

// Without stored values the form picks the last profile in the list, 25 mm, not symmetric, and
// Join.
TEST(ExtrudeForm, OpensWithTheLastProfileAndDefaultsAndEmitsNothing) {
  FeatureInspectorPanel panel{standard_commands()};
  // The spy is connected before the form is filled, so a signal sent while the widgets get their
  // first values would be counted.
  QSignalSpy changed(&panel, &FeatureInspectorPanel::param_changed);
  panel.show_extrude(PROFILES);
  EXPECT_EQ(frame_of(panel).title_label->text(), "EXTRUDE");
  EXPECT_EQ(frame_of(panel).badge_label->text(), "FEATURE");
  EXPECT_EQ(fields_of(panel).combo_sketch->currentText(), "Sketch 2");
  EXPECT_EQ(fields_of(panel).spin_dist->text(), "25.00 mm");
  EXPECT_EQ(fields_of(panel).slider_dist->value(), 25);
  EXPECT_FALSE(fields_of(panel).chk_symmetric->isChecked());
  EXPECT_EQ(fields_of(panel).combo_op->currentText(), "Join");
  EXPECT_EQ(changed.count(), 0);
}

// No operation is passed in, so the form derives it: -10 opens as Cut, while 0 counts as not
// negative and opens as Join. The slider stops at its end, so a stored -5000 shows as -100.
TEST(ExtrudeForm, InitialOperationFollowsTheSignOfTheDistance) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_extrude(PROFILES, Value::parse(R"({"distance": -10})"));
  EXPECT_EQ(fields_of(panel).combo_op->currentText(), "Cut");
  EXPECT_EQ(fields_of(panel).slider_dist->value(), -10);
  panel.show_extrude(PROFILES, Value::parse(R"({"distance": 0})"));
  EXPECT_EQ(fields_of(panel).combo_op->currentText(), "Join");
  panel.show_extrude(PROFILES, Value::parse(R"({"distance": -5000})"));
  EXPECT_EQ(fields_of(panel).slider_dist->value(), -100);
}

// One way to change the distance, with the state expected afterwards. The box keeps the exact
// value, while the slider holds whole millimetres and stops at 100, so the two may differ: 250 in
// the box leaves the slider at 100, and -0.5 leaves it at 0.
struct SyncCase {
  const char* name;
  const char* start_operation;
  std::function<void(FeatureInspectorPanel&)> act;
  double box;
  int slider;
  // Join and Cut follow the sign of the distance. New Body is kept even when the distance turns
  // negative.
  const char* operation;
  // Counts the signals from the whole action, not from each widget. If the box and slider echoed
  // each other's changes, this number would grow.
  int emissions;
};

TEST(ExtrudeForm, BoxSliderAndOperationStayInStepWithOneEmissionPerChange) {
  const std::vector<SyncCase> cases = {
      // "2", "25", "250": three accepted keystrokes
      {"typed 250", "Join", [](auto& p) { test::type_into(fields_of(p).spin_dist, "250"); }, 250.0, 100, "Join", 3},
      // "-", "-0" (value 0), "-0.", "-0.5": two value changes
      {"typed -0.5", "Join", [](auto& p) { test::type_into(fields_of(p).spin_dist, "-0.5"); }, -0.5, 0, "Cut", 2},
      {"slider -30", "Join", [](auto& p) { fields_of(p).slider_dist->setValue(-30); }, -30.0, -30, "Cut", 1},
      {"slider keys", "Cut",
       [](auto& p) {
         // Steps through -1, 0 and 1. Each step emits once, and the operation ends as Join because
         // the distance is no longer negative.
         fields_of(p).slider_dist->setValue(-1);
         QTest::keyClick(fields_of(p).slider_dist, Qt::Key_Right);
         QTest::keyClick(fields_of(p).slider_dist, Qt::Key_Right);
       },
       1.0, 1, "Join", 3},
      // "-" is not a number yet: one change
      {"new body stays", "New Body", [](auto& p) { test::type_into(fields_of(p).spin_dist, "-7"); }, -7.0, -7, "New Body", 1},
      {"gizmo 1500", "Join", [](auto& p) { p.set_extrude_distance_from_gizmo(1500); }, 1000.0, 100, "Join", 1},
      {"gizmo -12.5", "Join", [](auto& p) { p.set_extrude_distance_from_gizmo(-12.5); }, -12.5, -12, "Cut", 1},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureInspectorPanel panel{standard_commands()};
    panel.show_extrude(PROFILES, Value{{"operation", c.start_operation}});
    // Attached after show_extrude, so that opening the form cannot add to the emissions counted
    // for the action.
    test::PanelRecorder recorder(panel);
    QSignalSpy changed(&panel, &FeatureInspectorPanel::param_changed);
    c.act(panel);
    EXPECT_DOUBLE_EQ(fields_of(panel).spin_dist->value(), c.box);
    EXPECT_EQ(fields_of(panel).slider_dist->value(), c.slider);
    EXPECT_EQ(fields_of(panel).combo_op->currentText(), c.operation);
    EXPECT_EQ(changed.count(), c.emissions);
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(recorder.changed.empty());
    // The last emitted map must match the widgets, so a listener that keeps only the newest map
    // ends up with the same distance and operation as the form.
    const Value& last = recorder.changed.back().map;
    EXPECT_EQ(recorder.changed.back().tool, "extrude");
    EXPECT_DOUBLE_EQ(last["distance"].get<double>(), c.box);
    EXPECT_EQ(last["operation"], c.operation);
    // The flag must be down again once the action ends, whichever widget started it.
    EXPECT_FALSE(state_of(panel).is_updating_ui);
  }
}

TEST(ExtrudeForm, EveryOtherUserChangeEmitsOnce) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_extrude(PROFILES);
  test::PanelRecorder recorder(panel);
  // The click lands near the left edge at half height, where the check box draws its indicator,
  // rather than in the middle of a widget that may be stretched wide.
  QTest::mouseClick(fields_of(panel).chk_symmetric, Qt::LeftButton, {}, QPoint(5, fields_of(panel).chk_symmetric->height() / 2));
  test::choose(fields_of(panel).combo_op, "Intersect");
  test::choose(fields_of(panel).combo_sketch, "Sketch 1");
  ASSERT_EQ(recorder.changed.size(), 3u);
  // Comparing the dumped text checks the order of the keys as well as their values. The third map
  // also carries the two earlier changes, since each emission holds the whole form.
  EXPECT_EQ(recorder.changed[2].map.dump(),
            R"({"sketch_name":"Sketch 1","distance":25.0,"symmetric":true,"operation":"Intersect"})");
}

// With the box form open there is no distance spin box, so the call must neither emit nor rely on
// that widget.
TEST(ExtrudeForm, GizmoDistanceIsIgnoredWhileAnotherFormIsOpen) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_box();
  QSignalSpy changed(&panel, &FeatureInspectorPanel::param_changed);
  panel.set_extrude_distance_from_gizmo(40);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(fields_of(panel).spin_dist, nullptr);
}

TEST(ExtrudeForm, AClickedFaceIsAppendedSelectedAndEmittedOnce) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_extrude(PROFILES);
  test::PanelRecorder recorder(panel);
  // The face is not among the two profiles, so it is added as a third entry and selected, with a
  // single emission for both steps.
  panel.select_profile_or_surface("Body 1: Top Face (+Z = 20.0 mm)", "Body 1");
  EXPECT_EQ(fields_of(panel).combo_sketch->count(), 3);
  EXPECT_EQ(fields_of(panel).combo_sketch->currentText(), "Body 1: Top Face (+Z = 20.0 mm)");
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(recorder.changed[0].map["sketch_name"], "Body 1: Top Face (+Z = 20.0 mm)");
  // Picking the face that is already selected changes nothing and therefore emits nothing; the
  // count stays at 1.
  panel.select_profile_or_surface("Body 1: Top Face (+Z = 20.0 mm)");
  EXPECT_EQ(recorder.changed.size(), 1u);
}

}  // namespace
}  // namespace corvalen::ui
