/*
 * Maps a sketch tool to its row and builds the banner and size readout texts from tool names. The
 * rows are held as pointers to objects defined with their tool families, so a lookup copies
 * nothing. A readout request runs from name to SketchTool, then to the row, then to that row's own
 * function.
 */
#include <algorithm>
#include <array>

#include "ui/viewport/sketch_tools/tool_rows.h"

namespace corvalen::ui {
namespace {

// In SketchTool order.
constexpr std::array<const SketchToolRow*, 16> ROWS{
    &select_tool, &line_tool, &rect_tool, &center_rect_tool, &circle_tool, &ellipse_tool, &arc_tool, &slot_tool,
    &polygon_tool, &fillet_tool, &project_tool, &dimension_tool, &text_tool, &grid_pattern_tool,
    &circular_pattern_tool, &linear_pattern_tool,
};

QString upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

}  // namespace

QString SketchToolRow::banner(const std::string& plane_name) const {
  return sketch_banner_text(plane_name, std::string(sketch_tool_name(tool)));
}

std::span<const SketchToolRow* const> sketch_tool_rows() { return ROWS; }

// Matches on the row's `tool` field, not on its position, so reordering ROWS cannot return a wrong
// row.
const SketchToolRow& sketch_tool_row(SketchTool tool) {
  const auto it =
      std::find_if(ROWS.begin(), ROWS.end(), [tool](const SketchToolRow* row) { return row->tool == tool; });
  return it != ROWS.end() ? **it : select_tool;
}

QString sketch_banner_text(const std::string& plane_name, const std::string& active_tool) {
  return upper(plane_name) + QStringLiteral("  •  TOOL: ") + upper(active_tool);
}

QString size_badge_text(const std::string& active_tool, UV start, UV snapped) {
  const std::optional<SketchTool> tool = sketch_tool_of(active_tool);
  // An unknown name stops here and never reaches the select row fallback.
  if (!tool) return {};
  const SketchToolRow& row = sketch_tool_row(*tool);
  return row.readout ? row.readout(start, snapped) : QString();
}

}  // namespace corvalen::ui
