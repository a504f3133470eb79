/*
 * Passes a sketch click to the active tool's row and holds the steps that several tools share. The
 * tools reach the viewport only through the click state and the host.
 */
#include "ui/viewport/sketch_tool_clicks.h"

#include "ui/viewport/sketch_tools/sketch_tool_row.h"

namespace corvalen::ui {

QString fillet_refusal_message(const std::string& last_error_message) {
  return last_error_message.empty() ? QString(fillet_fallback_message) : QString::fromStdString(last_error_message);
}

// The pick uses the raw mouse position, while the fallback searches around the snapped plane
// point.
SketchEntity entity_under_click(SketchClickState& st, SketchClickHost& host) {
  SketchEntity entity = host.pick_sketch_entity(st.last_mouse_pos);
  if (is_empty(entity)) entity = st.sketch.find_entity_at(st.snapped_uv.u, st.snapped_uv.v);
  return entity;
}

std::optional<std::vector<LinePtr>> project_edge(SketchClickState& st, SketchClickHost& host,
                                                 const std::pair<std::string, int>& edge) {
  const std::optional<Polyline> polyline = host.edge_polyline(edge.first, edge.second);
  // No value means the host found no polyline; an empty list means the edge was projected but made
  // no lines.
  if (!polyline) return std::nullopt;
  return st.sketch.project_3d_edge(*polyline, st.active_plane_info, edge.first + ":" + std::to_string(edge.second));
}

void handle_sketch_click(SketchClickState& st, SketchClickHost& host) {
  const SketchToolRow& tool = sketch_tool_row(st.sketch.active_tool);
  // A row may have no click handler, as the select tool's does; the click then does nothing.
  if (tool.click) tool.click(st, host);
}

}  // namespace corvalen::ui
