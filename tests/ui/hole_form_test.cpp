/*
 * Drives the hole form of FeatureInspectorPanel through its widgets and checks both what the form
 * shows and which parameter maps it sends. A test opens the form with show_hole, works the widgets
 * through fields_of and reads the maps caught from param_changed and feature_confirmed. The place
 * where the recorder is connected decides the counts: before show_hole it also catches the map
 * sent on opening, after it only the later ones. Tests share no panel, so no form state passes
 * from one to the next.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/features/hole_feature.h"
#include "inspector_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "ui/qt_text.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

const QStringList BODIES = {"Body 1", "Body 2"};
const QStringList SKETCHES = {"Sketch 1"};

// The order matters as well as the names, because the tests compare whole vectors. The list isn't
// alphabetical, so the maps have to keep their keys in the order they were inserted.
const std::vector<std::string> HOLE_KEYS = {
    "body_name",      "sketch_name",  "diameter",       "depth",       "through_all", "center_x",  "center_y",
    "axis",           "face_index",   "face_origin",    "face_normal", "face_desc",   "hole_type", "cbore_diameter",
    "cbore_depth",    "csink_diameter", "csink_angle",  "is_threaded", "thread_size", "thread_pitch",
    "thread_modeled"};

// Collects the keys in iteration order without sorting, which lets a comparison with HOLE_KEYS
// catch a missing, extra or moved key.
std::vector<std::string> keys_of(const Value& map) {
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(HoleForm, OpensWithDefaultsAndOneEmission) {
  FeatureInspectorPanel panel{standard_commands()};
  // Connected before the form opens, so that the single map sent by show_hole itself is recorded.
  test::PanelRecorder recorder(panel);
  panel.show_hole(BODIES, Value::object(), SKETCHES);
  EXPECT_EQ(frame_of(panel).title_label->text(), "HOLE & THREAD");
  EXPECT_EQ(frame_of(panel).badge_label->text(), "CREATE");
  EXPECT_EQ(fields_of(panel).combo_body->currentText(), "Body 1");
  EXPECT_EQ(fields_of(panel).combo_hole_sketch->currentText(), "Direct 3D Surface Placement (No Sketch)");
  EXPECT_EQ(fields_of(panel).combo_hole_type->currentText(), "Simple");
  EXPECT_TRUE(fields_of(panel).cbore_container->isHidden());
  EXPECT_TRUE(fields_of(panel).csink_container->isHidden());
  EXPECT_TRUE(fields_of(panel).thread_container->isHidden());
  EXPECT_EQ(fields_of(panel).spin_diameter->text(), "10.00 mm");
  EXPECT_EQ(fields_of(panel).spin_depth->text(), "25.00 mm");
  EXPECT_EQ(fields_of(panel).spin_cx->text(), "X: 0.00 mm");
  EXPECT_EQ(fields_of(panel).combo_axis->currentText(), "Z Axis (Top)");
  EXPECT_TRUE(fields_of(panel).lbl_hole_surface->text().contains("Click any 3D surface to place hole"));
  ASSERT_EQ(recorder.changed.size(), 1u);
  const Value& map = recorder.changed[0].map;
  EXPECT_EQ(recorder.changed[0].tool, "hole");
  EXPECT_EQ(keys_of(map), HOLE_KEYS);
  // The entry for placement without a sketch is sent as null, not as the text shown in the list.
  EXPECT_TRUE(map["sketch_name"].is_null());
  EXPECT_TRUE(map["face_origin"].is_null());
  EXPECT_EQ(map["thread_size"], "M10x1.5");
  EXPECT_EQ(map["body_name"], "Body 1");
}

TEST(HoleForm, EveryHoleTypeShowsItsPairAndSendsAllKeys) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_hole(BODIES);
  // Connected after the form opens, so the opening map isn't among the four changes counted at the
  // end.
  test::PanelRecorder recorder(panel);
  struct Case {
    const char* type;
    bool cbore, csink;
  };
  // The form opens on Simple, so Simple comes last. As the first case it would choose the current
  // item again, and the combo box would signal no change.
  for (const Case& c : {Case{"Counterbore", true, false}, Case{"Countersink", false, true}, Case{"Simple", false, false}}) {
    test::choose(fields_of(panel).combo_hole_type, c.type);
    EXPECT_EQ(!fields_of(panel).cbore_container->isHidden(), c.cbore) << c.type;
    EXPECT_EQ(!fields_of(panel).csink_container->isHidden(), c.csink) << c.type;
    ASSERT_FALSE(recorder.changed.empty());
    EXPECT_EQ(keys_of(recorder.changed.back().map), HOLE_KEYS);
    EXPECT_EQ(recorder.changed.back().map["hole_type"], c.type);
    // The counterbore and countersink values are sent for all three types, also while their
    // containers are hidden.
    EXPECT_EQ(recorder.changed.back().map["cbore_diameter"], 16.0);
    EXPECT_EQ(recorder.changed.back().map["csink_angle"], 90.0);
  }
  // Clicks 5 px from the left edge at half height, on the check mark itself, since the middle of a
  // wide check box can lie beyond its label.
  QTest::mouseClick(fields_of(panel).chk_threaded, Qt::LeftButton, {}, QPoint(5, fields_of(panel).chk_threaded->height() / 2));
  test::click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_EQ(keys_of(recorder.confirmed[0].map), HOLE_KEYS);
  EXPECT_EQ(recorder.confirmed[0].map["is_threaded"], true);
  // Three type choices and the thread click make four. The OK click adds to confirmed but sends no
  // further change.
  EXPECT_EQ(recorder.changed.size(), 4u);
}

TEST(HoleForm, EachThreadSizeWritesItsPitchAndDiameter) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_hole(BODIES);
  test::PanelRecorder recorder(panel);
  fields_of(panel).chk_threaded->setChecked(true);
  EXPECT_FALSE(fields_of(panel).thread_container->isHidden());
  // Ticking the box sends one map. The diameter and pitch shown next already agree with M10x1.5,
  // the size the form starts with.
  ASSERT_EQ(recorder.changed.size(), 1u);
  EXPECT_EQ(fields_of(panel).spin_diameter->text(), "10.00 mm");
  EXPECT_EQ(fields_of(panel).spin_thread_pitch->text(), "P: 1.50 mm");
  for (const ThreadSize& size : ISO_METRIC_THREADS) {
    const QString name = qt_text(size.name);
    // Taken before the choice so that the growth can be measured: one choice rewrites size, pitch
    // and diameter, yet only one map may go out.
    const std::size_t before = recorder.changed.size();
    test::choose(fields_of(panel).combo_thread_size, name);
    if (name == "M10x1.5") continue;  // already chosen: no change
    EXPECT_EQ(recorder.changed.size(), before + 1) << name.toStdString();
    const Value& map = recorder.changed.back().map;
    EXPECT_EQ(map["thread_size"], std::string(size.name));
    EXPECT_DOUBLE_EQ(map["thread_pitch"].get<double>(), size.pitch);
    EXPECT_DOUBLE_EQ(map["diameter"].get<double>(), size.major_diameter);
    EXPECT_DOUBLE_EQ(fields_of(panel).spin_diameter->value(), size.major_diameter);
  }
}

// The size table is applied when the user chooses a size, not when a stored hole is opened.
// Otherwise the stored 8.5 mm and 1.25 mm would turn into the 10 mm and 1.5 mm of M10x1.5.
TEST(HoleForm, OpeningAStoredThreadedHoleKeepsItsOwnDiameter) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_hole(BODIES, Value::parse(R"({"is_threaded": true, "thread_size": "M10x1.5", "diameter": 8.5,
                                           "thread_pitch": 1.25})"));
  EXPECT_EQ(fields_of(panel).spin_diameter->text(), "8.50 mm");
  EXPECT_EQ(fields_of(panel).spin_thread_pitch->text(), "P: 1.25 mm");
  EXPECT_FALSE(fields_of(panel).thread_container->isHidden());
  EXPECT_EQ(recorder.changed.at(0).map["diameter"], 8.5);
  // A stored map that has no body sends null, although the list shows bodies. The empty map in the
  // first test gets "Body 1" instead.
  EXPECT_TRUE(recorder.changed.at(0).map["body_name"].is_null());
  test::choose(fields_of(panel).combo_thread_size, "M6x1.0");
  EXPECT_EQ(fields_of(panel).spin_diameter->text(), "6.00 mm");
  EXPECT_EQ(fields_of(panel).spin_thread_pitch->text(), "P: 1.00 mm");
  // One map from opening the form and one from choosing M6x1.0.
  EXPECT_EQ(recorder.changed.size(), 2u);
}

TEST(HoleForm, FacePlacementRoundsHalvesToEvenAndEmitsOnce) {
  struct Case {
    double x, y, shown_x, shown_y;
  };
  const std::vector<Case> cases = {{0.125, 0.135, 0.12, 0.14},
                                   {-0.125, 2.665, -0.12, 2.66},
                                   {12.3456, -7.005, 12.35, -7.0},
                                   {0.375, 1.0, 0.38, 1.0}};
  for (const Case& c : cases) {
    // A fresh panel for each case keeps the count of one emission independent of the cases before
    // it.
    FeatureInspectorPanel panel{standard_commands()};
    panel.show_hole(BODIES, Value(), SKETCHES);
    test::PanelRecorder recorder(panel);
    panel.set_hole_surface_placement("Body 2", 3, {0, 0, 20}, {0, 0, 1}, c.x, c.y, "Top Face (+Z = 20.0 mm)");
    // The placement changes the body, both centre boxes and the face together, but must be
    // announced as one change.
    ASSERT_EQ(recorder.changed.size(), 1u) << c.x;
    const Value& map = recorder.changed[0].map;
    EXPECT_DOUBLE_EQ(map["center_x"].get<double>(), c.shown_x) << c.x;
    EXPECT_DOUBLE_EQ(map["center_y"].get<double>(), c.shown_y) << c.y;
    EXPECT_DOUBLE_EQ(fields_of(panel).spin_cx->value(), c.shown_x);
    EXPECT_EQ(map["body_name"], "Body 2");
    EXPECT_EQ(map["face_index"], 3);
    // The numbers go out as floating point even where they are whole, so the text has "20.0" and
    // not "20".
    EXPECT_EQ(map["face_origin"].dump(), "[0.0,0.0,20.0]");
    EXPECT_EQ(map["face_desc"], "Top Face (+Z = 20.0 mm)");
    EXPECT_TRUE(fields_of(panel).lbl_hole_surface->text().contains("<b style='color: #00e5ff;'>Top Face (+Z = 20.0 mm)</b>"));
  }
}

// A stored face is handed on as it came. Its whole numbers must still print as [5,6,7]; a passage
// through doubles would make them [5.0,6.0,7.0].
TEST(HoleForm, SelectedFaceTravelsUnchangedInEveryMap) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_hole(BODIES, Value::parse(R"({"body_name": "Body 2", "face_index": 1, "face_origin": [5, 6, 7],
                                           "face_normal": [0, -1, 0], "face_desc": "Front <Face>"})"));
  // The label holds rich text, so the angle brackets of the description must be escaped or they
  // would be read as a tag.
  EXPECT_TRUE(fields_of(panel).lbl_hole_surface->text().contains("Front &lt;Face&gt;"));
  test::type_into(fields_of(panel).spin_depth, "12");
  test::choose(fields_of(panel).combo_axis, "Y Axis");
  // Opening sends one map, typing "12" sends one for "1" and one for "12", and the axis choice
  // sends the fourth.
  ASSERT_EQ(recorder.changed.size(), 4u);
  for (const auto& e : recorder.changed) {
    EXPECT_EQ(e.map["face_origin"].dump(), "[5,6,7]");
    EXPECT_EQ(e.map["face_normal"].dump(), "[0,-1,0]");
  }
  EXPECT_EQ(recorder.changed.back().map["axis"], "Y");
  // The form was opened without sketches, and the entry for direct placement must be in the list
  // all the same, or choose would fail.
  test::choose(fields_of(panel).combo_hole_sketch, "Direct 3D Surface Placement (No Sketch)");
  // Opening again without stored values has to drop the earlier face; the last check would
  // otherwise find [5,6,7] in the map.
  panel.show_hole(BODIES, Value(), SKETCHES);
  test::choose(fields_of(panel).combo_hole_sketch, "Sketch 1");
  EXPECT_EQ(recorder.changed.back().map["sketch_name"], "Sketch 1");
  EXPECT_TRUE(recorder.changed.back().map["face_origin"].is_null());
}

// The axis is stored as the short code "X" but listed as "X Axis", so the form has to translate it
// on opening and back again on OK.
TEST(HoleForm, StoredAxisXShowsXAxisAndComesBack) {
  FeatureInspectorPanel panel{standard_commands()};
  test::PanelRecorder recorder(panel);
  panel.show_hole(BODIES, Value::parse(R"({"axis": "X"})"));
  EXPECT_EQ(fields_of(panel).combo_axis->currentText(), "X Axis");
  test::click_ok(panel);
  EXPECT_EQ(recorder.confirmed.at(0).map["axis"], "X");
  test::save_artifact(panel.grab().toImage(), "inspector_hole_form");
}

TEST(HoleForm, FaceClicksReachOnlyTheHoleForm) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_hole(BODIES);
  // Opening the box form replaces the hole form, so the face placement that follows has no form to
  // go to.
  panel.show_box();
  QSignalSpy changed(&panel, &FeatureInspectorPanel::param_changed);
  panel.set_hole_surface_placement("Body 1", 0, {0, 0, 0}, {0, 0, 1}, 1, 2);
  EXPECT_EQ(changed.count(), 0);
  // The pointers to the hole form's fields must be cleared when another form takes over, since its
  // widgets are no longer there to be used.
  EXPECT_EQ(fields_of(panel).spin_cx, nullptr);
}

}  // namespace
}  // namespace corvalen::ui
