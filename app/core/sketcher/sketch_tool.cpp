/*
 * Translates between tools and their names through one constant table, so both directions use the
 * same pairs. A new tool needs an enumerator, a row here and a higher table size.
 */
#include "core/sketcher/sketch_tool.h"

#include "core/name_table.h"

namespace corvalen {
namespace {

// The size is the number of rows, 16, one for each enumerator of SketchTool.
constexpr NameTable<SketchTool, 16> NAMES{{{
    {SketchTool::select, "select"},
    {SketchTool::line, "line"},
    {SketchTool::rect, "rect"},
    {SketchTool::center_rect, "center_rect"},
    {SketchTool::circle, "circle"},
    {SketchTool::ellipse, "ellipse"},
    {SketchTool::arc, "arc"},
    {SketchTool::slot, "slot"},
    {SketchTool::polygon, "polygon"},
    {SketchTool::fillet, "fillet"},
    {SketchTool::project, "project"},
    {SketchTool::dimension, "dimension"},
    {SketchTool::text, "text"},
    {SketchTool::grid_pattern, "grid_pattern"},
    {SketchTool::circular_pattern, "circular_pattern"},
    {SketchTool::linear_pattern, "linear_pattern"},
}}};

}  // namespace

std::string_view sketch_tool_name(SketchTool tool) { return NAMES.name(tool, "select"); }

std::optional<SketchTool> sketch_tool_of(std::string_view name) { return NAMES.value(name); }

}  // namespace corvalen
