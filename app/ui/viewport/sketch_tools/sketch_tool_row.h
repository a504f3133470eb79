#pragma once
// Each sketch tool in one row: what a click on the plane does, what a pending click's preview draws,
// the size readout beside the mouse, the hint under the banner and how the hover behaves. The viewport,
// the canvas and the overlay ask sketch_tool_row for the active tool's row instead of testing the tool.
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <Qt>

#include "core/sketcher/sketch_entities.h"
#include "core/sketcher/sketch_tool.h"
#include "ui/pattern_kinds.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen {
class SketchManager;
}

namespace corvalen::ui {

struct SketchClickState;
class SketchClickHost;

// A pending click's preview in plane coordinates: a translucent fill (quads, may be empty), then
// outlines drawn over a halo.
struct ToolPreview {
  std::vector<UV> fill;
  std::vector<std::pair<PrimitiveKind, std::vector<UV>>> outlines;
};

// What a hint reads of the viewport.
struct ToolHintState {
  bool dimension_placement_active = false;
  SketchEntity dimension_first_entity;
};

// The hint bar's text and the width it is laid out at before it grows to the text.
struct ToolHint {
  QString text;
  double width = 540;
};

// Null functions: the tool does nothing on a click, draws no preview, shows no readout or no hint.
struct SketchToolRow {
  SketchTool tool;
  void (*click)(SketchClickState& state, SketchClickHost& host);
  // The preview while a click is pending at start, with the mouse snapped at `snapped`.
  ToolPreview (*preview)(const SketchManager& sketch, UV start, UV snapped);
  // The size readout while a click is pending.
  QString (*readout)(UV start, UV snapped);
  ToolHint (*hint)(const ToolHintState& state);
  bool picks_body_edges;         // the hover picks body edges
  Qt::CursorShape idle_cursor;   // the cursor over nothing to pick
  // The pattern a pattern tool lays out: the canvas draws its seed and the pattern form's preview.
  std::optional<PatternKind> pattern;
  // The cursor and the status line when the tool is chosen; without a status, the line names the tool.
  Qt::CursorShape chosen_cursor = Qt::CrossCursor;
  const char* chosen_status = nullptr;

  // The sketch banner of this tool on the plane of that name.
  QString banner(const std::string& plane_name) const;
};

// The row of every tool, one each, in SketchTool order.
std::span<const SketchToolRow* const> sketch_tool_rows();
// A value outside the enumeration gets the select row, as sketch_tool_name names it "select".
const SketchToolRow& sketch_tool_row(SketchTool tool);

// The sketch banner, "XY PLANE  •  TOOL: RECT", for a tool name (empty when no sketch is open).
QString sketch_banner_text(const std::string& plane_name, const std::string& active_tool);
// The size readout of the tool of that name; empty when it shows none.
QString size_badge_text(const std::string& active_tool, UV start, UV snapped);

}  // namespace corvalen::ui
