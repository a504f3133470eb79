/*
 * Checks the panel's calls that fill a form by name instead of through the mouse or keyboard.
 * Those that take a parameter key run beside a second panel whose widgets are set directly, and
 * both panels must end with equal parameters and equal param_changed emissions. The remaining
 * tests cover bodies, planes and faces picked by name, and what happens when no form is open, when
 * the open form lacks a field or when a name is unknown. Form titles are checked against the
 * command table handed to the panel.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "inspector_test_support.h"
#include "support/inspector_probe.h"
#include "ui/command_table.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

using test::PanelRecorder;

const QStringList BODIES = {"Body 1", "Body 2"};
const QStringList PROFILES = {"Sketch 1", "Sketch 2"};

using Step = std::function<void(FeatureInspectorPanel&)>;

// Sets `combo` to `text` as a user's choice does.
void pick(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

// The widget route serves as the reference, so the expected values aren't written out. In a case,
// verb and direct have to aim at the same field with the same value.
TEST(InspectorVerbs, FillingAFieldByKeyDoesWhatSettingItsWidgetDoes) {
  struct Case {
    const char* name;
    Step open;
    std::function<bool(FeatureInspectorPanel&)> verb;
    Step direct;
  };
  const Step extrude = [](FeatureInspectorPanel& p) { p.show_extrude(PROFILES); };
  const Step hole = [](FeatureInspectorPanel& p) { p.show_hole(BODIES); };
  const Step fillet = [](FeatureInspectorPanel& p) { p.show_fillet(BODIES); };
  // The scope list is searched by its displayed text, so that text is looked up from the code. The
  // lambdas copy it because they are stored in the table and called later.
  const QString vertical = edge_scope_text_for_code(QStringLiteral("vertical"));
  const std::vector<Case> cases = {
      {"extrude distance", extrude,
       [](FeatureInspectorPanel& p) { return p.set_number(key_of(&ExtrudeParams::distance), 42.0); },
       [](FeatureInspectorPanel& p) { fields_of(p).spin_dist->setValue(42.0); }},
      {"extrude profile", extrude,
       [](FeatureInspectorPanel& p) { return p.choose(key_of(&ExtrudeParams::sketch_name), "Sketch 1"); },
       [](FeatureInspectorPanel& p) { pick(fields_of(p).combo_sketch, "Sketch 1"); }},
      {"extrude operation", extrude,
       [](FeatureInspectorPanel& p) { return p.choose(key_of(&ExtrudeParams::operation), "Cut"); },
       [](FeatureInspectorPanel& p) { pick(fields_of(p).combo_op, "Cut"); }},
      {"hole threaded", hole,
       [](FeatureInspectorPanel& p) { return p.set_flag(key_of(&HoleParams::is_threaded), true); },
       [](FeatureInspectorPanel& p) { fields_of(p).chk_threaded->setChecked(true); }},
      {"hole type", hole,
       [](FeatureInspectorPanel& p) { return p.choose(key_of(&HoleParams::hole_type), "Counterbore"); },
       [](FeatureInspectorPanel& p) { pick(fields_of(p).combo_hole_type, "Counterbore"); }},
      {"fillet body", fillet,
       [](FeatureInspectorPanel& p) { return p.choose(key_of(&FilletParams::body_name), "Body 2"); },
       [](FeatureInspectorPanel& p) { pick(fields_of(p).combo_body, "Body 2"); }},
      {"fillet scope", fillet,
       [vertical](FeatureInspectorPanel& p) { return p.choose(key_of(&FilletParams::selection_type), vertical); },
       [vertical](FeatureInspectorPanel& p) { pick(fields_of(p).combo_edges, vertical); }},
      {"fillet radius", fillet,
       [](FeatureInspectorPanel& p) { return p.set_number(key_of(&FilletParams::radius), 5.0); },
       [](FeatureInspectorPanel& p) { fields_of(p).spin_radius->setValue(5.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two panels are needed, since on a single one the second call would set a value that is
    // already there and emit nothing.
    FeatureInspectorPanel by_key{standard_commands()};
    FeatureInspectorPanel by_widget{standard_commands()};
    c.open(by_key);
    c.open(by_widget);
    const Value before = by_key.gather_params();
    // Both recorders are connected once the forms are open, which keeps the opening maps out of
    // the comparison.
    PanelRecorder key_emissions(by_key);
    PanelRecorder widget_emissions(by_widget);
    EXPECT_TRUE(c.verb(by_key));
    c.direct(by_widget);
    // Two calls that did nothing would also leave equal parameters. This requires a real change,
    // so a case must not use the value its form opens with.
    EXPECT_NE(by_key.gather_params(), before);
    EXPECT_EQ(by_key.gather_params(), by_widget.gather_params());
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(key_emissions.changed.size(), widget_emissions.changed.size());
    for (std::size_t i = 0; i < key_emissions.changed.size(); ++i) {
      EXPECT_EQ(key_emissions.changed[i].tool, widget_emissions.changed[i].tool);
      EXPECT_EQ(key_emissions.changed[i].map, widget_emissions.changed[i].map);
    }
  }
}

// A call that can't be carried out returns false and leaves both the parameters and the signal
// alone. That holds for a missing form, a key of another form, a field of the wrong kind and a
// text the list doesn't offer.
TEST(InspectorVerbs, FillingAFieldTheOpenFormLacksChangesNothing) {
  FeatureInspectorPanel panel{standard_commands()};
  EXPECT_FALSE(panel.set_number(key_of(&BoxParams::length), 60.0));  // no form open
  panel.show_extrude(PROFILES);
  const Value before = panel.gather_params();
  // Connected after the extrude form opens, so the list stays empty unless one of the refused
  // calls emits.
  PanelRecorder recorder(panel);
  EXPECT_FALSE(panel.set_number(key_of(&BoxParams::length), 60.0));        // another form's key
  EXPECT_FALSE(panel.set_flag(key_of(&ExtrudeParams::distance), true));    // a number, not a flag
  EXPECT_FALSE(panel.choose(key_of(&ExtrudeParams::distance), "Cut"));     // a number, not a list
  EXPECT_FALSE(panel.choose(key_of(&ExtrudeParams::operation), "Sideways"));  // not offered
  EXPECT_EQ(panel.gather_params(), before);
  EXPECT_TRUE(recorder.changed.empty());
}

TEST(InspectorVerbs, SelectingABodyOrReferencePlaneByName) {
  FeatureInspectorPanel panel{standard_commands()};
  // Without a form both calls do nothing, and the name isn't kept for later: the fillet form
  // opened below still starts on "Body 1".
  panel.select_body("Body 2");  // no form open
  panel.select_reference_plane("Face 3");
  panel.show_fillet(BODIES);
  // An unknown or empty body name leaves the current choice as it was instead of clearing it.
  for (const char* ignored : {"Body 9", ""}) {
    panel.select_body(ignored);
    EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 1") << ignored;
  }
  panel.select_body("Body 2");
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 2");

  panel.show_offset_plane({"XY Plane", "XZ Plane"});
  // A plane name that isn't in the list is added to it, unlike an unknown body. The first round
  // takes the list from two entries to three, and the second finds "Face 3" there and must not add
  // it again.
  for (int round = 0; round < 2; ++round) {
    panel.select_reference_plane("Face 3");
    EXPECT_EQ(fields_of(panel).combo_ref_plane->count(), 3);
    EXPECT_EQ(fields_of(panel).combo_ref_plane->currentText(), "Face 3");
  }
  panel.select_reference_plane("XZ Plane");
  EXPECT_EQ(panel.gather_params()[std::string(key_of(&PlaneParams::reference_plane))], "XZ Plane");
}

TEST(InspectorVerbs, PickedShellFaceAndHolePlacementAreNoneUntilAFaceIsPicked) {
  FeatureInspectorPanel panel{standard_commands()};
  // Both questions may be asked with no form open and then answer with no value.
  EXPECT_FALSE(panel.picked_shell_face());
  EXPECT_FALSE(panel.hole_placement());
  panel.show_shell(BODIES);
  panel.set_selected_shell_face("Body 1", 4, "Top Face");
  EXPECT_EQ(panel.picked_shell_face(), QStringLiteral("Top Face"));
  // The missing face index clears the pick, even though a description is passed along with it.
  panel.set_selected_shell_face("Body 1", std::nullopt, "Top Face");
  EXPECT_FALSE(panel.picked_shell_face());

  panel.show_hole(BODIES);
  // Opening the hole form isn't a placement: the value stays empty until a face is given.
  EXPECT_FALSE(panel.hole_placement());
  panel.set_hole_surface_placement("Body 2", 5, {0, 0, 10}, {0, 0, 1}, 1.0, 2.0, "Face 5");
  EXPECT_EQ(panel.hole_placement(), QStringLiteral("Face 5"));
  // The placement also moves the body list from "Body 1" to the body that owns the face.
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 2");
}

TEST(InspectorVerbs, FormTitlesComeFromTheTableThePanelWasBuiltWith) {
  // Its one row has a title of its own, so "BLOCK" can only have come from this table. The table
  // is declared before the panel and therefore outlives it.
  const CommandTable table({CommandRow{.id = "block", .tool = Tool::box, .texts = {.form_title = "BLOCK"}}});
  FeatureInspectorPanel panel{table};
  panel.show_box();
  EXPECT_EQ(frame_of(panel).title_label->text(), "BLOCK");
  panel.show_cylinder();  // a tool the table has no row for
  // A tool without a row still opens its form and becomes the current tool; just the title stays
  // empty.
  EXPECT_EQ(frame_of(panel).title_label->text(), "");
  EXPECT_EQ(panel.current_tool(), Tool::cylinder);
}

}  // namespace
}  // namespace corvalen::ui
