#pragma once
// What the inspector's forms were fed from the viewport, and whether a form is writing its own widgets.
#include <optional>
#include <vector>

#include <QString>

#include "core/value.h"

namespace corvalen::ui {

struct InspectorState {
  std::vector<int> selected_edge_indices;
  bool is_updating_ui = false;
  std::optional<int> selected_shell_face_index;
  QString selected_shell_face_desc;
  int loft_pick_slot = 1;
  // Hole placement; null values stand for absent.
  Value hole_face_index;
  Value hole_face_origin;
  Value hole_face_normal;
  QString hole_face_desc;
  int pattern_total_count = 0;
};

}  // namespace corvalen::ui
