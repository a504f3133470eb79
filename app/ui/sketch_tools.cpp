#include "ui/sketch_tools.h"

namespace corvalen::ui {

QString sketch_tool_id(SketchTool tool) {
  const std::string_view name = sketch_tool_name(tool);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<SketchTool> sketch_tool_of(const QString& name) { return sketch_tool_of(name.toStdString()); }

std::optional<PatternKind> pattern_kind_of(SketchTool tool) { return pattern_kind_of(sketch_tool_name(tool)); }

}  // namespace corvalen::ui
