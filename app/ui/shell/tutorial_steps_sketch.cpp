// The steps of the sketching and the extrude-and-pocket tutorials.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/features/extrude_feature.h"
#include "core/features/sketch_feature.h"
#include "core/number_format.h"
#include "core/records.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_steps.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// Recognises and performs the steps of two tutorials that share one starting point, a rectangle
// sketch on the XY Plane. From that sketch the code finds the plate extruded from it, then the
// sketch on the plate's top face, then the cut made from that sketch, so each lookup depends on
// the one before. The checks for sketching steps look at finished features first and then at the
// sketch still open in the viewport. The do methods draw in that open sketch, finish it, and pass
// it by name to the Extrude form. Because the base sketch is shared, one made in either tutorial
// counts in the other.
QString number(double value) { return qt_text(format_general(value)); }

// "W × H mm" of the first rectangle record of a sketch feature.
QString rectangle_size(const BaseFeature& sketch) {
  // Stops at the first rectangle record and ignores later ones; a sketch without a rectangle gives
  // an empty text.
  for (const Value& record : sketch.parameters.value(key_of(&SketchParams::entities), Value::array()))
    if (get_string(record, "type") == "rectangle")
      return QStringLiteral("%1 × %2 mm").arg(number(get_double(record, "width", 0.0)),
                                               number(get_double(record, "height", 0.0)));
  return {};
}

int projected_line_count(const SketchManager& sketch) {
  return static_cast<int>(std::count_if(sketch.lines.begin(), sketch.lines.end(),
                                        [](const LinePtr& line) { return line->is_projected; }));
}

// A driven dimension only reports a size and does not hold it, so it is skipped. The match is on
// the rectangle itself, not on a value, so a width of 60 or of 75 counts equally.
bool has_width_dimension(const SketchManager& sketch, const RectPtr& rect) {
  return std::any_of(sketch.dimensions.begin(), sketch.dimensions.end(), [&rect](const DimensionPtr& dimension) {
    return dimension->dim_type == "rect_w" && !dimension->is_driven && entity_as<SketchRect>(dimension->entity1) == rect;
  });
}

}  // namespace

const BaseFeature* TutorialSteps::base_sketch() const { return xy_rectangle_sketch(document()); }

std::string TutorialSteps::base_body() const {
  // An extrude keeps no body name; the plate it made is the design's first body.
  const BaseFeature* sketch = base_sketch();
  // The last argument of extrude_of picks the kind of extrude: false for one that makes a body,
  // true for a cut. An empty name tells callers that there is no plate in working order to build
  // on.
  if (!sketch || standing(document(), extrude_of(document(), sketch->name, false)).state != ResultState::made)
    return {};
  return document().bodies.empty() ? std::string() : document().bodies.begin()->first;
}

// The common answer of the sketch checks: once the sketch is in the history, starting, drawing,
// dimensioning and finishing it all count as done. Without this, repeating an early step would
// open a second sketch on the same plane.
TutorialSteps::Outcome TutorialSteps::finished_xy_sketch() const {
  const BaseFeature* sketch = base_sketch();
  if (!sketch) return {};
  return outcome(standing(document(), sketch),
                 QStringLiteral("'%1' holds a %2 rectangle on the XY Plane.")
                     .arg(qt_text(sketch->name), rectangle_size(*sketch)));
}

TutorialSteps::Outcome TutorialSteps::check_start_xy_sketch() const {
  if (Outcome finished = finished_xy_sketch(); finished.state != ResultState::missing) return finished;
  if (sketch_open_on_xy())
    return {ResultState::made, QStringLiteral("a new sketch is open on the XY Plane (Top). Draw with Rectangle (R).")};
  return {};
}

TutorialSteps::Outcome TutorialSteps::check_draw_sample_rect() const {
  if (Outcome finished = finished_xy_sketch(); finished.state != ResultState::missing) return finished;
  // The test for an empty list also guards the front() below. A sketch open on XY that holds only
  // other shapes is still missing its rectangle.
  if (!sketch_open_on_xy() || viewport().sketch().rects.empty()) return {};
  const RectPtr& rect = viewport().sketch().rects.front();
  return {ResultState::made,
          QStringLiteral("the sketch holds a %1 × %2 mm rectangle.").arg(number(rect->width()), number(rect->height()))};
}

TutorialSteps::Outcome TutorialSteps::check_dimension_sample_rect() const {
  if (Outcome finished = finished_xy_sketch(); finished.state != ResultState::missing) return finished;
  if (!sketch_open_on_xy() || viewport().sketch().rects.empty()) return {};
  const SketchManager& sketch = viewport().sketch();
  const RectPtr& rect = sketch.rects.front();
  // Only the width needs a dimension; the height in the sentence is read from the rectangle. After
  // the sketch is finished, this is no longer asked, because the finished sketch has already
  // answered above.
  if (!has_width_dimension(sketch, rect)) return {};
  return {ResultState::made, QStringLiteral("a driving dimension holds the rectangle at %1 × %2 mm.")
                                 .arg(number(rect->width()), number(rect->height()))};
}

TutorialSteps::Outcome TutorialSteps::check_finish_sketch() const { return finished_xy_sketch(); }

TutorialSteps::Outcome TutorialSteps::check_create_base_sketch() const { return finished_xy_sketch(); }

// Reports broken, not missing, because a missing result would be made, and that would put a second
// extrude on a sketch that already has one. The distance keeps its sign, so the user can see which
// way the extrude goes.
TutorialSteps::Outcome TutorialSteps::wrong_extrude(const BaseFeature& extrude, const QString& step_does,
                                                    const QString& operation) const {
  return {ResultState::broken,
          QStringLiteral("'%1' extrudes '%2' as %3 %4 mm where this step %5; change its Operation to %6 or delete it "
                         "in the History Timeline.")
              .arg(qt_text(extrude.name), qt_text(get_string(extrude.parameters, key_of(&ExtrudeParams::sketch_name))),
                   qt_text(get_string(extrude.parameters, key_of(&ExtrudeParams::operation))),
                   qt_text(format_signed(get_double(extrude.parameters, key_of(&ExtrudeParams::distance), 0.0), 1)),
                   step_does, operation)};
}

TutorialSteps::Outcome TutorialSteps::check_extrude_base_body() const {
  const BaseFeature* sketch = base_sketch();
  if (!sketch) {
    // A body extrude whose sketch is gone: another base body would leave it failing.
    const BaseFeature* orphan = failing_extrude(document(), false);
    // The made text is empty because the feature found is a failing one, and outcome then words
    // what is wrong instead.
    return orphan ? outcome(standing(document(), orphan), QString()) : Outcome{};
  }
  const BaseFeature* body = extrude_of(document(), sketch->name, false);
  // A cut is looked up only when the sketch has no body extrude, so a sketch that has both still
  // passes with its body.
  if (const BaseFeature* cut = !body ? extrude_of(document(), sketch->name, true) : nullptr)
    return wrong_extrude(*cut, QStringLiteral("makes a new body of it"), QStringLiteral("New Body"));
  if (!body) return {};
  return outcome(standing(document(), body),
                 QStringLiteral("'%1' extruded '%2' %3 mm into '%4'.")
                     .arg(qt_text(body->name), qt_text(sketch->name),
                          number(get_double(body->parameters, key_of(&ExtrudeParams::distance), 0.0)), qt_text(base_body())));
}

TutorialSteps::Outcome TutorialSteps::check_sketch_on_top_face() const {
  const std::string body = base_body();
  if (body.empty()) {
    // A pocket whose plate is gone: a new plate would come after it in the history.
    const BaseFeature* pocket = pocket_sketch_of_any_body(document());
    if (!pocket) return {};
    return {ResultState::broken,
            QStringLiteral("'%1' and its cut '%2' were made on the top face of the base plate, which is no longer in "
                           "the design; delete them in the History Timeline.")
                .arg(qt_text(pocket->name), qt_text(extrude_of(document(), pocket->name, true)->name))};
  }
  // A finished sketch on the face takes precedence over one open in the viewport, as in the other
  // checks.
  if (const BaseFeature* pocket = top_face_sketch(document(), body))
    return outcome(standing(document(), pocket),
                   QStringLiteral("'%1' lies on the top face of '%2'.").arg(qt_text(pocket->name), qt_text(body)));
  if (!sketch_open_on_top_face(body)) return {};
  const SketchManager& sketch = viewport().sketch();
  // An open sketch on the face is enough for this step. The rectangle is only added to the
  // sentence when there is one, since the cut step can still draw it.
  const QString pocket = sketch.rects.empty() ? QString()
                                              : QStringLiteral(", and a %1 × %2 mm pocket rectangle is drawn")
                                                    .arg(number(sketch.rects.front()->width()),
                                                         number(sketch.rects.front()->height()));
  return {ResultState::made,
          QStringLiteral("a sketch is open on the top face of '%1'; its %2 edges are projected in gold as reference "
                         "lines%3.")
              .arg(qt_text(body))
              .arg(projected_line_count(sketch))
              .arg(pocket)};
}

TutorialSteps::Outcome TutorialSteps::check_extrude_cut_pocket() const {
  const BaseFeature* pocket = top_face_sketch(document(), base_body());
  // Without a pocket sketch the cut stays null too, and the wrong-way test on the next line is
  // skipped, leaving the orphan search to decide.
  const BaseFeature* cut = pocket ? extrude_of(document(), pocket->name, true) : nullptr;
  if (const BaseFeature* other = pocket && !cut ? extrude_of(document(), pocket->name, false) : nullptr)
    return wrong_extrude(*other, QStringLiteral("cuts it 10 mm deep"), QStringLiteral("Cut"));
  if (!pocket) {
    // A cut whose pocket sketch is gone: another pocket would leave it failing.
    const BaseFeature* orphan = failing_extrude(document(), true);
    return orphan ? outcome(standing(document(), orphan), QString()) : Outcome{};
  }
  if (!cut) return {};
  return outcome(
      standing(document(), cut),
      QStringLiteral("'%1' cut '%2' %3 mm deep into '%4'.")
          .arg(qt_text(cut->name), qt_text(pocket->name),
               number(std::abs(get_double(cut->parameters, key_of(&ExtrudeParams::distance), 0.0))), qt_text(base_body())));
}

TutorialSteps::Failure TutorialSteps::do_start_xy_sketch() {
  open_sketch(origin_plane_record("XY Plane"));
  return {};
}

// The 50 mm width differs from the 60 mm that the dimension step sets, so the user sees the
// rectangle change when the dimension drives it.
TutorialSteps::Failure TutorialSteps::do_draw_sample_rect() {
  // The tutorial's 50 x 40 rectangle, from two diagonal corners as two clicks draw it.
  draw_rectangle_if_empty(50.0, 40.0);
  return {};
}

TutorialSteps::Failure TutorialSteps::do_dimension_sample_rect() {
  viewport().edit_sketch([](SketchManager& sketch) {
    // front() needs a rectangle in the open sketch, so the drawing step has to come first.
    const RectPtr rect = sketch.rects.front();
    // As the dimension entry commits it: the resize and the new dimension are one undo step.
    std::optional<SketchManager::CompositeEdit> one_step;
    // The optional keeps the composite edit alive until the lambda ends, so it also covers the
    // add_dimension call. When the resize returns false, no composite is opened and the dimension
    // stands alone as its own step.
    if (sketch.update_rect_dimensions(rect, 60.0, 40.0)) one_step.emplace(sketch);
    // "rect_w" is the type has_width_dimension searches for; under another type the check would
    // keep reporting this step as missing.
    sketch.add_dimension(rect, {}, 60.0, false, "rect_w", UV{0.0, 28.0});
  });
  return {};
}

TutorialSteps::Failure TutorialSteps::do_finish_sketch() {
  window_.on_finish_sketch();
  return {};
}

TutorialSteps::Failure TutorialSteps::do_create_base_sketch() {
  // A sketch already open on XY is used as it is, so a drawing the user has begun is kept and
  // finished instead of being replaced.
  if (!sketch_open_on_xy()) open_sketch(origin_plane_record("XY Plane"));
  draw_rectangle_if_empty(70.0, 50.0);
  window_.on_finish_sketch();
  return {};
}

TutorialSteps::Failure TutorialSteps::do_extrude_base_body() {
  // Looked up afresh, because the sketch becomes a feature only when it is finished.
  const BaseFeature* sketch = base_sketch();
  if (!sketch) return std::nullopt;  // the finish refused and said why
  return extrude(sketch->name, 20.0, QStringLiteral("New Body"));
}

TutorialSteps::Failure TutorialSteps::do_sketch_on_top_face() {
  const std::string body = base_body();
  if (!sketch_open_on_top_face(body)) {
    const FaceInfo* top = upward_face(document(), body);
    if (!top)
      return QStringLiteral("'%1' has no flat face pointing up to sketch on. Click Create Sketch and pick a face "
                            "yourself.")
          .arg(qt_text(body));
    // The face record the viewport's plane picker hands over for a click on that face.
    open_sketch(top->plane_data);
  }
  // Leaves the sketch open; the cut step finishes it. At 44 × 26 the pocket is 26 mm shorter and
  // 24 mm narrower than the 70 × 50 plate, so centred it leaves a rim of 13 and 12 mm.
  draw_rectangle_if_empty(44.0, 26.0);
  return {};
}

TutorialSteps::Failure TutorialSteps::do_extrude_cut_pocket() {
  const std::string body = base_body();
  // Covers both ways of arriving here: a sketch still open on the face is completed first, while
  // one already in the history goes straight to the extrude.
  if (sketch_open_on_top_face(body)) {
    draw_rectangle_if_empty(44.0, 26.0);
    window_.on_finish_sketch();
  }
  const BaseFeature* pocket = top_face_sketch(document(), body);
  if (!pocket) return std::nullopt;  // the finish refused and said why
  // Negative distance runs down into the plate: 10 mm out of the tutorial's 20 mm leaves a 10 mm
  // floor.
  return extrude(pocket->name, -10.0, QStringLiteral("Cut"));
}

TutorialSteps::Failure TutorialSteps::extrude(const std::string& sketch_name, double distance,
                                              const QString& operation) {
  window_.on_extrude();
  if (!form_open(Tool::extrude)) return std::nullopt;  // the command refused and said why
  // Returning before OK keeps the form from extruding whichever other sketch it has selected.
  if (!panel().choose(key_of(&ExtrudeParams::sketch_name), qt_text(sketch_name)))
    return QStringLiteral("the Extrude form does not offer '%1'.").arg(qt_text(sketch_name));
  panel().set_number(key_of(&ExtrudeParams::distance), distance);
  // Chosen after the distance, because entering a negative distance can itself switch the form's
  // operation; set last, the caller's choice stands.
  panel().choose(key_of(&ExtrudeParams::operation), operation);
  panel().on_ok_clicked();
  return {};
}

}  // namespace corvalen::ui
