/*
 * Applies a typed size or distance to a sketch after rehearsing it on a copy. apply_driving_edit
 * hands the edit to try_on_copy, which maps its entities to the copy by list position, performs it
 * with run and compares what every dimension measured before and after. A conflict with another
 * driving dimension comes back as a sentence, and for a distance it leads to a second rehearsal
 * with the entities swapped. The real sketch is changed only by the same run call, after a
 * rehearsal without refusal. The mapping and the comparison both depend on the copy keeping the
 * order of the lists.
 */
#include "core/sketcher/sketch_driving_edit.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/number_format.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

// Below this a re-measured driving dimension still has its value.
constexpr double kept_tolerance = 1e-6;

// Runs the edit; empty when the sketch manager refused it (its sentence in last_error_message), else
// whether it recorded an undo snapshot.
std::optional<bool> run(SketchManager& sketch, const DrivingEdit& edit) {
  // A second entity makes this a distance, whatever dim_type says. The order of the two entities
  // is passed on as it stands, which is what lets apply_driving_edit try the swapped pair.
  if (!is_empty(edit.entity2)) {
    if (!sketch.constrain_distance_to_edge(edit.entity1, edit.entity2, edit.value)) return std::nullopt;
    return true;
  }
  if (const RectShape rect(edit.entity1); rect) {
    // Any dim_type but "rect_h" sets the width. The size not being set comes from other_size or
    // else stays as it is: "rect_h" with 30 on a 40 x 20 rectangle asks for 40 x 30.
    const bool height = edit.dim_type == "rect_h";
    const double w = height ? edit.other_size.value_or(rect.width()) : edit.value;
    const double h = height ? edit.value : edit.other_size.value_or(rect.height());
    return rect.rect() ? sketch.update_rect_dimensions(rect.rect(), w, h)
                       : sketch.update_center_rect_dimensions(rect.center_rect(), w, h);
  }
  // The value is a diameter: 30 sets a radius of 15. A false from the update becomes a result that
  // holds false, which means no snapshot and not a refusal.
  if (const CirclePtr circle = entity_as<SketchCircle>(edit.entity1))
    return sketch.update_circle_radius(circle, edit.value / 2.0);
  const ArcPtr arc = entity_as<SketchArc>(edit.entity1);
  const LinePtr line = entity_as<SketchLine>(edit.entity1);
  if (!arc && !line) return false;
  if (arc ? sketch.update_arc_radius(arc, edit.value) : sketch.update_line_length(line, edit.value)) return true;
  // A false from the arc or line update is ambiguous by itself; a non-empty error message is what
  // marks it as a refusal.
  if (!sketch.last_error_message.empty()) return std::nullopt;
  return false;
}

// Both rectangle kinds share one word, so placement describes a mixed pair as "two rectangles". An
// empty entity falls through to "text".
const char* kind_word(const SketchEntity& entity) {
  if (entity_as<SketchPoint>(entity)) return "point";
  if (entity_as<SketchLine>(entity)) return "line";
  if (entity_as<SketchCircle>(entity)) return "circle";
  if (entity_as<SketchRect>(entity) || entity_as<SketchCenterRect>(entity)) return "rectangle";
  if (entity_as<SketchArc>(entity)) return "arc";
  if (entity_as<SketchPolygon>(entity)) return "polygon";
  if (entity_as<SketchSlot>(entity)) return "slot";
  if (entity_as<SketchEllipse>(entity)) return "ellipse";
  return "text";
}

std::string with_article(const std::string& word) {
  // Reads the first letter, so the word must not be empty; kind_word always returns one.
  const bool vowel = std::string_view("aeiou").find(word.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + word;
}

// "between two lines", "between a line and a point", "of a circle".
std::string placement(const SketchDimension& dimension) {
  const std::string first = kind_word(dimension.entity1);
  if (is_empty(dimension.entity2)) return "of " + with_article(first);
  const std::string second = kind_word(dimension.entity2);
  if (first == second) return "between two " + first + "s";
  return "between " + with_article(first) + " and " + with_article(second);
}

// The note for a fillet radius that was made smaller than asked.
std::string reduced_radius_note(double asked, double made) {
  return "A " + format_general(asked) + " mm fillet does not fit this corner: made R " + format_fixed(made, 2) +
         " mm, the largest radius that fits.";
}

// A refusal with breaks_dimension false came from the sketch manager itself, and
// apply_driving_edit does not retry it with the entities swapped.
struct DrivingTrial {
  std::string refusal;            // empty: the edit may be made
  bool breaks_dimension = false;  // refused because another driving dimension would change
  bool reads_typed = false;       // a distance: the typed pair then measures the typed value
};

// The edit made on a copy of the sketch, and what it did there; `typed` is the edit as the user typed it.
DrivingTrial try_on_copy(const SketchManager& sketch, const DrivingEdit& edit, const DrivingEdit& typed,
                         const DimensionPtr& editing) {
  DrivingTrial result;
  SketchManager trial(sketch.plane_name);
  // Replaces only the SketchLists part of the trial manager, with copied objects, so the edit
  // below has its own geometry to move.
  static_cast<SketchLists&>(trial) = copy_sketch_graph(sketch);
  DrivingEdit trial_edit = edit;
  // The edit's handles point into the real sketch. Without this mapping the rehearsal would work
  // on the user's own geometry.
  trial_edit.entity1 = counterpart(sketch, trial, edit.entity1);
  trial_edit.entity2 = counterpart(sketch, trial, edit.entity2);
  // Tests whether there is a result, not its value: an edit that recorded no snapshot still goes
  // on to the comparison.
  if (!run(trial, trial_edit)) {
    result.refusal = trial.last_error_message;
    return result;
  }
  result.refusal = broken_dimension_refusal("Cannot set this value", sketch, dimension_measures(sketch),
                                            dimension_measures(trial), editing);
  result.breaks_dimension = !result.refusal.empty();
  if (!is_empty(typed.entity2)) {
    // Measured in the typed order even when the edit was swapped, because the distance between two
    // lines can depend on which comes first.
    const std::optional<double> reads = trial.measure_distance_between(counterpart(sketch, trial, typed.entity1),
                                                                       counterpart(sketch, trial, typed.entity2));
    result.reads_typed = reads && std::abs(*reads - typed.value) <= kept_tolerance;
  }
  return result;
}

}  // namespace

// An empty entity, or one not listed in `from`, gives an empty entity. The lists of `to` must be
// at least as long as those of `from`, since the position is used without a check.
SketchEntity counterpart(const SketchLists& from, const SketchLists& to, const SketchEntity& entity) {
  return std::visit(
      [&](const auto& held) -> SketchEntity {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return {};
        } else {
          using Kind = typename Held::element_type;
          const auto& source = entity_list<Kind>(from);
          // Compares pointers, not geometry, so two lines with equal coordinates are still told
          // apart.
          const auto found = std::find(source.begin(), source.end(), held);
          if (found == source.end()) return {};
          return entity_list<Kind>(to)[static_cast<std::size_t>(found - source.begin())];
        }
      },
      entity);
}

std::vector<double> dimension_measures(const SketchManager& sketch) {
  std::vector<double> measures;
  measures.reserve(sketch.dimensions.size());
  for (const DimensionPtr& dimension : sketch.dimensions) {
    // Remeasures a copy, so the value stored in the sketch's dimension stays as it was.
    SketchDimension probe = *dimension;
    sketch.remeasure(probe);
    measures.push_back(probe.value);
  }
  return measures;
}

std::string broken_dimension_refusal(const std::string& cannot, const SketchManager& sketch,
                                     const std::vector<double>& before,
                                     const std::vector<double>& after, const DimensionPtr& editing) {
  // The shortest length bounds the loop, so lists of different sizes are never read past their
  // end; dimensions beyond it are not compared.
  const std::size_t count = std::min({sketch.dimensions.size(), before.size(), after.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const SketchDimension& dimension = *sketch.dimensions[i];
    // Driven dimensions are meant to follow the geometry, and `editing` is matched by pointer, so
    // a null `editing` exempts none.
    if (dimension.is_driven || sketch.dimensions[i] == editing || std::abs(after[i] - before[i]) <= kept_tolerance)
      continue;
    // The copy carries the new measure so that value_text writes both numbers of the sentence in
    // the same way.
    SketchDimension changed = dimension;
    changed.value = after[i];
    return cannot + ": it would change the driving dimension " + dimension.value_text() + " " +
           placement(dimension) + " to " + changed.value_text() + ". Make that dimension driven to let it follow.";
  }
  return {};
}

DrivingEditResult apply_driving_edit(SketchManager& sketch, const DrivingEdit& edit, const DimensionPtr& editing) {
  DrivingEditResult result;
  const DrivingTrial first = try_on_copy(sketch, edit, edit, editing);
  result.refusal = first.refusal;
  DrivingEdit made = edit;
  // If the swapped attempt fails as well, the refusal of the first one stands, so the user reads
  // about the edit as typed.
  if (first.breaks_dimension && !is_empty(edit.entity2)) {
    // The other entity moving instead may keep every driving dimension and still read the typed distance.
    DrivingEdit swapped = edit;
    std::swap(swapped.entity1, swapped.entity2);
    // The original edit is passed as the typed one: the swapped edit sets the distance from the
    // other entity, and that may read differently in the order the user chose.
    if (const DrivingTrial second = try_on_copy(sketch, swapped, edit, editing);
        second.refusal.empty() && second.reads_typed) {
      made = swapped;
      result.refusal.clear();
    }
  }
  if (!result.refusal.empty()) {
    // The rehearsal left its message in the trial manager, so it is put on the real sketch for
    // readers of last_error_message.
    sketch.last_error_message = result.refusal;
    return result;
  }
  result.recorded = run(sketch, made).value_or(false);
  // Set even when nothing was recorded; `recorded` alone tells whether an undo snapshot exists.
  result.applied = true;
  // Read after the edit, so this is the radius the fillet ended up with: 10 asked and 6.5 made
  // gives a note with "made R 6.50 mm".
  if (const ArcPtr arc = entity_as<SketchArc>(edit.entity1); arc && arc->fillet_data && is_empty(edit.entity2)) {
    const double radius = arc->fillet_data->radius;
    if (radius < edit.value - kept_tolerance) result.note = reduced_radius_note(edit.value, radius);
  }
  return result;
}

}  // namespace corvalen
