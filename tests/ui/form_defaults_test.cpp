// A new form, confirmed untouched, sends the core's default for every key of the feature it makes, except
// for the names it offers to pick and the few values the forms name as their own starting values.
#include <functional>

#include <gtest/gtest.h>

#include "core/document/document.h"
#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sweep_feature.h"
#include "inspector_test_support.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

// Two sketches let the rows tell which entry a form preselects. Extrude and revolve expect the
// last one, "Sketch 2", rib and emboss the first, and sweep and loft use both in order.
const QStringList PROFILES = {"Sketch 1", "Sketch 2"};
const QStringList BODIES = {"Body 1", "Body 2"};
const QStringList REFERENCES = {"XY Plane", "XZ Plane", "YZ Plane"};

using P = FeatureInspectorPanel;

// One row of the parameterised test. For each key of core the test expects the value in picked if
// there is one, else the value in named, else the core's own. The tool string serves twice, as the
// tool name passed to build_new_feature and as the test's name suffix, so it must be unique and
// hold just letters, digits and underscores.
struct NewForm {
  const char* tool;
  std::function<void(P&)> open;
  Value core;     // the constructor's map of the kind the form makes
  Value picked;   // names chosen from the lists the form offers, and the plane type its command names
  Value named;    // the forms' own starting values (form_defaults.h) and the edge forms' first scope
};

// Reads the defaults from a default-constructed feature, so a changed default in the core moves
// the expectation with it and no number has to be repeated here.
template <class Feature>
Value core_defaults() {
  return Feature().parameters;
}

std::vector<NewForm> new_forms() {
  // The three helpers differ in the list they pass. Each turns a show_ method of the panel into a
  // function that can be stored in a row, and captures the member pointer by value because that
  // function outlives the helper's call.
  const auto by_profiles = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p) { (p.*opener)(PROFILES, Value()); };
  };
  const auto by_bodies = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p) { (p.*opener)(BODIES, Value()); };
  };
  const auto by_references = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p) { (p.*opener)(REFERENCES, Value()); };
  };
  // The edge forms open on picking edges by click and refuse OK until one is picked.
  const auto with_an_edge = [](void (P::*opener)(const QStringList&, const Value&)) {
    return [opener](P& p) {
      (p.*opener)(BODIES, Value());
      // Edge 1 must agree with the edge_indices in the edges map below, which the fillet and
      // chamfer rows expect to get back.
      p.set_selected_edges({1});
    };
  };
  const Value body = {{"body_name", "Body 1"}};
  const Value edges = {{"body_name", "Body 1"}, {"edge_indices", {1}}};
  // The expected scope follows the first row of EDGE_SCOPES, so reordering that table changes what
  // the fillet and chamfer rows ask for.
  const char* scope = EDGE_SCOPES[0].code;
  // The three plane tools all make a PlaneFeature and are told apart by plane_type. The
  // offset_plane row names no type, so it also requires the core's default type to come through
  // unchanged.
  return {
      {"extrude", by_profiles(&P::show_extrude), core_defaults<ExtrudeFeature>(), {{"sketch_name", "Sketch 2"}},
       {{"operation", EXTRUDE_FORM_OPERATION}}},
      {"revolve", by_profiles(&P::show_revolve), core_defaults<RevolveFeature>(), {{"sketch_name", "Sketch 2"}}, {}},
      {"sweep", by_profiles(&P::show_sweep), core_defaults<SweepFeature>(),
       {{"profile_sketch", "Sketch 1"}, {"path_sketch", "Sketch 2"}}, {}},
      {"loft", by_profiles(&P::show_loft), core_defaults<LoftFeature>(), {{"sketch_names", {"Sketch 1", "Sketch 2"}}},
       {}},
      {"rib", by_profiles(&P::show_rib), core_defaults<RibFeature>(), {{"sketch_name", "Sketch 1"}}, {}},
      {"emboss", by_profiles(&P::show_emboss), core_defaults<EmbossFeature>(), {{"sketch_name", "Sketch 1"}}, {}},
      {"fillet", with_an_edge(&P::show_fillet), core_defaults<FilletFeature>(), edges,
       {{"radius", FILLET_FORM_RADIUS}, {"selection_type", scope}}},
      {"chamfer", with_an_edge(&P::show_chamfer), core_defaults<ChamferFeature>(), edges,
       {{"length", CHAMFER_FORM_LENGTH}, {"selection_type", scope}}},
      {"shell", by_bodies(&P::show_shell), core_defaults<ShellFeature>(), body, {}},
      {"mirror", by_bodies(&P::show_mirror), core_defaults<MirrorFeature>(), body, {}},
      {"move", by_bodies(&P::show_move), core_defaults<MoveFeature>(), body, {}},
      {"scale", by_bodies(&P::show_scale), core_defaults<ScaleFeature>(), body, {}},
      {"box", [](P& p) { p.show_box(); }, core_defaults<BoxFeature>(), {}, {}},
      {"cylinder", [](P& p) { p.show_cylinder(); }, core_defaults<CylinderFeature>(), {}, {}},
      {"offset_plane", by_references(&P::show_offset_plane), core_defaults<PlaneFeature>(), {}, {}},
      {"angle_plane", by_references(&P::show_angle_plane), core_defaults<PlaneFeature>(), {{"plane_type", "angle"}},
       {}},
      {"midplane", by_references(&P::show_midplane), core_defaults<PlaneFeature>(), {{"plane_type", "midplane"}},
       {{"distance", MIDPLANE_FORM_SPAN}}},
      {"hole", [](P& p) { p.show_hole(BODIES, Value(), PROFILES); }, core_defaults<HoleFeature>(), body,
       {{"csink_diameter", HOLE_FORM_CSINK_DIAMETER}}},
  };
}

class NewFormDefaults : public testing::TestWithParam<NewForm> {};

// Opens the row's form, presses OK without editing anything, and builds a feature from the map the
// form confirmed. Both the sent map and the built feature's parameters are then held against the
// row, so a difference shows whether it arose in the form or in the builder.
TEST_P(NewFormDefaults, AgreeWithTheCoreOrAreNamed) {
  const NewForm& row = GetParam();
  FeatureInspectorPanel panel{standard_commands()};
  // The recorder is set up before the form opens, so that it is in place when OK confirms.
  test::PanelRecorder recorder(panel);
  row.open(panel);
  test::click_ok(panel);
  // Fatal, because the next line reads the first entry. It also fails when a form refuses OK or
  // confirms twice.
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  const Value& sent = recorder.confirmed[0].map;
  const Document document;
  const NewFeature made = build_new_feature(row.tool, sent, document);
  ASSERT_NE(made.feature, nullptr);
  const Value& built = made.feature->parameters;

  for (const auto& [key, core_value] : row.core.items()) {
    SCOPED_TRACE(key);
    // For extrude, sketch_name comes from picked as "Sketch 2", operation comes from named, and
    // each other key falls through to the core's value. If a key stood in both maps, picked would
    // win.
    const Value expected = row.picked.contains(key) ? row.picked[key]
                           : row.named.contains(key) ? row.named[key]
                                                     : core_value;
    // A form may leave out a key it has no field for. The built feature must still hold the
    // expected value, so the second check runs regardless.
    if (sent.contains(key)) {
      EXPECT_EQ(sent[key], expected);
    }
    EXPECT_EQ(built[key], expected);
  }
  // What else a form sends describes a pick for the form itself; the feature does not store it.
  for (const auto& [key, value] : sent.items()) {
    if (!row.core.contains(key)) {
      EXPECT_FALSE(built.contains(key)) << key;
    }
  }
  // The first loop visits core keys only, so a misspelt or renamed key in picked or named would go
  // uncompared there. This check makes such a stale entry fail.
  for (const Value* differences : {&row.picked, &row.named})
    for (const auto& [key, value] : differences->items()) EXPECT_TRUE(row.core.contains(key)) << key;
}

INSTANTIATE_TEST_SUITE_P(EveryForm, NewFormDefaults, testing::ValuesIn(new_forms()),
                         [](const testing::TestParamInfo<NewForm>& row) { return std::string(row.param.tool); });

// Fails once a form's starting value equals the core's default, since its entry in named would
// then no longer mark a difference. Being a plain TEST it runs as NewFormDefaults, while the rows
// run as EveryForm/NewFormDefaults, so a filter on one name does not select both.
TEST(NewFormDefaults, TheNamedValuesDifferFromTheCore) {
  EXPECT_NE(ExtrudeParams{}.operation, EXTRUDE_FORM_OPERATION);
  EXPECT_NE(HoleParams{}.csink_diameter, HOLE_FORM_CSINK_DIAMETER);
  EXPECT_NE(PlaneParams{}.distance, MIDPLANE_FORM_SPAN);
  EXPECT_NE(FilletParams{}.radius, FILLET_FORM_RADIUS);
  EXPECT_NE(ChamferParams{}.length, CHAMFER_FORM_LENGTH);
}

}  // namespace
}  // namespace corvalen::ui
