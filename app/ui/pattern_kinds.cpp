#include "ui/pattern_kinds.h"

#include "ui/qt_text.h"

namespace corvalen::ui {

std::string_view pattern_tool_name(PatternKind kind) {
  switch (kind) {
    case PatternKind::circular: return "circular_pattern";
    case PatternKind::linear: return "linear_pattern";
    case PatternKind::grid: break;
  }
  return "grid_pattern";
}

QString pattern_tool(PatternKind kind) { return qt_text(pattern_tool_name(kind)); }

std::optional<PatternKind> pattern_kind_of(std::string_view tool) {
  for (const PatternKind kind : PATTERN_KINDS)
    if (pattern_tool_name(kind) == tool) return kind;
  return std::nullopt;
}

std::optional<PatternKind> pattern_kind_of(const QString& tool) { return pattern_kind_of(tool.toStdString()); }

const FieldTable<PatternValues>& PatternValues::fields() {
  using P = PatternValues;
  static const FieldTable<P> table = {
      fields::whole("count_x", &P::count_x),
      fields::whole("count_y", &P::count_y),
      fields::number("spacing_x", &P::spacing_x),
      fields::number("spacing_y", &P::spacing_y),
      fields::angle("angle_deg", &P::angle_deg),
      fields::flag("symmetric", &P::symmetric),
      fields::whole("count", &P::count),
      fields::angle("total_angle", &P::total_angle),
      fields::number("center_x", &P::center_x),
      fields::number("center_y", &P::center_y),
      fields::flag("rotate_entities", &P::rotate_entities),
  };
  return table;
}

}  // namespace corvalen::ui
