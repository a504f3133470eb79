// Picks that reach an open form from the viewport, the fillet radius pair and the plane chooser.
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "inspector_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

// Forms that need two profiles start with one in each choice, while forms that need a single one
// start with the last.
const QStringList PROFILES = {"Sketch 1", "Sketch 2"};
const QStringList BODIES = {"Body 1", "Body 2"};

// Picks fill the start, then the end, then the start again. Opening the form anew begins at the
// start, whatever the previous form's last pick was.
TEST(FormPicks, LoftPicksAlternateStartEndStartAndRestartWithEachForm) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_loft(PROFILES);
  EXPECT_EQ(fields_of(panel).combo_loft_p1->currentText(), "Sketch 1");
  EXPECT_EQ(fields_of(panel).combo_loft_p2->currentText(), "Sketch 2");
  panel.select_profile_or_surface("Face A");
  panel.select_profile_or_surface("Face B");
  // The third pick replaces Face A at the start and leaves Face B at the end.
  panel.select_profile_or_surface("Face C");
  EXPECT_EQ(fields_of(panel).combo_loft_p1->currentText(), "Face C");
  EXPECT_EQ(fields_of(panel).combo_loft_p2->currentText(), "Face B");
  // Two sketches and three faces: a picked face is added to both lists, although it is selected in
  // only one.
  EXPECT_EQ(fields_of(panel).combo_loft_p1->count(), 5);
  EXPECT_EQ(fields_of(panel).combo_loft_p2->count(), 5);
  test::PanelRecorder recorder(panel);
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  // The sketch names are confirmed as start then end, not in the order of picking.
  EXPECT_EQ(recorder.confirmed[0].map.dump(), R"({"sketch_names":["Face C","Face B"],"ruled":false,"operation":"New Body"})");

  panel.show_loft(PROFILES);
  // Three picks were made before, so the next would have gone to the end if the turn had carried
  // over.
  panel.select_profile_or_surface("Face D");
  EXPECT_EQ(fields_of(panel).combo_loft_p1->currentText(), "Face D");
  EXPECT_EQ(fields_of(panel).combo_loft_p2->currentText(), "Sketch 2");
}

// Unlike the loft, the sweep sends a pick only to the profile. The path keeps its selection, and
// its list does not get the face either.
TEST(FormPicks, SweepPickFillsTheProfileAndLeavesThePath) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_sweep(PROFILES);
  EXPECT_EQ(fields_of(panel).combo_prof_sketch->currentText(), "Sketch 1");
  EXPECT_EQ(fields_of(panel).combo_path_sketch->currentText(), "Sketch 2");
  panel.select_profile_or_surface("Body 1: Top Face (+Z = 20.0 mm)");
  EXPECT_EQ(fields_of(panel).combo_prof_sketch->currentText(), "Body 1: Top Face (+Z = 20.0 mm)");
  EXPECT_EQ(fields_of(panel).combo_path_sketch->currentText(), "Sketch 2");
  EXPECT_EQ(fields_of(panel).combo_path_sketch->count(), 2);
}

TEST(FormPicks, MirrorPickSelectsAKnownBodyOnly) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_mirror(BODIES);
  // The mirror form uses the second argument, the body's name, and not the name of the face.
  panel.select_profile_or_surface("Body 2: Top Face", "Body 2");
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 2");
  // A body missing from the list is neither selected nor added, in contrast to the profile
  // choices, which grow with each new face.
  panel.select_profile_or_surface("Body 9: Top Face", "Body 9");
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 2");
  EXPECT_EQ(fields_of(panel).combo_body->count(), 2);
}

// A pick on the box form has no profile choice to go to and must pass without effect, and the form
// opened next must still have none.
TEST(FormPicks, PicksForFormsWithoutProfilesChangeNothing) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_box();
  panel.select_profile_or_surface("Face A", "Body 1");
  panel.show_error_banner("x");
  panel.show_cylinder();
  EXPECT_EQ(fields_of(panel).combo_sketch, nullptr);
}

// Stored values are short codes, while the choices show longer texts. The form translates in both
// directions: X opens as the X axis text, and the chosen raise text is confirmed as Raise.
TEST(FormPicks, RevolveShowsStoredCodesAsTheirTexts) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_revolve(PROFILES, Value::parse(R"({"axis": "X", "operation": "Join"})"));
  EXPECT_EQ(fields_of(panel).combo_axis->currentText(), "X Axis (Horizontal)");
  EXPECT_EQ(fields_of(panel).combo_op->currentText(), "Join");
  EXPECT_EQ(fields_of(panel).combo_sketch->currentText(), "Sketch 2");
  panel.show_emboss(PROFILES, Value::parse(R"({"emboss_type": "Deboss"})"));
  EXPECT_EQ(fields_of(panel).combo_emboss_type->currentText(), "Deboss (Engrave inward)");
  test::PanelRecorder recorder(panel);
  test::choose(fields_of(panel).combo_emboss_type, "Raise (Emboss outward)");
  test::click_ok(panel);
  EXPECT_EQ(recorder.confirmed.at(0).map["emboss_type"], "Raise");
}

// The box takes the exact radius, while the slider holds whole millimetres from 1 to 50. 75 leaves
// the slider at 50 and 0.5 leaves it at 1, and neither limit may flow back and overwrite the box.
TEST(FormPicks, FilletRadiusBoxAndSliderFollowEachOther) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_fillet(BODIES);
  EXPECT_EQ(fields_of(panel).slider_radius->value(), 3);
  test::type_into(fields_of(panel).spin_radius, "75");
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_radius->value(), 75.0);
  EXPECT_EQ(fields_of(panel).slider_radius->value(), 50);
  test::type_into(fields_of(panel).spin_radius, "0.5");
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_radius->value(), 0.5);
  EXPECT_EQ(fields_of(panel).slider_radius->value(), 1);
  // In the other direction the slider's value goes into the box as it is, shown with two decimals
  // and the unit.
  fields_of(panel).slider_radius->setValue(12);
  EXPECT_EQ(fields_of(panel).spin_radius->text(), "12.00 mm");
  QSignalSpy changed(&panel, &FeatureInspectorPanel::param_changed);
  QTest::keyClick(fields_of(panel).slider_radius, Qt::Key_Right);
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_radius->value(), 13.0);
  // Changing the fillet radius does not emit param_changed, unlike the distance of the extrude
  // form.
  EXPECT_EQ(changed.count(), 0);
}

TEST(FormPicks, EdgeCardShowsStoredEdgesAndClearsThem) {
  FeatureInspectorPanel panel{standard_commands()};
  // The card is filled from the stored edges on opening, so editing a fillet starts from its
  // earlier selection.
  panel.show_fillet(BODIES, Value::parse(R"({"edge_indices": [3, 5]})"));
  EXPECT_EQ(state_of(panel).selected_edge_indices, (std::vector<int>{3, 5}));
  EXPECT_TRUE(fields_of(panel).lbl_selected_edges->text().contains("2 edge(s) selected"));
  QSignalSpy cleared(&panel, &FeatureInspectorPanel::edge_cleared);
  QTest::mouseClick(fields_of(panel).btn_clear_edges, Qt::LeftButton);
  // Clearing emits the signal once and also empties the panel's own list; the caption is rebuilt
  // from that list.
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_TRUE(state_of(panel).selected_edge_indices.empty());
  EXPECT_TRUE(fields_of(panel).lbl_selected_edges->text().contains("0 edges selected"));

  // Edges set from outside replace the list and keep the order given, here 7, 1, 4, through to the
  // confirmed map.
  panel.set_selected_edges({7, 1, 4});
  test::PanelRecorder recorder(panel);
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_EQ(recorder.confirmed[0].map.dump(),
            R"({"radius":3.0,"selection_type":"selected","edge_indices":[7,1,4]})");
}

TEST(FormPicks, ShellCardNamesThePickedFaceAndResets) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_shell(BODIES);
  EXPECT_TRUE(fields_of(panel).lbl_shell_face->text().contains("Click any 3D surface on the body"));
  // Face indices count from 0, while the card counts from 1, so index 4 is shown as Face #5.
  // Setting a face also selects its body in the form.
  panel.set_selected_shell_face("Body 2", 4);
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 2");
  EXPECT_TRUE(fields_of(panel).lbl_shell_face->text().contains("Face #5"));
  panel.set_selected_shell_face("Body 2", 0, "<Top> & Face");
  // The label shows rich text, so the face's name is escaped for display. Without that, <Top>
  // would be taken for a tag and vanish.
  EXPECT_TRUE(fields_of(panel).lbl_shell_face->text().contains("&lt;Top&gt; &amp; Face"));
  test::PanelRecorder recorder(panel);
  test::click_ok(panel);
  // Index 0 is a real face and must not be treated as no choice; that is written as null. The
  // description is confirmed in its plain form, not in the escaped one used on the card.
  EXPECT_EQ(recorder.confirmed.at(0).map["open_face_index"], 0);
  EXPECT_EQ(recorder.confirmed.at(0).map["open_face_desc"], "<Top> & Face");

  // Starts from a stored face, so that the reset has something to clear.
  panel.show_shell(BODIES, Value::parse(R"({"open_face_index": 2, "open_face_desc": "Side"})"));
  const auto buttons = fields_of(panel).shell_face_card->findChildren<QPushButton*>();
  // The reset button is looked up by type, which works only while it is the single button on the
  // card.
  ASSERT_EQ(buttons.size(), 1);
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  EXPECT_FALSE(state_of(panel).selected_shell_face_index.has_value());
  test::click_ok(panel);
  // This is the second confirmation, since the recorder is still attached from the first form. A
  // reset face is written as a null index and an empty description, not left out of the map.
  EXPECT_TRUE(recorder.confirmed.at(1).map["open_face_index"].is_null());
  EXPECT_EQ(recorder.confirmed.at(1).map["open_face_desc"], "");
}

// Lists the captions and cards in the order the user sees them, with the text of buttons in
// brackets to tell the two apart. Only widgets placed directly in the body's layout are read;
// spacers and nested layouts have no widget and are skipped.
std::vector<QString> texts_in_body(FeatureInspectorPanel& panel) {
  std::vector<QString> texts;
  for (int i = 0; i < frame_of(panel).body_layout->count(); ++i)
    if (QWidget* w = frame_of(panel).body_layout->itemAt(i)->widget()) {
      if (auto* label = qobject_cast<QLabel*>(w)) texts.push_back(label->text());
      if (auto* button = qobject_cast<QPushButton*>(w)) texts.push_back("[" + button->text() + "]");
    }
  return texts;
}

// The planes are passed in mixed order and come out in three groups, each under its caption and
// keeping its own order inside.
TEST(FormPicks, PlaneChooserGroupsCardsAndHidesBeforeEmitting) {
  FeatureInspectorPanel panel{standard_commands()};
  const Value face = {{"name", "Body 1: Top Face"}, {"display_name", "🧊 Body 1 — Top"}, {"is_surface", true}};
  // Carries both flags, to settle which group wins: it is listed once, under the construction
  // planes, and not again among the surfaces.
  const Value both = {{"name", "Plane 2"}, {"display_name", "Plane 2"}, {"is_construction", true}, {"is_surface", true}};
  panel.show_plane_selector({{{"name", "XY Plane"}, {"display_name", "XY Plane"}}, face, both,
                             {{"name", "XZ Plane"}, {"display_name", "XZ Plane"}}});
  const std::vector<QString> texts = texts_in_body(panel);
  // One widget at the top, three captions and four cards. The size is asserted because the checks
  // below index up to 7.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[1], "ORIGIN PLANES");
  EXPECT_EQ(texts[2], "[XY Plane]");
  EXPECT_EQ(texts[3], "[XZ Plane]");
  EXPECT_EQ(texts[4], "CONSTRUCTION PLANES");
  EXPECT_EQ(texts[5], "[Plane 2]");
  EXPECT_EQ(texts[6], "BODY PLANAR SURFACES");
  EXPECT_EQ(texts[7], "[🧊 Body 1 — Top]");
  test::save_artifact(panel.grab().toImage(), "inspector_plane_chooser");

  bool hidden_at_emission = false;
  Value received;
  QObject::connect(&panel, &FeatureInspectorPanel::plane_selected, &panel, [&](const Value& plane) {
    // Read inside the handler, because looking after the click could not tell whether the panel
    // was hidden before or after the signal was sent.
    hidden_at_emission = panel.isHidden();
    received = plane;
  });
  QPushButton* card = nullptr;
  // The card is found by its display name, which is all it shows. The plane itself is named
  // differently.
  for (auto* b : frame_of(panel).body_widget->findChildren<QPushButton*>())
    if (b->text() == "🧊 Body 1 — Top") card = b;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->property("class").toString(), "PlaneOptionBtn");
  QTest::mouseClick(card, Qt::LeftButton);
  EXPECT_TRUE(hidden_at_emission);
  // The signal hands back the whole map given to the chooser, including the name and flags that
  // the card does not show.
  EXPECT_EQ(received, face);
}

// Groups without planes get no caption, so five widgets remain: the one at the top, one caption
// and three cards. These planes have only a display name, which is enough to build a card.
TEST(FormPicks, PlaneChooserWithOriginPlanesOnlyHasOneCaption) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_plane_selector({{{"display_name", "XY Plane"}}, {{"display_name", "XZ Plane"}}, {{"display_name", "YZ Plane"}}});
  const std::vector<QString> texts = texts_in_body(panel);
  EXPECT_EQ(texts.size(), 5u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), QString("CONSTRUCTION PLANES")), 0);
}

// Each stored offset must reach its own box: dx is shown in millimetres, and ry in degrees with
// its sign kept.
TEST(FormPicks, MoveShowsStoredOffsetsInTwoRows) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_move(BODIES, Value::parse(R"({"dx": 10.5, "ry": -45.0})"));
  EXPECT_EQ(fields_of(panel).spin_dx->text(), "X: 10.50 mm");
  EXPECT_EQ(fields_of(panel).spin_ry->text(), "Y: -45.00 °");
  EXPECT_EQ(frame_of(panel).title_label->text(), "MOVE / COPY");
  test::save_artifact(panel.grab().toImage(), "inspector_move_form");
}

}  // namespace
}  // namespace corvalen::ui
