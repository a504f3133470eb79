#pragma once
// The three sketch pattern kinds and their tool names ("grid_pattern", "circular_pattern", "linear_pattern").
#include <optional>
#include <string_view>

#include <QString>

#include "core/features/feature_fields.h"

namespace corvalen::ui {

enum class PatternKind { grid, circular, linear };

inline constexpr PatternKind PATTERN_KINDS[] = {PatternKind::grid, PatternKind::circular, PatternKind::linear};

// The tool name, which is also the pattern form's `pattern_type`.
std::string_view pattern_tool_name(PatternKind kind);
QString pattern_tool(PatternKind kind);
// The kind a tool name stands for; none for any other name.
std::optional<PatternKind> pattern_kind_of(std::string_view tool);
std::optional<PatternKind> pattern_kind_of(const QString& tool);

// A pattern's values; PATTERN_DEFAULTS holds the form's first values and the command's fallbacks for a
// map that lacks a key. The field table names the keys of the pattern form's map.
struct PatternValues {
  static const FieldTable<PatternValues>& fields();

  int count_x = 3;  // grid columns, linear copies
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
inline constexpr PatternValues PATTERN_DEFAULTS{};

}  // namespace corvalen::ui
