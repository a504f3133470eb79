/*
 * Drives the tutorial's Show Me steps through a real MainWindow and checks the design, the status
 * sentence and the open forms they leave behind. Steps are run either by clicking the coach's
 * buttons or by passing an action id to on_perform_tutorial_step; both paths end in a Document
 * that is read back through its feature names and design_report. The helpers at the top turn that
 * report into a single volume, which is compared with volumes worked out by hand from the
 * dimensions. Further tests cover steps taken out of order, designs the user has drawn or damaged,
 * and the rule that a step that is done or cannot go on leaves the design as it was.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/design_report.h"
#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/primitive_features.h"
#include "core/project_file.h"
#include "core/records.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_step_results.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/tutorials.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

// QString as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvalen::ui {
namespace {

// Names come back in history order, so comparing the list with an expected one checks the order of
// the features and their count as well as the names.
std::vector<std::string> feature_names(const Document& document) {
  std::vector<std::string> names;
  for (const auto& feature : document.features) names.push_back(feature->name);
  return names;
}

// The set drops repeats, so the sizes agree only when no name occurs twice: "Box 1", "Box 1" gives
// a set of 1 against a list of 2.
bool names_are_unique(const Document& document) {
  const std::vector<std::string> names = feature_names(document);
  return std::set<std::string>(names.begin(), names.end()).size() == names.size();
}

QString status(const MainWindow& window) { return window.statusBar()->currentMessage(); }

// Expects exactly one body and no feature with an error, then returns that body's volume in cubic
// millimetres. The checks are non-fatal, so a caller still gets a number and its own comparison
// runs too.
double only_body_volume(const Document& document) {
  const Value report = design_report(document);
  EXPECT_EQ(report["bodies"].size(), 1u);
  for (const Value& feature : report["features"]) EXPECT_TRUE(feature["error"].is_null()) << feature.dump();
  // With no body there is nothing to index, so 0.0 is returned and the caller's volume comparison
  // fails in the ordinary way.
  return report["bodies"].empty() ? 0.0 : report["bodies"][0]["volume"].get<double>();
}

// 60 × 40 × 25 mm gives 60 000 mm³, the starting block from which the shelled and filleted volumes
// below are taken.
const double BLOCK = 60.0 * 40.0 * 25.0;
// Walls of 2.5 mm shrink the cavity by 5 mm in length and width, to 55 × 35, but by only 2.5 mm in
// height, to 22.5, because the top is open. The cavity is 43 312.5 mm³, which leaves 16 687.5.
const double SHELLED_BLOCK = BLOCK - 55.0 * 35.0 * 22.5;
// The plate is 70 000 mm³ and the 44 × 26 mm pocket, 10 mm deep, takes 11 440 from it.
const double POCKETED_PLATE = 70.0 * 50.0 * 20.0 - 44.0 * 26.0 * 10.0;  // 58 560
const double FILLETED_BLOCK = BLOCK - 4.0 * (25.0 - std::numbers::pi * 25.0 / 4.0) * 25.0;

// Expects the hole to be the second feature, after the block; at() throws if the history is
// shorter. The parameters are checked first, then the volume, which shows that the thread was
// really cut and not just recorded.
void expect_threaded_counterbore(const Document& document) {
  const Value& hole = document.features.at(1)->parameters;
  EXPECT_EQ(hole["hole_type"], "Counterbore");
  EXPECT_EQ(hole["is_threaded"], true);
  EXPECT_EQ(hole["thread_size"], "M10x1.5");
  EXPECT_EQ(hole["thread_modeled"], true);
  EXPECT_DOUBLE_EQ(hole["diameter"].get<double>(), 10.0);
  // Between the block less a plain counterbored hole and the block less one of the thread's minor diameter.
  const double cbore = std::numbers::pi * 8.0 * 8.0 * hole["cbore_depth"].get<double>();
  // Length of the bore below the counterbore. The depth is capped at the block's 25 mm because
  // drilling further removes nothing: a depth of 30 with a 5 mm counterbore gives 25 - 5 = 20.
  const double length = std::min(hole["depth"].get<double>(), 25.0) - hole["cbore_depth"].get<double>();
  const double volume = only_body_volume(document);
  // A plain hole of radius 5 would land on this lower bound and one of radius 4.18 on the upper
  // bound below, so a volume strictly between them needs material left standing inside the 10 mm
  // bore.
  EXPECT_GT(volume, BLOCK - cbore - std::numbers::pi * 5.0 * 5.0 * length);
  EXPECT_LT(volume, BLOCK - cbore - std::numbers::pi * 4.18 * 4.18 * length);
}

// A sketch alone makes no body, so the result is read from the records kept in its parameters. It
// serves both the tutorial table and the test that runs the sketch steps one by one.
void expect_dimensioned_sketch(const Document& document) {
  EXPECT_TRUE(document.bodies.empty());
  const Value& records = document.features.at(0)->parameters["entities"];
  // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling test
  // carries on after it.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], "rectangle");
  EXPECT_DOUBLE_EQ(records[0]["width"].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ(records[0]["height"].get<double>(), 40.0);
}

// One tutorial with the feature names it must leave, in history order, and a check on the geometry
// that names alone cannot prove.
struct TutorialCase {
  QString id;
  std::vector<std::string> features;
  std::function<void(const Document&)> check;
};

const std::vector<TutorialCase>& tutorial_cases() {
  // Built once on the first call and kept for the whole run, so the reference returned below stays
  // valid while a test loops over it.
  static const std::vector<TutorialCase> cases{
      {"tut_sketch_dimensions", {"Sketch 1"}, expect_dimensioned_sketch},
      {"tut_extrude_and_cut",
       {"Sketch 1", "Extrude 1", "Sketch 2", "Extrude 2"},
       [](const Document& d) { EXPECT_NEAR(only_body_volume(d), POCKETED_PLATE, 1e-3); }},
      {"tut_surface_shell",
       {"Box 1", "Shell 1"},
       [](const Document& d) { EXPECT_NEAR(only_body_volume(d), SHELLED_BLOCK, 1e-3); }},
      {"tut_holes_and_threads", {"Box 1", "Hole 1"}, expect_threaded_counterbore},
      {"tut_fillets_and_timeline",
       {"Box 1", "Fillet 1"},
       [](const Document& d) { EXPECT_NEAR(only_body_volume(d), FILLETED_BLOCK, 0.5); }},
  };
  return cases;
}

// Goes forward through each tutorial with Show Me and Next, then back with Show Me and Previous.
// The forward pass must build the design; the backward pass must find each step done and leave the
// report equal to the finished one.
TEST(TutorialSteps, EveryTutorialShownStepByStepGivesItsDesignAndShowingAgainChangesNothing) {
  test::ScriptedDialogs dialogs;
  for (const TutorialCase& c : tutorial_cases()) {
    SCOPED_TRACE(c.id.toStdString());
    // A fresh window for each tutorial starts with an empty design, so names such as "Box 1" are
    // free again and nothing carries over from the tutorial before.
    MainWindow window(nullptr, false);
    window.on_start_tutorial(c.id);
    TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
    // The step count is read from the running tutorial, so a tutorial that gains or loses a step
    // needs no change here.
    const int steps = static_cast<int>(coach.current_tutorial->steps.size());
    for (int step = 0; step < steps; ++step) {
      // Fatal on purpose: if Next did not move the coach, the messages that follow would belong to
      // the wrong step.
      ASSERT_EQ(coach.current_step_index, step);
      coach.btn_auto_perform->click();
      EXPECT_TRUE(status(window).startsWith(QStringLiteral("✨ Show Me: "))) << status(window).toStdString();
      // Next is not clicked on the last step, so the coach stays there for the way back. With 4
      // steps it is clicked 3 times and the index ends at 3.
      if (step + 1 < steps) coach.btn_next->click();
    }
    EXPECT_EQ(feature_names(*probe_of(window).document()), c.features);
    c.check(*probe_of(window).document());
    // Taken once the forward pass is over; each step of the way back is compared with this report.
    const Value finished = design_report(*probe_of(window).document());

    // From the end, back through every step: Show Me says the step is done and makes nothing again.
    for (int step = steps - 1; step >= 0; --step) {
      ASSERT_EQ(coach.current_step_index, step);
      coach.btn_auto_perform->click();
      EXPECT_TRUE(status(window).startsWith(QStringLiteral("✔ Already done: "))) << status(window).toStdString();
      // Catches a repeated step that adds a second feature under a name already in use.
      EXPECT_TRUE(names_are_unique(*probe_of(window).document()));
      EXPECT_EQ(design_report(*probe_of(window).document()), finished) << "step " << step + 1;
      // No Previous on the first step, as there is nothing before it.
      if (step > 0) coach.btn_prev->click();
    }
    // Message boxes raised along the way are recorded here, so an empty list means that both
    // passes ran without interrupting the user.
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// Moves back, forward and past a step. The coach goes 0, 1, 0, 1, 2, 3, with Show Me pressed at
// each stop except 2, so the last press has to supply the skipped sketch itself.
TEST(TutorialSteps, ShowMeAfterPreviousGoesOnFromTheDesignAsItStands) {
  MainWindow window(nullptr, false);
  window.on_start_tutorial(QStringLiteral("tut_extrude_and_cut"));
  TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  coach.btn_auto_perform->click();
  coach.next_step();
  coach.btn_auto_perform->click();
  // Going back only moves the coach. "Extrude 1" stays in the design, so Show Me on the first step
  // must report the existing sketch and not draw another.
  coach.prev_step();
  coach.btn_auto_perform->click();
  EXPECT_EQ(status(window), QStringLiteral("✔ Already done: 'Sketch 1' holds a 70 × 50 mm rectangle on the XY Plane."));
  coach.next_step();
  coach.btn_auto_perform->click();
  EXPECT_EQ(status(window), QStringLiteral("✔ Already done: 'Extrude 1' extruded 'Sketch 1' 20 mm into 'Body 1'."));
  coach.next_step();
  // This second move passes the top-face sketch step without performing it.
  coach.next_step();
  coach.btn_auto_perform->click();  // the pocket, with the top-face sketch made first
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: 'Extrude 2' cut 'Sketch 2' 10 mm deep into 'Body 1'."));
  EXPECT_EQ(feature_names(*probe_of(window).document()),
            (std::vector<std::string>{"Sketch 1", "Extrude 1", "Sketch 2", "Extrude 2"}));
  EXPECT_NEAR(only_body_volume(*probe_of(window).document()), POCKETED_PLATE, 1e-3);
}

// Calls the step by its action id with no tutorial started and no earlier step run, so the three
// features the pocket depends on must be made first, in order.
TEST(TutorialSteps, PocketInAnEmptyDesignBuildsTheWholeChain) {
  MainWindow window(nullptr, false);
  window.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
  EXPECT_EQ(feature_names(*probe_of(window).document()),
            (std::vector<std::string>{"Sketch 1", "Extrude 1", "Sketch 2", "Extrude 2"}));
  EXPECT_NEAR(only_body_volume(*probe_of(window).document()), POCKETED_PLATE, 1e-3);
  // The steps on the way open a sketch and possibly a form; neither may be left open once the
  // pocket is cut.
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
}

// Checks the sketch while it is still open: its plane, the projected edges, the pocket rectangle
// and the pixels drawn in the viewport.
TEST(TutorialSteps, TheTopFaceSketchOpensOnTheFaceWithItsEdgesProjected) {
  MainWindow window(nullptr, false);
  window.resize(1600, 1000);
  window.show();
  // The frame grabbed further down needs a window that has really been put on screen, so the test
  // stops here if it was not exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.on_start_tutorial(QStringLiteral("tut_extrude_and_cut"));
  TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  for (int step = 0; step < 3; ++step) {
    coach.btn_auto_perform->click();
    // Next is pressed after the first two steps only, so the coach stays on the third with its
    // sketch still open.
    if (step < 2) coach.next_step();
  }
  // The session's plane and sketch manager are read next, which makes sense only while a sketch is
  // open.
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  const Value& plane = probe_of(window).viewport()->sketch_session().active_plane_info;
  EXPECT_EQ(plane["is_surface"], true);
  EXPECT_EQ(plane["body_name"], "Body 1");
  // The base plate is 20 mm thick, so its top face lies at z = 20, and the upward normal checked
  // next tells that face from the one at the bottom.
  EXPECT_NEAR(plane["origin"][2].get<double>(), 20.0, 1e-6);
  EXPECT_NEAR(plane["normal"][2].get<double>(), 1.0, 1e-9);
  const SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  // Projected edges are kept among the sketch's lines and marked by a flag, while the pocket is
  // kept as a rectangle, so the count is not affected by the pocket.
  const auto projected = std::count_if(sketch.lines.begin(), sketch.lines.end(),
                                       [](const LinePtr& line) { return line->is_projected; });
  EXPECT_EQ(projected, 4);  // the 70 x 50 outline of the top face
  ASSERT_EQ(sketch.rects.size(), 1u);
  EXPECT_DOUBLE_EQ(sketch.rects[0]->width(), 44.0);
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: a sketch is open on the top face of 'Body 1'; its 4 edges are "
                                           "projected in gold as reference lines, and a 44 × 26 mm pocket rectangle "
                                           "is drawn."));
  // The open sketch is not yet in the history; "Sketch 2" would appear only once it is finished.
  EXPECT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Sketch 1", "Extrude 1"}));

  // The projected outline is drawn in the sketch's amber.
  const QImage frame = probe_of(window).viewport()->grabFramebuffer();
  // Counts pixels with strong red, middling green and weak blue. A colour such as (240, 180, 60)
  // counts; white does not, because its green and blue are both too high.
  int amber = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 140 && c.green() < 215 && c.blue() < 110) ++amber;
    }
  // A lower limit, not an exact count, because the number of pixels depends on the view and on how
  // the lines are smoothed.
  EXPECT_GT(amber, 200);
  test::save_artifact(window.grab().toImage(), QStringLiteral("tutorial_top_face_sketch"));
}

// Runs the sketch steps out of order and twice over. Drawing first must open the sketch by itself,
// and the start step must then accept that sketch with its rectangle in place.
TEST(TutorialSteps, TheSketchStepsKeepWhatIsDrawnAndAddNothingTwice) {
  MainWindow window(nullptr, false);
  window.on_perform_tutorial_step(QStringLiteral("draw_sample_rect"));
  window.on_perform_tutorial_step(QStringLiteral("start_xy_sketch"));
  EXPECT_EQ(status(window),
            QStringLiteral("✔ Already done: a new sketch is open on the XY Plane (Top). Draw with Rectangle (R)."));
  // Read again after undo and redo below, so this reference relies on the open sketch keeping the
  // same SketchManager until finish_sketch.
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  ASSERT_EQ(sketch.rects.size(), 1u);
  // The sample starts 50 mm wide, which makes the later change to 60 by the dimension visible.
  EXPECT_DOUBLE_EQ(sketch.rects[0]->width(), 50.0);
  window.on_perform_tutorial_step(QStringLiteral("draw_sample_rect"));
  EXPECT_EQ(sketch.rects.size(), 1u);
  window.on_perform_tutorial_step(QStringLiteral("dimension_sample_rect"));
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: a driving dimension holds the rectangle at 60 × 40 mm."));
  window.on_perform_tutorial_step(QStringLiteral("dimension_sample_rect"));
  // The step ran twice but only one dimension may exist. It drives the width, as "rect_w" with the
  // value 60, although the status sentence names both sizes.
  ASSERT_EQ(sketch.dimensions.size(), 1u);
  EXPECT_DOUBLE_EQ(sketch.dimensions[0]->value, 60.0);
  EXPECT_EQ(sketch.dimensions[0]->dim_type, "rect_w");
  // Undone as a dimension typed in the entry frame is: one step takes back the resize and the dimension.
  window.on_undo();
  EXPECT_TRUE(sketch.dimensions.empty());
  EXPECT_DOUBLE_EQ(sketch.rects.at(0)->width(), 50.0);
  // Redo must bring back the resize and the dimension together, just as the single undo removed
  // them.
  window.on_redo();
  ASSERT_EQ(sketch.dimensions.size(), 1u);
  EXPECT_DOUBLE_EQ(sketch.rects.at(0)->width(), 60.0);
  // Closes the sketch, so from here on the result is checked in the document's records and no
  // longer through the sketch reference.
  window.on_perform_tutorial_step(QStringLiteral("finish_sketch"));
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: 'Sketch 1' holds a 60 × 40 mm rectangle on the XY Plane."));
  expect_dimensioned_sketch(*probe_of(window).document());
}

// The dimension step must adopt a rectangle the user drew, at the user's own position, and not add
// the sample one next to it.
TEST(TutorialSteps, TheUsersOwnRectangleIsResizedKeepingItsFirstCorner) {
  MainWindow window(nullptr, false);
  window.on_perform_tutorial_step(QStringLiteral("start_xy_sketch"));
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  // Draws 20 × 15 mm from (10, 10) to (30, 25). After the step it must be 60 × 40 with its left
  // side still at 10, so it reaches from 10 to 70 across.
  sketch.add_rectangle(sketch.add_point(10.0, 10.0), sketch.add_point(30.0, 25.0));
  window.on_perform_tutorial_step(QStringLiteral("dimension_sample_rect"));
  ASSERT_EQ(sketch.rects.size(), 1u);
  EXPECT_DOUBLE_EQ(sketch.rects[0]->u_min(), 10.0);
  EXPECT_DOUBLE_EQ(sketch.rects[0]->width(), 60.0);
  EXPECT_DOUBLE_EQ(sketch.rects[0]->height(), 40.0);
}

// Confirms the shell twice: once with only the block made, so the step must open the form itself,
// and once with the form already opened by the user.
TEST(TutorialSteps, TheShellStepUsesTheOpenFormOrOpensItFirst) {
  for (const bool by_hand : {false, true}) {
    MainWindow window(nullptr, false);
    window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
    if (by_hand) {
      window.on_shell();  // the form the user opened, with no face picked yet
      window.on_perform_tutorial_step(QStringLiteral("open_shell_and_pick_top"));
      // The expected text is 44 characters long, so the comparison stops inside the body's name
      // and leaves the rest of the sentence open.
      EXPECT_EQ(status(window).left(44), QStringLiteral("✨ Show Me: the Shell form is open with 'Body"));
    }
    window.on_perform_tutorial_step(QStringLiteral("confirm_shell"));
    EXPECT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Box 1", "Shell 1"}));
    const Value& shell = probe_of(window).document()->features[1]->parameters;
    // The index is used to look up a face next, so the test stops if no face was recorded.
    ASSERT_TRUE(shell["open_face_index"].is_number_integer()) << shell.dump();
    const FaceInfo& opened =
        probe_of(window).document()->body_meshes.find("Body 1")->faces_info.at(shell["open_face_index"].get<std::size_t>());
    // The block's top is at z = 25. The volume would be the same with the bottom face opened, so
    // this check is the one that proves the top was chosen.
    EXPECT_NEAR(opened.center[2], 25.0, 1e-6);
    EXPECT_NEAR(only_body_volume(*probe_of(window).document()), SHELLED_BLOCK, 1e-3);
    EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: 'Shell 1' hollowed 'Body 1' to 2.5 mm walls."));
  }
}

// Starts from an empty design, so the step has to make something to edit before it can open the
// last feature in its form.
TEST(TutorialSteps, TheTimelineStepOpensTheLastFeatureForEditing) {
  MainWindow window(nullptr, false);
  window.on_perform_tutorial_step(QStringLiteral("highlight_timeline"));  // box and fillet made first
  EXPECT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Box 1", "Fillet 1"}));
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("fillet"));
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  // The panel must be editing the existing last feature by its id, not preparing a new fillet.
  EXPECT_EQ(probe_of(window).editing_feature_id(), probe_of(window).document()->features.back()->feature_id);
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: 'Fillet 1' is open for editing: change a value and click OK, "
                                           "and every later feature recomputes."));
}

// The user's "Hole 1" is really a sphere, so a step that judged by name would take its hole as
// done. It must add "Hole 2" and reuse the existing box without making a second one.
TEST(TutorialSteps, FeaturesMadeByHandKeepTheirNamesAndShowMeTakesTheNextFreeOnes) {
  MainWindow window(nullptr, false);
  BoxParams other;
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box 1", other));
  probe_of(window).document()->add_feature(std::make_unique<SphereFeature>("Hole 1", SphereParams{}));
  window.on_perform_tutorial_step(QStringLiteral("apply_threaded_hole"));
  EXPECT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Box 1", "Hole 1", "Hole 2"}));
}

// A step whose input the user removed or rolled back says what is missing and makes nothing.
TEST(TutorialSteps, AStepWhoseInputsAreGoneSaysWhatIsMissing) {
  // change puts the design into the broken state, action is the step then asked for, and message
  // is the start of the sentence expected in the status bar.
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> change;
    QString action;
    QString message;
  };
  const std::vector<Case> cases{
      {"block deleted under the hole",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("apply_threaded_hole"));
         // The step made the box at index 0 and the hole at index 1, so this leaves the hole with
         // no block to cut.
         probe_of(w).document()->remove_feature_at(0);
       },
       "apply_threaded_hole", "⚠ Show Me cannot go on: 'Hole 1' reports an error ("},
      {"fillet rolled back",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("apply_demo_fillet"));
         // Marker position 1 keeps only the first feature, "Box 1", active and leaves "Fillet 1"
         // beyond it.
         probe_of(w).document()->set_timeline_index(1);
       },
       "apply_demo_fillet",
       "⚠ Show Me cannot go on: 'Fillet 1' lies past the History Timeline marker; drag the marker to the end to bring "
       "it back."},
      {"block turned on its edge",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
         MoveParams turn;
         // Turned 45° about x, the two end faces still point along x and the other four are
         // tilted, so none faces straight up.
         turn.rx = 45.0;
         probe_of(w).document()->add_feature(std::make_unique<MoveFeature>("Move 1", turn));
       },
       "open_hole_and_pick_face",
       "⚠ Show Me cannot go on: 'Body 1' has no flat face pointing up. Click a face of the body in the viewport "
       "yourself."},
      {"pocket sketch extruded as a join by hand",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("sketch_on_top_face"));
         w.on_finish_sketch();
         // The distance is left at its default, which the expected message reports as +25.0 mm.
         ExtrudeParams join;
         join.sketch_name = "Sketch 2";
         join.operation = "Join";
         probe_of(w).document()->add_feature(std::make_unique<ExtrudeFeature>("Extrude 2", join));
       },
       "extrude_cut_pocket",
       "⚠ Show Me cannot go on: 'Extrude 2' extrudes 'Sketch 2' as Join +25.0 mm where this step cuts it 10 mm "
       "deep; change its Operation to Cut or delete it in the History Timeline."},
      {"base sketch extruded as a cut by hand",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("create_base_sketch"));
         ExtrudeParams cut;
         // The signed distance and the operation both show up in the message, as "Cut -20.0 mm".
         cut.distance = -20.0;
         cut.operation = "Cut";
         probe_of(w).document()->add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", cut));
       },
       "extrude_base_body",
       "⚠ Show Me cannot go on: 'Extrude 1' extrudes 'Sketch 1' as Cut -20.0 mm where this step makes a new body of "
       "it; change its Operation to New Body or delete it in the History Timeline."},
      {"pocket sketch deleted under its cut",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
         // The history is "Sketch 1", "Extrude 1", "Sketch 2", "Extrude 2", so index 2 is the
         // pocket's sketch and its cut is left behind.
         probe_of(w).document()->remove_feature_at(2);
       },
       "extrude_cut_pocket",
       "⚠ Show Me cannot go on: 'Extrude 2' reports an error (Referenced sketch or surface 'Sketch 2' not found.)."},
      {"base sketch deleted under the plate",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
         // Removes "Sketch 1". The message must name "Extrude 1", the feature that lost its
         // sketch, and not the pocket further down the history.
         probe_of(w).document()->remove_feature_at(0);
       },
       "extrude_cut_pocket",
       "⚠ Show Me cannot go on: 'Extrude 1' reports an error (Referenced sketch or surface 'Sketch 1' not found.). "
       "Fix or delete it in the History Timeline."},
      {"plate and its sketch deleted under the pocket sketch",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
         probe_of(w).document()->remove_feature_at(0);
         // After the first removal "Extrude 1" has moved up to index 0, so the same index now
         // takes the plate itself.
         probe_of(w).document()->remove_feature_at(0);
       },
       "extrude_cut_pocket",
       "⚠ Show Me cannot go on: 'Sketch 2' and its cut 'Extrude 2' were made on the top face of the base plate, "
       "which is no longer in the design; delete them in the History Timeline."},
      {"plate rolled back under its pocket sketch",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
         // Only "Sketch 1" stays active; the plate that carries the pocket sketch lies past the
         // marker.
         probe_of(w).document()->set_timeline_index(1);
       },
       "sketch_on_top_face",
       "⚠ Show Me cannot go on: 'Extrude 1' lies past the History Timeline marker; drag the marker to the end to "
       "bring it back."},
      {"last feature without a form",
       [](MainWindow& w) {
         w.on_perform_tutorial_step(QStringLiteral("apply_demo_fillet"));
         // The sphere becomes the last feature, and the step must report on it rather than fall
         // back to the fillet before it, which does have a form.
         w.on_create_sphere();
       },
       "highlight_timeline",
       "⚠ Show Me cannot go on: 'Sphere 1' has no form to edit; double-click another feature in the History "
       "Timeline."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the window and therefore destroyed after it, so the scripted answers are
    // still in place while the window is taken down.
    test::ScriptedDialogs dialogs;
    MainWindow window(nullptr, false);
    c.change(window);
    // Taken after the setup, so the comparison below covers only what the step itself did.
    const std::vector<std::string> before = feature_names(*probe_of(window).document());
    const Value report = design_report(*probe_of(window).document());
    window.on_perform_tutorial_step(c.action);
    // Compared as a prefix, because some expected messages stop early, such as the first one,
    // which ends at the opening bracket of the error text.
    EXPECT_TRUE(status(window).startsWith(c.message)) << status(window).toStdString();
    EXPECT_EQ(feature_names(*probe_of(window).document()), before);
    EXPECT_EQ(design_report(*probe_of(window).document()), report);
  }
}

// The pocket tutorial done by hand, its base sketch deleted, then Show Me on the pocket step: the sentence
// names what is missing and the design stays as it was, with no new body and no new failing feature.
TEST(TutorialSteps, ShowMeOnAPocketWhoseBaseSketchWasDeletedNamesItAndAddsNothing) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.on_start_tutorial(QStringLiteral("tut_extrude_and_cut"));
  // Draws a centred rectangle through the same window calls a user's sketch goes through: start,
  // pick the plane, draw, finish. For 70 × 50 the corners are (-35, -25) and (35, 25).
  const auto sketch_rectangle = [&](const Value& plane, double width, double height) {
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(plane);
    probe_of(window).viewport()->edit_sketch([&](SketchManager& sketch) {
      sketch.add_rectangle(sketch.add_point(-width / 2, -height / 2), sketch.add_point(width / 2, height / 2));
    });
    window.on_finish_sketch();
  };
  // Sets only the distance and relies on the form to choose the latest sketch and the operation.
  // If the -10 extrusion did not cut, the volume check below would fail.
  const auto extrude_last_sketch = [&](double distance) {
    window.on_extrude();
    fields_of(probe_of(window).feature_panel()).spin_dist->setValue(distance);
    QTest::mouseClick(frame_of(probe_of(window).feature_panel()).btn_ok, Qt::LeftButton);
  };
  sketch_rectangle(origin_plane_record("XY Plane"), 70.0, 50.0);
  extrude_last_sketch(20.0);
  // Looked up after the first extrusion, since the top face does not exist before it.
  const FaceInfo* top = upward_face(*probe_of(window).document(), "Body 1");
  ASSERT_NE(top, nullptr);
  sketch_rectangle(top->plane_data, 44.0, 26.0);
  extrude_last_sketch(-10.0);
  ASSERT_EQ(feature_names(*probe_of(window).document()),
            (std::vector<std::string>{"Sketch 1", "Extrude 1", "Sketch 2", "Extrude 2"}));
  // Fatal like the name check above, so that a faulty setup is not mistaken for a fault in the
  // step under test.
  ASSERT_NEAR(only_body_volume(*probe_of(window).document()), POCKETED_PLATE, 1e-3);

  // The answer is queued before the request, because the confirmation is asked while the signal
  // below is being handled.
  dialogs.answer_button(QMessageBox::Yes);
  emit probe_of(window).timeline()->node_widgets[0]->delete_requested(0);
  ASSERT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Extrude 1", "Sketch 2", "Extrude 2"}));
  // The text that would be written to the file covers the whole saved design, so comparing it
  // later catches even a changed parameter that leaves names and bodies alike.
  const std::string file_text = project_file_text(*probe_of(window).document());
  const std::size_t bodies = probe_of(window).document()->bodies.size();

  TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  // Three clicks take the coach from step 0 to step 3, the pocket, without running Show Me on the
  // way.
  for (int step = 0; step < 3; ++step) coach.btn_next->click();
  ASSERT_EQ(coach.current_step_index, 3);
  coach.btn_auto_perform->click();
  EXPECT_EQ(status(window).toStdString(),
            "⚠ Show Me cannot go on: 'Extrude 1' reports an error (Referenced sketch or surface 'Sketch 1' not "
            "found.). Fix or delete it in the History Timeline.");
  EXPECT_EQ(project_file_text(*probe_of(window).document()), file_text);
  EXPECT_EQ(probe_of(window).document()->bodies.size(), bodies);
  // A step that gives up must not leave a sketch or a form open either.
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
}

// Show Me must add to a design that already has content and a file name, neither clearing it nor
// detaching it from its file.
TEST(TutorialSteps, ShowMeAddsToTheUsersDesignAndKeepsItsFile) {
  MainWindow window(nullptr, false);
  // Only the stored path is checked, so no such file has to exist.
  probe_of(window).document()->filepath = "/users/own/design.cvln";
  window.on_create_sphere();
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  EXPECT_EQ(feature_names(*probe_of(window).document()), (std::vector<std::string>{"Sphere 1", "Box 1"}));
  EXPECT_EQ(probe_of(window).document()->filepath, "/users/own/design.cvln");
  // The sphere already holds "Body 1", so the block's body takes the next number.
  EXPECT_EQ(status(window), QStringLiteral("✨ Show Me: 'Box 1' is a 60 × 40 × 25 mm block, 'Body 2'."));
}

// An id that matches no step must leave both the design and the status text alone.
TEST(TutorialSteps, AnUnknownActionDoesNothing) {
  MainWindow window(nullptr, false);
  const QString before = status(window);
  window.on_perform_tutorial_step(QStringLiteral("no_such_step"));
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_EQ(status(window), before);
}

}  // namespace
}  // namespace corvalen::ui
