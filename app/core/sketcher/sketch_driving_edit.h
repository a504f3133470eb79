#pragma once
// A size or distance set by a driving dimension. It is tried on a copy of the sketch first: when it would
// change what another driving dimension measures, a distance is tried with the other entity moving; when
// that changes one too (or is not a distance), the edit is refused. So every driving label keeps telling
// the size the geometry has.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/sketcher/sketch_manager.h"

namespace corvalen {

struct DrivingEdit {
  DrivingEdit(SketchEntity entity1_, SketchEntity entity2_, std::string dim_type_, double value_,
              std::optional<double> other_size_ = std::nullopt)
      : entity1(std::move(entity1_)),
        entity2(std::move(entity2_)),
        dim_type(std::move(dim_type_)),
        value(value_),
        other_size(other_size_) {}

  SketchEntity entity1;
  SketchEntity entity2;  // set: the distance between the two entities
  std::string dim_type;  // one entity: "rect_w", "rect_h", "circle_d", "arc_r" or "line_l"
  double value = 0.0;
  std::optional<double> other_size;  // a rectangle's other size when both are set together
};

struct DrivingEditResult {
  bool applied = false;   // false: refused, nothing changed, the sentence in `refusal`
  bool recorded = false;  // the edit recorded its undo snapshot
  std::string refusal;
  std::string note;  // the value was reached only in part: what was made instead, and why
};

// `editing` is the dimension whose value is being set; it alone may change.
DrivingEditResult apply_driving_edit(SketchManager& sketch, const DrivingEdit& edit,
                                     const DimensionPtr& editing = nullptr);

// The object of `to` at the place that `entity` has in the lists of `from` (a copy of the same graph).
SketchEntity counterpart(const SketchLists& from, const SketchLists& to, const SketchEntity& entity);

// What each dimension of the sketch measures, in list order.
std::vector<double> dimension_measures(const SketchManager& sketch);

// The sentence that refuses an edit ("Cannot ..." names it) because of the first driving dimension, other
// than `editing`, whose measure differs between `before` and `after` (both in the order of the sketch's
// dimensions); empty when every one kept its measure.
std::string broken_dimension_refusal(const std::string& cannot, const SketchManager& sketch,
                                     const std::vector<double>& before,
                                     const std::vector<double>& after, const DimensionPtr& editing = nullptr);

}  // namespace corvalen
