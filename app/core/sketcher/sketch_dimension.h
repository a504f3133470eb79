#pragma once
// A dimension: a measured or driving size between one or two sketch entities.
#include <memory>
#include <optional>
#include <string>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

class SketchManager;

struct SketchDimension {
  SketchDimension(SketchEntity entity1, SketchEntity entity2 = {}, double value = 0.0, bool is_driven = false,
                  std::string dim_type = "distance", std::optional<UV> pos = std::nullopt, std::string dim_id = {});

  std::string dim_id;
  SketchEntity entity1;
  SketchEntity entity2;  // empty for a one-entity dimension
  double value;
  bool is_driven;        // a driven dimension follows the geometry
  std::string dim_type;  // "distance", "rect_w", "rect_h", "circle_d", "arc_r", "line_l"
  UV pos;                // label position
  bool is_hovered = false;

  // "⌀ 15.00 mm", "R 5.00 mm", "(35.00 mm)" for a driven one.
  std::string get_display_text() const;
  // The size alone, without a driven one's brackets: "⌀ 15.00 mm", "35.00 mm".
  std::string value_text() const;
  // Re-measures the entities and returns the new value (defined with the manager's distance rules).
  double recalculate(const SketchManager& manager);
  void translate(double du, double dv);
};

using DimensionPtr = std::shared_ptr<SketchDimension>;

}  // namespace corvalen
