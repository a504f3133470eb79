#pragma once
// The rows the sketch tool table lists, each defined with its tool family.
#include "ui/viewport/sketch_tools/sketch_tool_row.h"

namespace corvalen::ui {

// shape_tools.cpp
extern const SketchToolRow line_tool, rect_tool, center_rect_tool, circle_tool, ellipse_tool, arc_tool, slot_tool,
    polygon_tool;
// pick_tools.cpp
extern const SketchToolRow select_tool, fillet_tool, project_tool, text_tool;
// dimension_tool.cpp
extern const SketchToolRow dimension_tool;
// pattern_tools.cpp
extern const SketchToolRow grid_pattern_tool, circular_pattern_tool, linear_pattern_tool;

}  // namespace corvalen::ui
