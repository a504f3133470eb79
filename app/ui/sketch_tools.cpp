/*
 * Carries sketch tools over to Qt strings and pattern kinds by way of the name that
 * sketch_tool_name gives them.
 */
#include "ui/sketch_tools.h"

#include "ui/qt_text.h"

namespace corvalen::ui {

QString sketch_tool_id(SketchTool tool) { return qt_text(sketch_tool_name(tool)); }

std::optional<SketchTool> sketch_tool_of(const QString& name) { return sketch_tool_of(name.toStdString()); }

std::optional<PatternKind> pattern_kind_of(SketchTool tool) { return pattern_kind_of(sketch_tool_name(tool)); }

}  // namespace corvalen::ui
