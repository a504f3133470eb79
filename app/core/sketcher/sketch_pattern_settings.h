#pragma once
// The settings a sketch pattern is made from, keyed as the pattern form's map holds them: the one table of
// their keys and defaults, read by the preview, the pattern command and the form.
#include <string>

#include "core/features/feature_fields.h"

namespace corvalen {

struct PatternValues {
  static const FieldTable<PatternValues>& fields();

  std::string pattern_type;  // "grid_pattern", "circular_pattern", "linear_pattern"; empty: the caller's
  int count_x = 3;           // grid columns, linear copies
  int count_y = 2;
  double spacing_x = 25.0;
  double spacing_y = 25.0;
  double angle_deg = 0.0;
  bool symmetric = false;
  int count = 6;  // circular instances
  double total_angle = 360.0;
  double center_x = 0.0;
  double center_y = 0.0;
  bool rotate_entities = true;
};

// The form's first values and the fallbacks for a map that lacks a key.
inline const PatternValues PATTERN_DEFAULTS{};

}  // namespace corvalen
