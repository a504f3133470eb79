// Opening any form with stored values and pressing OK untouched gives the stored map back exactly.
#include <functional>

#include <gtest/gtest.h>

#include "inspector_test_support.h"
#include "support/inspector_probe.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

// These lists are short on purpose: names such as Old Sketch, Ghost, Ghost Body and Ghost Plane
// occur in none of them, so a row that uses one tests a stored name that the form is not offered.
const QStringList PROFILES = {"Sketch 1", "Sketch 2"};
const QStringList BODIES = {"Body 1", "Body 2"};
const QStringList REFERENCES = {"XY Plane", "XZ Plane", "YZ Plane"};

// One row of the table. The stored value is both what the form is opened with and what OK must
// send back, so a row needs no separate expectation. Two rows may share a tool but not a name,
// since the name labels the test case.
struct RoundTrip {
  const char* name;
  const char* tool;
  std::function<void(FeatureInspectorPanel&, const Value&)> open;
  Value stored;
};

// Builds one row or more per form. Many openers take a list of names and the stored map, so the
// three adapters below turn such a member function into the uniform two-argument call, while
// boxes, cylinders, holes and patterns bring their own lambda.
std::vector<RoundTrip> round_trips() {
  using P = FeatureInspectorPanel;
  // The opener is captured by value because the returned lambda is stored in the row and runs long
  // after this function has ended.
  const auto by_profiles = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p, const Value& m) { (p.*opener)(PROFILES, m); };
  };
  const auto by_bodies = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p, const Value& m) { (p.*opener)(BODIES, m); };
  };
  const auto by_references = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p, const Value& m) { (p.*opener)(REFERENCES, m); };
  };
  // Many values are ones a widget would alter or not offer: 9000.0 is beyond the range of the
  // length box, 12.345 has more decimals than it shows, and Fuse is no usual operation. Integers
  // such as 20 are deliberate too, since a form that wrote 20.0 would give a different dump. Rows
  // without body_name check that the key is not added.
  return {
      {"extrude", "extrude", by_profiles(&P::show_extrude),
       Value::parse(R"({"sketch_name": "Old Sketch", "distance": 1234.567, "symmetric": true, "operation": "Intersect"})")},
      {"extrude_odd_operation", "extrude", by_profiles(&P::show_extrude),
       Value::parse(R"({"sketch_name": "Sketch 1", "distance": 25, "symmetric": false, "operation": "Fuse"})")},
      {"revolve", "revolve", by_profiles(&P::show_revolve),
       Value::parse(R"({"sketch_name": "Sketch 2", "axis": "X", "angle": 400.0, "operation": "Join"})")},
      {"sweep", "sweep", by_profiles(&P::show_sweep),
       Value::parse(R"({"profile_sketch": "Ghost", "path_sketch": "Sketch 1", "operation": "Cut"})")},
      {"loft", "loft", by_profiles(&P::show_loft),
       Value::parse(R"({"sketch_names": ["Sketch 2", "Ghost"], "ruled": true, "operation": "Cut"})")},
      {"rib", "rib", by_profiles(&P::show_rib),
       Value::parse(R"({"sketch_name": "Sketch 1", "thickness": 0.125, "depth": 600.0})")},
      {"emboss", "emboss", by_profiles(&P::show_emboss),
       Value::parse(R"({"sketch_name": "Sketch 2", "depth": 1.005, "emboss_type": "Deboss"})")},
      {"box", "box", [](P& p, const Value& m) { p.show_box(m); },
       Value::parse(R"({"length": 9000.0, "width": 12.345, "height": 20})")},
      {"cylinder", "cylinder", [](P& p, const Value& m) { p.show_cylinder(m); },
       Value::parse(R"({"radius": 0.05, "height": 30.0})")},
      {"fillet", "fillet", by_bodies(&P::show_fillet),
       Value::parse(R"({"body_name": "Ghost Body", "radius": 2.345, "selection_type": "selected", "edge_indices": [3, 5]})")},
      {"chamfer", "chamfer", by_bodies(&P::show_chamfer),
       Value::parse(R"({"body_name": "Body 2", "length": 600.0, "selection_type": "vertical", "edge_indices": null})")},
      {"shell_without_body", "shell", by_bodies(&P::show_shell),
       Value::parse(R"j({"thickness": 1.234, "open_face_index": 4, "open_face_desc": "Top Face (+Z = 20.0 mm)", "open_top": false})j")},
      {"mirror", "mirror", by_bodies(&P::show_mirror),
       Value::parse(R"({"body_name": "Body 1", "plane": "XY", "join_with_original": false})")},
      {"move_without_body", "move", by_bodies(&P::show_move),
       Value::parse(R"({"dx": 10.5, "dy": -2500.0, "dz": 0.001, "rx": 90.0, "ry": -45.125, "rz": 0, "copy": true})")},
      {"scale", "scale", by_bodies(&P::show_scale), Value::parse(R"({"body_name": "Body 2", "factor": 0.005})")},
      {"offset_plane", "offset_plane", by_references(&P::show_offset_plane),
       Value::parse(R"({"plane_type": "offset", "reference_plane": "Ghost Plane", "distance": -12.345})")},
      {"angle_plane", "angle_plane", by_references(&P::show_angle_plane),
       Value::parse(R"({"plane_type": "angle", "reference_plane": "XZ Plane", "angle": 720.0})")},
      {"midplane", "midplane", by_references(&P::show_midplane),
       Value::parse(R"({"plane_type": "midplane", "reference_plane": "YZ Plane", "distance": 0.05})")},
      {"hole", "hole", [](P& p, const Value& m) { p.show_hole(BODIES, m, PROFILES); },
       Value::parse(R"({"body_name": "Ghost Body", "sketch_name": null, "diameter": 8.5, "depth": 1234.0,
         "through_all": true, "center_x": 1.234, "center_y": -3.0, "axis": "X", "face_index": 2,
         "face_origin": [1.0, 2.0, 3.0], "face_normal": [0.0, 0.0, 1.0], "face_desc": "Top <Face>",
         "hole_type": "Countersink", "cbore_diameter": 16.0, "cbore_depth": 5.0, "csink_diameter": 600.0,
         "csink_angle": 82.555, "is_threaded": true, "thread_size": "M8x1.25", "thread_pitch": 1.25,
         "thread_modeled": false})")},
      {"hole_from_old_sketch", "hole", [](P& p, const Value& m) { p.show_hole(BODIES, m, PROFILES); },
       Value::parse(R"({"body_name": null, "sketch_name": "Old Sketch", "diameter": 10.0, "depth": 25.0,
         "through_all": false, "center_x": 0.0, "center_y": 0.0, "axis": "Q", "face_index": null,
         "face_origin": null, "face_normal": null, "face_desc": "", "hole_type": "Simple",
         "cbore_diameter": 16.0, "cbore_depth": 5.0, "csink_diameter": 18.0, "csink_angle": 90.0,
         "is_threaded": false, "thread_size": "M7x1.0", "thread_pitch": 1.0, "thread_modeled": true})")},
      {"grid_pattern", "grid_pattern", [](P& p, const Value& m) { p.show_sketch_pattern("grid_pattern", m, 0, 3); },
       Value::parse(R"({"pattern_type": "grid_pattern", "count_x": 150, "count_y": 2, "spacing_x": 12.345,
         "spacing_y": 25.0, "angle_deg": 0.0, "symmetric": true})")},
      {"circular_pattern", "circular_pattern",
       [](P& p, const Value& m) { p.show_sketch_pattern("circular_pattern", m, 1, 3); },
       Value::parse(R"({"pattern_type": "circular_pattern", "count": 8, "total_angle": 180.0, "center_x": 1.005,
         "center_y": -2.0, "rotate_entities": false})")},
      {"linear_pattern", "linear_pattern", [](P& p, const Value& m) { p.show_sketch_pattern("linear_pattern", m, 2, 3); },
       Value::parse(R"({"pattern_type": "linear_pattern", "count_x": 4, "count_y": 1, "spacing_x": 7.5,
         "spacing_y": 0.0, "angle_deg": 33.333, "symmetric": false})")},
  };
}

// Carries the row and nothing else. GoogleTest puts the instantiation prefix before the suite name
// of the parameterized cases, so the plain tests below can use FormRoundTrip as well without
// mixing two fixtures in one suite.
class FormRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(FormRoundTrip, OkUntouchedGivesTheStoredMapBackInOrder) {
  const RoundTrip& row = GetParam();
  FeatureInspectorPanel panel{standard_commands()};
  // The recorder is attached before the form opens, so a confirmation sent by merely opening it
  // would be counted too and break the expected size of one.
  test::PanelRecorder recorder(panel);
  row.open(panel, row.stored);
  // Stops the row here if the opener left another tool active, since comparing maps of different
  // forms would only give a confusing failure.
  ASSERT_EQ(tool_id(panel.current_tool()), row.tool);
  test::click_ok(panel);
  // This must be an ASSERT, because the lines after it read element 0.
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_EQ(recorder.confirmed[0].tool, row.tool);
  // dump() compares key order too; ordered_json equality alone would not.
  EXPECT_EQ(recorder.confirmed[0].map.dump(), row.stored.dump());
  EXPECT_TRUE(panel.isHidden());
}

// The generator turns each row's name into the case name, for example
// EveryForm/FormRoundTrip.OkUntouchedGivesTheStoredMapBackInOrder/sweep. GoogleTest accepts only
// letters, digits and underscores there and wants each name once, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(EveryForm, FormRoundTrip, testing::ValuesIn(round_trips()),
                         [](const testing::TestParamInfo<RoundTrip>& row) { return std::string(row.param.name); });

// Looks at the widgets where the round trip looks at the map: a stored name must be visible to the
// user, not just kept behind the form.
TEST(FormRoundTrip, StoredNamesMissingFromTheListsAreAppendedAndShown) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_extrude(PROFILES, Value::parse(R"({"sketch_name": "Old Sketch"})"));
  // Two profiles are offered and the missing one is added to them, which makes three entries.
  EXPECT_EQ(fields_of(panel).combo_sketch->count(), 3);
  EXPECT_EQ(fields_of(panel).combo_sketch->currentText(), "Old Sketch");
  // Opening another form on the same panel replaces the body widgets, so the fields are fetched
  // again after each opener instead of being held in a variable.
  panel.show_fillet(BODIES, Value::parse(R"({"body_name": "Ghost Body"})"));
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Ghost Body");
  panel.show_loft(PROFILES, Value::parse(R"({"sketch_names": ["Sketch 2", "Ghost"]})"));
  // The first name is in the list and the second is not, so one form shows both cases side by
  // side.
  EXPECT_EQ(fields_of(panel).combo_loft_p1->currentText(), "Sketch 2");
  EXPECT_EQ(fields_of(panel).combo_loft_p2->currentText(), "Ghost");
}

// Shows that the stored number and the displayed number are kept apart, and that only an edit
// makes the displayed one count.
TEST(FormRoundTrip, AChangedBoxWritesItsOwnValueAndTheOthersStayAsStored) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_box(Value::parse(R"({"length": 9000.0, "width": 12.345, "height": 20})"));
  // The widget stops at its upper limit, so the stored 9000.0 appears as 5000.0, and the width
  // 12.345 below appears rounded to 12.35.
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_l->value(), 5000.0);
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_w->value(), 12.35);
  test::type_into(fields_of(panel).spin_l, "75");
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  // The edited length is sent as 75.0. The width comes back as 12.345 and not the displayed 12.35,
  // and the height as the integer 20, because neither box was touched.
  EXPECT_EQ(recorder.confirmed[0].map.dump(), R"({"length":75.0,"width":12.345,"height":20})");
}

// Runs three confirmations on one panel: stored map untouched, stored map with a body picked, and
// no stored map at all.
TEST(FormRoundTrip, AbsentBodyStaysAbsentUntilTheUserPicksOne) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_scale(BODIES, Value::parse(R"({"factor": 2.0})"));
  // The combo has to show something, so it shows the first body although the map names none. That
  // display alone must not put body_name into the result.
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 1");
  test::click_ok(panel);
  // The first OK closed the form, so it is opened again from the same map to start from an
  // untouched state.
  panel.show_scale(BODIES, Value::parse(R"({"factor": 2.0})"));
  test::choose(fields_of(panel).combo_body, "Body 2");
  test::click_ok(panel);
  panel.show_scale(BODIES);  // a new feature: the body shown is the body sent
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 3u);
  EXPECT_EQ(recorder.confirmed[0].map.dump(), R"({"factor":2.0})");
  // The key that was absent goes in front of factor, at the form's own place for it, and not at
  // the end of the stored map.
  EXPECT_EQ(recorder.confirmed[1].map.dump(), R"({"body_name":"Body 2","factor":2.0})");
  EXPECT_EQ(recorder.confirmed[2].map.dump(), R"({"body_name":"Body 1","factor":1.0})");
}

// Opens three forms without a stored map. The expected strings fix the defaults together with the
// key order and the number types, so changing any of these in a form shows up here.
TEST(FormRoundTrip, NewFormsSendTheirDefaults) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_move(BODIES);
  test::click_ok(panel);
  panel.show_shell(BODIES);
  test::click_ok(panel);
  panel.show_midplane(REFERENCES);
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 3u);
  EXPECT_EQ(recorder.confirmed[0].map.dump(),
            R"({"body_name":"Body 1","dx":0.0,"dy":0.0,"dz":0.0,"rx":0.0,"ry":0.0,"rz":0.0,"copy":false})");
  // With no face picked, the index is null and the description empty, but both keys are still
  // sent, and open_top is true.
  EXPECT_EQ(recorder.confirmed[1].map.dump(),
            R"({"body_name":"Body 1","thickness":2.0,"open_face_index":null,"open_face_desc":"","open_top":true})");
  // The plane is the first entry of REFERENCES, just as the body in the two maps above is the
  // first of BODIES.
  EXPECT_EQ(recorder.confirmed[2].map.dump(),
            R"({"plane_type":"midplane","reference_plane":"XY Plane","distance":50.0})");
}

}  // namespace
}  // namespace corvalen::ui
