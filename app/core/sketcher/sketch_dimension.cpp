/*
 * Builds a dimension, formats its size as label text and moves that label.
 */
#include "core/sketcher/sketch_dimension.h"

#include "core/number_format.h"

namespace corvalen {

// An empty id is replaced by a random one, and a missing position by a default UV.
SketchDimension::SketchDimension(SketchEntity entity1_, SketchEntity entity2_, double value_, bool is_driven_,
                                 std::string dim_type_, std::optional<UV> pos_, std::string dim_id_)
    : dim_id(dim_id_.empty() ? random_entity_id() : std::move(dim_id_)),
      entity1(std::move(entity1_)),
      entity2(std::move(entity2_)),
      value(value_),
      is_driven(is_driven_),
      dim_type(std::move(dim_type_)),
      pos(pos_.value_or(UV{})) {}

// Two decimals: a "rect_w" of 12.5 reads "12.50 mm", without a prefix.
std::string SketchDimension::value_text() const {
  const std::string text = format_fixed(value, 2) + " mm";
  if (dim_type == "circle_d") return "⌀ " + text;
  if (dim_type == "arc_r") return "R " + text;
  return text;
}

std::string SketchDimension::get_display_text() const {
  return is_driven ? "(" + value_text() + ")" : value_text();
}

// Shifts only the label; the entities and the value stay as they are.
void SketchDimension::translate(double du, double dv) {
  pos.u += du;
  pos.v += dv;
}

}  // namespace corvalen
