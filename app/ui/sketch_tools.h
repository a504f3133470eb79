#pragma once
// The sketch tools (core/sketcher/sketch_tool.h) as the ribbon's signals and the pattern forms name them.
#include <optional>
#include <string_view>

#include <QString>

#include "core/sketcher/sketch_tool.h"
#include "ui/pattern_kinds.h"

namespace corvalen::ui {

using corvalen::sketch_tool_of;

QString sketch_tool_id(SketchTool tool);
std::optional<SketchTool> sketch_tool_of(const QString& name);
// The pattern kind of a pattern tool; none for any other tool.
std::optional<PatternKind> pattern_kind_of(SketchTool tool);

}  // namespace corvalen::ui
