#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/design_report.h"
#include "support/scripted_dialogs.h"
#include "ui/dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

std::vector<std::string> feature_names(const Document& document) {
  std::vector<std::string> names;
  for (const auto& feature : document.features) names.push_back(feature->name);
  return names;
}

double only_body_volume(const Document& document) {
  const Value report = design_report(document);
  EXPECT_EQ(report["bodies"].size(), 1u);
  for (const Value& feature : report["features"]) EXPECT_TRUE(feature["error"].is_null()) << feature.dump();
  return report["bodies"].empty() ? 0.0 : report["bodies"][0]["volume"].get<double>();
}

TEST(TutorialSteps, TheFirstTutorialDrawsADimensionedRectangleAndFinishesIt) {
  MainWindow window(nullptr, false, false);
  window.on_start_tutorial(QStringLiteral("tut_sketch_dimensions"));
  window.on_perform_tutorial_step(QStringLiteral("start_xy_sketch"));
  ASSERT_TRUE(window.viewport->is_sketch_mode);
  EXPECT_EQ(window.viewport->active_plane_info["name"], "XY Plane");
  window.on_perform_tutorial_step(QStringLiteral("draw_sample_rect"));
  window.on_perform_tutorial_step(QStringLiteral("draw_sample_rect"));
  SketchManager& sketch = *window.viewport->sketch_manager;
  ASSERT_EQ(sketch.rects.size(), 1u);
  window.on_perform_tutorial_step(QStringLiteral("dimension_sample_rect"));
  window.on_perform_tutorial_step(QStringLiteral("dimension_sample_rect"));
  ASSERT_EQ(sketch.dimensions.size(), 2u);
  EXPECT_DOUBLE_EQ(sketch.dimensions[0]->value, 60.0);
  EXPECT_FALSE(sketch.dimensions[0]->is_driven);
  EXPECT_EQ(sketch.dimensions[0]->dim_type, "rect_w");
  window.on_perform_tutorial_step(QStringLiteral("finish_sketch"));
  EXPECT_FALSE(window.viewport->is_sketch_mode);
  EXPECT_EQ(feature_names(*window.document), (std::vector<std::string>{"Sketch 1"}));
  const Value& records = window.document->features[0]->parameters["entities"];
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], "rectangle");
  EXPECT_DOUBLE_EQ(records[0]["width"].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ(records[0]["height"].get<double>(), 40.0);
  EXPECT_TRUE(window.document->bodies.empty());
  // Finishing again outside a sketch does nothing.
  window.on_perform_tutorial_step(QStringLiteral("finish_sketch"));
  EXPECT_EQ(window.document->features.size(), 1u);
}

TEST(TutorialSteps, StartingTheSketchAgainDropsTheOpenDrawing) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("draw_sample_rect"));
  window.on_perform_tutorial_step(QStringLiteral("start_xy_sketch"));
  EXPECT_TRUE(window.viewport->sketch_manager->rects.empty());
}

TEST(TutorialSteps, ShellThroughTheFormOpensTheTopFace) {
  MainWindow window(nullptr, false, false);
  window.on_start_tutorial(QStringLiteral("tut_surface_shell"));
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  window.on_perform_tutorial_step(QStringLiteral("open_shell_and_pick_top"));
  ASSERT_FALSE(window.feature_panel->isHidden());
  EXPECT_EQ(window.feature_panel->current_tool, QStringLiteral("shell"));
  window.on_perform_tutorial_step(QStringLiteral("confirm_shell"));
  EXPECT_EQ(feature_names(*window.document), (std::vector<std::string>{"Box 1", "Shell 1"}));
  const Value& shell = window.document->features[1]->parameters;
  EXPECT_DOUBLE_EQ(shell["thickness"].get<double>(), 2.5);
  ASSERT_TRUE(shell["open_face_index"].is_number_integer()) << shell.dump();
  const FaceInfo& opened =
      window.document->body_meshes.find("Body 1")->faces_info.at(shell["open_face_index"].get<std::size_t>());
  EXPECT_NEAR(opened.center[2], 25.0, 1e-6);
  EXPECT_NEAR(only_body_volume(*window.document), 60.0 * 40.0 * 25.0 - 55.0 * 35.0 * 22.5, 1e-3);
}

TEST(TutorialSteps, ThreadedCounterboreOnTheTopFace) {
  MainWindow window(nullptr, false, false);
  window.on_start_tutorial(QStringLiteral("tut_holes_and_threads"));
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  window.on_perform_tutorial_step(QStringLiteral("open_hole_and_pick_face"));
  EXPECT_EQ(window.feature_panel->current_tool, QStringLiteral("hole"));
  window.on_perform_tutorial_step(QStringLiteral("apply_threaded_hole"));
  EXPECT_EQ(feature_names(*window.document), (std::vector<std::string>{"Box 1", "Hole 1"}));
  const Value& hole = window.document->features[1]->parameters;
  EXPECT_EQ(hole["hole_type"], "Counterbore");
  EXPECT_EQ(hole["is_threaded"], true);
  EXPECT_EQ(hole["thread_size"], "M10x1.5");
  EXPECT_EQ(hole["thread_modeled"], true);
  EXPECT_DOUBLE_EQ(hole["diameter"].get<double>(), 10.0);
  // Between the box less a plain counterbored hole and the box less one of the thread's minor diameter.
  const double box = 60.0 * 40.0 * 25.0;
  const double cbore = std::numbers::pi * 8.0 * 8.0 * hole["cbore_depth"].get<double>();
  const double length = std::min(hole["depth"].get<double>(), 25.0) - hole["cbore_depth"].get<double>();
  const double volume = only_body_volume(*window.document);
  EXPECT_GT(volume, box - cbore - std::numbers::pi * 5.0 * 5.0 * length);
  EXPECT_LT(volume, box - cbore - std::numbers::pi * 4.18 * 4.18 * length);
}

TEST(TutorialSteps, TheLastFeatureOpensForEditingAfterTheFillet) {
  MainWindow window(nullptr, false, false);
  window.on_start_tutorial(QStringLiteral("tut_fillets_and_timeline"));
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  window.on_perform_tutorial_step(QStringLiteral("apply_demo_fillet"));
  window.on_perform_tutorial_step(QStringLiteral("highlight_timeline"));
  EXPECT_EQ(window.feature_panel->current_tool, QStringLiteral("fillet"));
  EXPECT_FALSE(window.feature_panel->isHidden());
  EXPECT_EQ(window.editing_feature_id, window.document->features.back()->feature_id);
}

TEST(TutorialSteps, PocketCutInAnEmptyDesignBuildsTheWholeChain) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("extrude_cut_pocket"));
  EXPECT_EQ(feature_names(*window.document),
            (std::vector<std::string>{"Sketch 1", "Extrude 1", "Pocket Sketch", "Pocket Cut"}));
  EXPECT_NEAR(only_body_volume(*window.document), 70.0 * 50.0 * 20.0 - 44.0 * 26.0 * 10.0, 1e-3);  // 58 560
}

TEST(TutorialSteps, ThePocketSketchTakesAFreeNameWhenAddedAgain) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("sketch_on_top_face"));
  window.on_perform_tutorial_step(QStringLiteral("sketch_on_top_face"));
  EXPECT_EQ(feature_names(*window.document),
            (std::vector<std::string>{"Sketch 1", "Extrude 1", "Pocket Sketch", "Pocket Sketch 2"}));
  EXPECT_EQ(window.document->sketches.size(), 3u);
}

TEST(TutorialSteps, ShellWithTheFormClosedHollowsTheDemoBox) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("confirm_shell"));
  EXPECT_EQ(feature_names(*window.document), (std::vector<std::string>{"Box 1", "Shell 1"}));
  EXPECT_NEAR(only_body_volume(*window.document), 60.0 * 40.0 * 25.0 - 55.0 * 35.0 * 22.5, 1e-3);
}

TEST(TutorialSteps, FilletRoundsTheFourVerticalEdges) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("apply_demo_fillet"));
  EXPECT_EQ(feature_names(*window.document), (std::vector<std::string>{"Box 1", "Fillet 1"}));
  const double corner_loss = 4.0 * (25.0 - std::numbers::pi * 25.0 / 4.0) * 25.0;
  EXPECT_NEAR(only_body_volume(*window.document), 60.0 * 40.0 * 25.0 - corner_loss, 0.5);
}

TEST(TutorialSteps, AStepThatClearsTheDesignForgetsTheOpenedFile) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false, false);
  window.document->filepath = "/users/own/design.cvln";
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  EXPECT_TRUE(window.document->filepath.empty());
  EXPECT_FALSE(window.on_save_design());  // asks for a new name; the script cancels
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].caption, QStringLiteral("Save Design As"));
}

TEST(TutorialSteps, AnUnknownActionDoesNothing) {
  MainWindow window(nullptr, false, false);
  window.on_perform_tutorial_step(QStringLiteral("no_such_step"));
  EXPECT_TRUE(window.document->features.empty());
}

}  // namespace
}  // namespace corvalen::ui
