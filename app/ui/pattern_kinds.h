#pragma once
// The three sketch pattern kinds and their tool names ("grid_pattern", "circular_pattern", "linear_pattern").
#include <optional>
#include <string_view>

#include <QString>

#include "core/sketcher/sketch_pattern_settings.h"

namespace corvalen::ui {

enum class PatternKind { grid, circular, linear };

inline constexpr PatternKind PATTERN_KINDS[] = {PatternKind::grid, PatternKind::circular, PatternKind::linear};

// The tool name, which is also the pattern form's `pattern_type`.
std::string_view pattern_tool_name(PatternKind kind);
QString pattern_tool(PatternKind kind);
// The kind a tool name stands for; none for any other name.
std::optional<PatternKind> pattern_kind_of(std::string_view tool);
std::optional<PatternKind> pattern_kind_of(const QString& tool);

}  // namespace corvalen::ui
