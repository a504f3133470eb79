#pragma once
// The sketch tools and the names the ribbon, the keys and the sketch banner know them by.
#include <optional>
#include <string_view>

namespace corvalen {

enum class SketchTool {
  select,
  line,
  rect,
  center_rect,
  circle,
  ellipse,
  arc,
  slot,
  polygon,
  fillet,
  project,
  dimension,
  text,
  grid_pattern,
  circular_pattern,
  linear_pattern,
};

std::string_view sketch_tool_name(SketchTool tool);
// The tool of a name; none for a name no tool carries.
std::optional<SketchTool> sketch_tool_of(std::string_view name);

}  // namespace corvalen
