// The steps of the shell, hole and fillet tutorials, all on the tutorial's block.
#include <optional>

#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "core/number_format.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_steps.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// Recognises and performs the tutorial steps that work on a box: hollowing it, drilling a threaded
// hole, rounding its edges and reopening the newest feature. The checks only read, from the
// design's features and, for steps that end in an open form, from the window, panel and viewport.
// The do methods issue the window's commands and fill in the inspector panel. The face-picking
// steps leave their form open, and the confirming steps fill in and accept that same form, so
// picking must come first. An empty Failure means only that the commands were issued; the matching
// check tells whether the result exists.
QString number(const BaseFeature& feature, std::string_view key) {
  return qt_text(format_general(get_double(feature.parameters, key, 0.0)));
}

}  // namespace

// Goes by the document's first box feature, whoever made it, so a box the user placed earlier
// serves as the tutorials' block.
std::string TutorialSteps::box_body() const { return body_of<BoxParams>(first_of_type(document(), FeatureType::BOX)); }

TutorialSteps::Outcome TutorialSteps::check_create_demo_box() const {
  // The size is not compared with 60 × 40 × 25: a 30 × 30 × 10 box counts as well, and the
  // sentence reports its stored parameters.
  const BaseFeature* box = first_of_type(document(), FeatureType::BOX);
  if (!box) return {};
  return outcome(standing(document(), box), QStringLiteral("'%1' is a %2 × %3 × %4 mm block, '%5'.")
                                                .arg(qt_text(box->name), number(*box, key_of(&BoxParams::length)),
                                                     number(*box, key_of(&BoxParams::width)),
                                                     number(*box, key_of(&BoxParams::height)), qt_text(box_body())));
}

TutorialSteps::Outcome TutorialSteps::check_open_shell_and_pick_top() const {
  // A shell already in the design settles this step too, since accepting the form closes the
  // picking stage. A broken shell is also passed on, so that no second one is started over it.
  if (Outcome shell = check_confirm_shell(); shell.state != ResultState::missing) return shell;
  // The panel is asked for a face only while the Shell form is the open one. An open form without
  // a picked face still counts as missing.
  const std::optional<QString> face = form_open(Tool::shell) ? panel().picked_shell_face() : std::nullopt;
  if (!face) return {};
  return {ResultState::made, QStringLiteral("the Shell form is open with '%1' as the opening face.").arg(*face)};
}

TutorialSteps::Outcome TutorialSteps::check_confirm_shell() const {
  const BaseFeature* shell = first_of_type(document(), FeatureType::SHELL);
  if (!shell) return {};
  return outcome(standing(document(), shell),
                 QStringLiteral("'%1' hollowed '%2' to %3 mm walls.")
                     .arg(qt_text(shell->name), qt_text(body_of<ShellParams>(shell)), number(*shell, key_of(&ShellParams::thickness))));
}

TutorialSteps::Outcome TutorialSteps::check_open_hole_and_pick_face() const {
  // Same order as for the shell: the finished hole is looked for first, and the open form matters
  // only when the design has none.
  if (Outcome hole = check_apply_threaded_hole(); hole.state != ResultState::missing) return hole;
  const std::optional<QString> face = form_open(Tool::hole) ? panel().hole_placement() : std::nullopt;
  if (!face) return {};
  return {ResultState::made, QStringLiteral("the Hole form is open, placed on '%1' with a live preview.").arg(*face)};
}

TutorialSteps::Outcome TutorialSteps::check_apply_threaded_hole() const {
  const BaseFeature* hole = first_of_type(document(), FeatureType::HOLE);
  if (!hole) return {};
  // Threads and hole type are described, not required; a plain hole also satisfies the step and
  // its sentence omits the thread part.
  const bool threaded = get_bool(hole->parameters, key_of(&HoleParams::is_threaded), false);
  return outcome(standing(document(), hole),
                 QStringLiteral("'%1' is a %2 hole%3 in '%4'.")
                     .arg(qt_text(hole->name), qt_text(get_string(hole->parameters, key_of(&HoleParams::hole_type))),
                          threaded ? QStringLiteral(" with %1 threads")
                                         .arg(qt_text(get_string(hole->parameters, key_of(&HoleParams::thread_size))))
                                   : QString(),
                          qt_text(body_of<HoleParams>(hole))));
}

TutorialSteps::Outcome TutorialSteps::check_apply_demo_fillet() const {
  const BaseFeature* fillet = first_of_type(document(), FeatureType::FILLET);
  if (!fillet) return {};
  return outcome(standing(document(), fillet),
                 QStringLiteral("'%1' rounds the %2 edges of '%3' with a %4 mm radius.")
                     .arg(qt_text(fillet->name), qt_text(get_string(fillet->parameters, key_of(&FilletParams::selection_type))),
                          qt_text(body_of<FilletParams>(fillet)), number(*fillet, key_of(&FilletParams::radius))));
}

TutorialSteps::Outcome TutorialSteps::check_highlight_timeline() const {
  // back() on an empty list is undefined, so this test must stay ahead of it.
  if (document().features.empty()) return {};
  const BaseFeature& last = *document().features.back();
  // There are two ways to be editing: most features use the inspector form, which must also be
  // visible, while a sketch feature is reopened in the viewport. Either one counts, but only for
  // the last feature in the history.
  const bool editing = window_.edited_feature_id() == last.feature_id && !panel().isHidden();
  const bool sketching = window_.edited_sketch_feature() == last.feature_id && viewport().in_sketch();
  if (!editing && !sketching) return {};
  return {ResultState::made,
          QStringLiteral("'%1' is open for editing: change a value and click OK, and every later feature recomputes.")
              .arg(qt_text(last.name))};
}

TutorialSteps::Failure TutorialSteps::do_create_demo_box() {
  window_.on_create_box();
  panel().set_number(key_of(&BoxParams::length), 60.0);
  panel().set_number(key_of(&BoxParams::width), 40.0);
  panel().set_number(key_of(&BoxParams::height), 25.0);
  panel().on_ok_clicked();
  return {};
}

TutorialSteps::Failure TutorialSteps::pick_top_face() {
  const std::string body = box_body();
  const FaceInfo* top = upward_face(document(), body);
  if (!top)
    return QStringLiteral("'%1' has no flat face pointing up. Click a face of the body in the viewport yourself.")
        .arg(qt_text(body));
  // The face's centre stands in for the point a mouse click would have hit.
  window_.on_face_selected_in_viewport(qt_text(body), *top, top->center);
  return {};
}

TutorialSteps::Failure TutorialSteps::do_open_shell_and_pick_top() {
  window_.on_shell();
  if (!form_open(Tool::shell)) return std::nullopt;  // the command refused and said why
  return pick_top_face();
}

// Acts on whatever form the panel shows, so the Shell form with its opening face must already be
// there from the picking step.
TutorialSteps::Failure TutorialSteps::do_confirm_shell() {
  panel().set_number(key_of(&ShellParams::thickness), 2.5);
  panel().on_ok_clicked();
  return {};
}

TutorialSteps::Failure TutorialSteps::do_open_hole_and_pick_face() {
  window_.on_hole();
  if (!form_open(Tool::hole)) return std::nullopt;  // the command refused and said why
  return pick_top_face();
}

TutorialSteps::Failure TutorialSteps::do_apply_threaded_hole() {
  FeatureInspectorPanel& form = panel();
  // A refused choice returns before OK is pressed, so no hole of another type or thread size is
  // committed.
  if (!form.choose(key_of(&HoleParams::hole_type), QStringLiteral("Counterbore")))
    return QStringLiteral("the Hole form offers no Counterbore.");
  form.set_flag(key_of(&HoleParams::is_threaded), true);
  if (!form.choose(key_of(&HoleParams::thread_size), QStringLiteral("M10x1.5")))
    return QStringLiteral("the Hole form offers no M10x1.5 thread.");
  form.on_ok_clicked();
  return {};
}

TutorialSteps::Failure TutorialSteps::do_apply_demo_fillet() {
  window_.on_fillet();
  if (!form_open(Tool::fillet)) return std::nullopt;  // the command refused and said why
  FeatureInspectorPanel& form = panel();
  form.choose(key_of(&FilletParams::body_name), qt_text(box_body()));
  // The form is given its own wording for the scope, translated from the code "vertical", instead
  // of individually clicked edges. On the 60 × 40 block, two 5 mm roundings take 10 mm of the 40
  // mm side, leaving 30 mm flat.
  form.choose(key_of(&FilletParams::selection_type), edge_scope_text_for_code(QStringLiteral("vertical")));
  form.set_number(key_of(&FilletParams::radius), 5.0);
  form.on_ok_clicked();
  return {};
}

TutorialSteps::Failure TutorialSteps::do_highlight_timeline() {
  // Needs at least one feature, which the tutorial's earlier box step provides.
  const BaseFeature& last = *document().features.back();
  window_.on_edit_feature(qt_text(last.feature_id));
  // The check doubles as the test of whether the edit command opened anything, for a form or for a
  // sketch.
  if (check_highlight_timeline().state != ResultState::made)
    return QStringLiteral("'%1' has no form to edit; double-click another feature in the History Timeline.")
        .arg(qt_text(last.name));
  return {};
}

}  // namespace corvalen::ui
