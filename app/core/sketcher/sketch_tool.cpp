#include "core/sketcher/sketch_tool.h"

#include <array>
#include <utility>

namespace corvalen {
namespace {

constexpr std::array<std::pair<SketchTool, std::string_view>, 16> NAMES{{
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
}};

}  // namespace

std::string_view sketch_tool_name(SketchTool tool) {
  for (const auto& [known, name] : NAMES)
    if (known == tool) return name;
  return "select";
}

std::optional<SketchTool> sketch_tool_of(std::string_view name) {
  for (const auto& [tool, known] : NAMES)
    if (known == name) return tool;
  return std::nullopt;
}

}  // namespace corvalen
