/*
 * Carries out a tutorial step for the user, along with the earlier steps it rests on. Each table
 * row pairs a check of the step's result with the command that makes it, and names the one row
 * before it, so the rows form chains. perform walks back along a chain to the nearest made result,
 * gives up if it met a broken one, then runs the pending steps oldest first. Success and failure
 * alike are told on the window's status bar. The helpers at the end recognise an open form or
 * sketch, and open or fill a sketch.
 */
#include "ui/shell/tutorial_steps.h"

#include <optional>
#include <vector>

#include <QStatusBar>

#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// One row of the step table. The check is const and is used both before and after the run. An
// empty Failure from run means only that it reported nothing, not that the result exists, which is
// why perform checks again.
struct TutorialSteps::Step {
  const char* action_id;
  const char* made_first;  // the earlier step whose result this one needs, or nullptr
  Outcome (TutorialSteps::*check)() const;
  Failure (TutorialSteps::*run)();
};

namespace {

using T = TutorialSteps;

QString quoted(const BaseFeature& feature) { return QStringLiteral("'%1'").arg(QString::fromStdString(feature.name)); }

}  // namespace

// Gives nullptr for an unknown id. A made_first must name another row, because perform uses the
// row it finds directly, and each chain must end in nullptr or the walk back would not stop. The
// table is static, so the pointers handed out stay valid.
const TutorialSteps::Step* TutorialSteps::find_step(const QString& action_id) {
  static const std::vector<Step> STEPS{
      {"start_xy_sketch", nullptr, &T::check_start_xy_sketch, &T::do_start_xy_sketch},
      {"draw_sample_rect", "start_xy_sketch", &T::check_draw_sample_rect, &T::do_draw_sample_rect},
      {"dimension_sample_rect", "draw_sample_rect", &T::check_dimension_sample_rect, &T::do_dimension_sample_rect},
      {"finish_sketch", "dimension_sample_rect", &T::check_finish_sketch, &T::do_finish_sketch},
      {"create_base_sketch", nullptr, &T::check_create_base_sketch, &T::do_create_base_sketch},
      {"extrude_base_body", "create_base_sketch", &T::check_extrude_base_body, &T::do_extrude_base_body},
      {"sketch_on_top_face", "extrude_base_body", &T::check_sketch_on_top_face, &T::do_sketch_on_top_face},
      {"extrude_cut_pocket", "sketch_on_top_face", &T::check_extrude_cut_pocket, &T::do_extrude_cut_pocket},
      {"create_demo_box", nullptr, &T::check_create_demo_box, &T::do_create_demo_box},
      {"open_shell_and_pick_top", "create_demo_box", &T::check_open_shell_and_pick_top, &T::do_open_shell_and_pick_top},
      {"confirm_shell", "open_shell_and_pick_top", &T::check_confirm_shell, &T::do_confirm_shell},
      {"open_hole_and_pick_face", "create_demo_box", &T::check_open_hole_and_pick_face, &T::do_open_hole_and_pick_face},
      {"apply_threaded_hole", "open_hole_and_pick_face", &T::check_apply_threaded_hole, &T::do_apply_threaded_hole},
      {"apply_demo_fillet", "create_demo_box", &T::check_apply_demo_fillet, &T::do_apply_demo_fillet},
      {"highlight_timeline", "apply_demo_fillet", &T::check_highlight_timeline, &T::do_highlight_timeline},
  };
  for (const Step& step : STEPS)
    if (action_id == QLatin1String(step.action_id)) return &step;
  return nullptr;
}

TutorialSteps::TutorialSteps(MainWindow& window, Document& document, Viewport3D& viewport, FeatureInspectorPanel& panel)
    : window_(window), document_(document), viewport_(viewport), panel_(panel) {}

void TutorialSteps::perform(const QString& action_id) {
  const Step* step = find_step(action_id);
  if (!step) return;
  const Outcome now = (this->*step->check)();
  if (now.state == ResultState::made) {
    show_status(QStringLiteral("✔ Already done: %1").arg(now.text));
    return;
  }
  // The steps to run, newest first: this one and every earlier one whose result is not there yet. A broken
  // result stops everything; of several, the oldest is named, as the others stand on it.
  std::vector<const Step*> pending{step};
  std::optional<QString> broken;
  if (now.state == ResultState::broken) broken = now.text;
  // With only the box made, "confirm_shell" leaves itself and "open_shell_and_pick_top" pending,
  // and the walk ends at "create_demo_box". Nothing before a made result is looked at. A broken
  // result does not end the walk, as an older one may lie behind it.
  for (const char* earlier = step->made_first; earlier; earlier = pending.back()->made_first) {
    const Step* before = find_step(QLatin1String(earlier));
    const Outcome found = (this->*before->check)();
    if (found.state == ResultState::made) break;
    if (found.state == ResultState::broken) broken = found.text;
    pending.push_back(before);
  }
  if (broken) {
    show_status(QStringLiteral("⚠ Show Me cannot go on: %1").arg(*broken));
    return;
  }
  // Goes backwards through the list, so the oldest step runs first. Each result is checked before
  // the next step starts, since that step builds on it.
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    if (const Failure failure = (this->*(*it)->run)()) {
      show_status(QStringLiteral("⚠ Show Me cannot go on: %1").arg(*failure));
      return;
    }
    const Outcome done = (this->*(*it)->check)();
    if (done.state == ResultState::broken) {
      show_status(QStringLiteral("⚠ Show Me cannot go on: %1").arg(done.text));
      return;
    }
    if (done.state != ResultState::made) {
      // The command refused and said why on the status line; say so when it did not.
      if (!window_.statusBar()->currentMessage().startsWith(QStringLiteral("⚠")))
        show_status(QStringLiteral("⚠ Show Me could not finish this step; the design is as the last command left it."));
      return;
    }
  }
  // Checked once more for its text: only the step asked for is reported, even when several ran.
  show_status(QStringLiteral("✨ Show Me: %1").arg((this->*step->check)().text));
}

void TutorialSteps::show_status(const QString& text) const { window_.statusBar()->showMessage(text); }

// Takes what standing() returns; a broken result must carry its feature, whose name goes into the
// message.
TutorialSteps::Outcome TutorialSteps::outcome(const FoundResult& found, const QString& made_text) const {
  switch (found.state) {
    case ResultState::made: return {ResultState::made, made_text};
    case ResultState::broken:
      // Repeats the marker test of standing() to tell the two kinds of broken apart. A feature
      // that is past the marker and also has an error is reported for the marker.
      if (document().feature_index(found.feature->feature_id) >= document().timeline_index)
        return {ResultState::broken, QStringLiteral("%1 lies past the History Timeline marker; drag the marker to the "
                                                    "end to bring it back.")
                                         .arg(quoted(*found.feature))};
      return {ResultState::broken, QStringLiteral("%1 reports an error (%2). Fix or delete it in the History Timeline.")
                                       .arg(quoted(*found.feature), QString::fromStdString(found.feature->error_message))};
    case ResultState::missing: break;
  }
  return {};
}

// A form that is editing an existing feature does not count, even when it belongs to the same
// tool.
bool TutorialSteps::form_open(Tool tool) const {
  return !panel().isHidden() && panel().current_tool() == tool && !window_.edited_feature_id();
}

// Counts only a new sketch, not one reopened for editing, and knows the plane by the name in its
// record.
bool TutorialSteps::sketch_open_on_xy() const {
  return viewport().in_sketch() && !window_.edited_sketch_feature() &&
         get_string(viewport().sketch_session().active_plane_info, "name") == "XY Plane";
}

// Uses the same rule as top_face_sketch, so an open sketch and a finished one are judged alike.
bool TutorialSteps::sketch_open_on_top_face(const std::string& body_name) const {
  return viewport().in_sketch() && !window_.edited_sketch_feature() &&
         is_top_face_record(viewport().sketch_session().active_plane_info, body_name);
}

// The start command has to come first, because it settles what happens to a sketch that is already
// open. The plane is handed over only if no sketch is open afterwards.
void TutorialSteps::open_sketch(const Value& plane_record) {
  window_.on_start_interactive_sketch();
  // Still sketching: the user kept the drawing of the open sketch when asked.
  if (!viewport().in_sketch()) window_.on_plane_selected_from_panel(plane_record);
}

// The rectangle is centred on the origin: 80 by 50 runs from (-40, -25) to (40, 25). Existing
// patternable entities are left as they are, so a second run adds no second rectangle.
void TutorialSteps::draw_rectangle_if_empty(double width, double height) {
  viewport().edit_sketch([&](SketchManager& sketch) {
    if (sketch.get_patternable_entities().empty())
      sketch.add_rectangle(sketch.add_point(-width / 2, -height / 2), sketch.add_point(width / 2, height / 2));
  });
}

}  // namespace corvalen::ui
