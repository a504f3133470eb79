#pragma once
// The tutorial steps the program performs itself ("Show Me"), driven through the main window's own
// commands, forms and sketch workflow, so that what they make is named, checked and undone as the
// user's own work is.
#include <optional>

#include <QString>

#include "ui/shell/tutorial_step_results.h"
#include "ui/tools.h"

namespace corvalen::ui {

class FeatureInspectorPanel;
class MainWindow;
class Viewport3D;

class TutorialSteps {
 public:
  // The design, the viewport and the inspector are the window's.
  TutorialSteps(MainWindow& window, Document& document, Viewport3D& viewport, FeatureInspectorPanel& panel);

  // Performs the step of `action_id` on the design as it stands: first whatever earlier steps of its
  // tutorial have not made, oldest first; a step whose result is there is not made again. Writes the
  // status line: what was done, that it was done already, or what is missing. When a result of this step
  // or of one it needs is there but broken (failing, rolled back, made the other way), nothing is made
  // and the line names the oldest such. Other ids do nothing.
  void perform(const QString& action_id);

  // How a step stands in the design, with a sentence naming what it found.
  struct Outcome {
    ResultState state = ResultState::missing;
    QString text;
  };
  // A failure sentence, or nothing when the step's commands ran.
  using Failure = std::optional<QString>;

 private:
  struct Step;
  static const Step* find_step(const QString& action_id);

  Document& document() const { return document_; }
  Viewport3D& viewport() const { return viewport_; }
  FeatureInspectorPanel& panel() const { return panel_; }
  void show_status(const QString& text) const;
  // The outcome of a found feature: made with `made_text`, broken with what is wrong, or missing.
  Outcome outcome(const FoundResult& found, const QString& made_text) const;
  bool form_open(Tool tool) const;
  bool sketch_open_on_xy() const;
  bool sketch_open_on_top_face(const std::string& body_name) const;
  // Opens a new sketch as Create Sketch and a plane choice do.
  void open_sketch(const Value& plane_record);
  // Draws a rectangle from two diagonal corners unless the open sketch holds a shape of its own.
  void draw_rectangle_if_empty(double width, double height);

  // Sketch steps (tutorial_steps_sketch.cpp).
  const BaseFeature* base_sketch() const;
  std::string base_body() const;
  Outcome finished_xy_sketch() const;
  Outcome check_start_xy_sketch() const;
  Outcome check_draw_sample_rect() const;
  Outcome check_dimension_sample_rect() const;
  Outcome check_finish_sketch() const;
  Outcome check_create_base_sketch() const;
  Outcome check_extrude_base_body() const;
  Outcome check_sketch_on_top_face() const;
  Outcome check_extrude_cut_pocket() const;
  // An extrude of the step's sketch made the other way (a join where the step cuts): not the step's result.
  Outcome wrong_extrude(const BaseFeature& extrude, const QString& step_does, const QString& operation) const;
  Failure do_start_xy_sketch();
  Failure do_draw_sample_rect();
  Failure do_dimension_sample_rect();
  Failure do_finish_sketch();
  Failure do_create_base_sketch();
  Failure do_extrude_base_body();
  Failure do_sketch_on_top_face();
  Failure do_extrude_cut_pocket();
  // Opens the extrude form on `sketch_name` with `distance` and `operation`, and presses OK.
  Failure extrude(const std::string& sketch_name, double distance, const QString& operation);

  // Body steps (tutorial_steps_body.cpp).
  std::string box_body() const;
  Outcome check_create_demo_box() const;
  Outcome check_open_shell_and_pick_top() const;
  Outcome check_confirm_shell() const;
  Outcome check_open_hole_and_pick_face() const;
  Outcome check_apply_threaded_hole() const;
  Outcome check_apply_demo_fillet() const;
  Outcome check_highlight_timeline() const;
  Failure do_create_demo_box();
  Failure do_open_shell_and_pick_top();
  Failure do_confirm_shell();
  Failure do_open_hole_and_pick_face();
  Failure do_apply_threaded_hole();
  Failure do_apply_demo_fillet();
  Failure do_highlight_timeline();
  // Hands the first upward face of the tutorial's block to the open form, as a click on it would.
  Failure pick_top_face();

  MainWindow& window_;
  Document& document_;
  Viewport3D& viewport_;
  FeatureInspectorPanel& panel_;
};

}  // namespace corvalen::ui
