/*
 * Turns a pattern kind into its tool name and back; the lookup compares against the same names the
 * switch returns, so both directions agree.
 */
#include "ui/pattern_kinds.h"

#include "ui/qt_text.h"

namespace corvalen::ui {

std::string_view pattern_tool_name(PatternKind kind) {
  switch (kind) {
    case PatternKind::circular: return "circular_pattern";
    case PatternKind::linear: return "linear_pattern";
    case PatternKind::grid: break;
  }
  // Grid lands here too, so every path returns a name.
  return "grid_pattern";
}

QString pattern_tool(PatternKind kind) { return qt_text(pattern_tool_name(kind)); }

std::optional<PatternKind> pattern_kind_of(std::string_view tool) {
  for (const PatternKind kind : PATTERN_KINDS)
    if (pattern_tool_name(kind) == tool) return kind;
  return std::nullopt;
}

std::optional<PatternKind> pattern_kind_of(const QString& tool) { return pattern_kind_of(tool.toStdString()); }

}  // namespace corvalen::ui
