// The pattern tools' clicks: a click toggles the entity under it in the pattern's seed, or, while the
// pattern form asks for a centre, picks the centre at the entity's centre or the snapped point.
#include <algorithm>

#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"
#include "ui/viewport/sketch_tool_clicks.h"
#include "ui/viewport/sketch_tools/tool_rows.h"

namespace corvalen::ui {
namespace {

// One handler serves both modes: picking a centre ends in its own return and leaves the selection
// untouched, while otherwise the click toggles a shape.
void pattern_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const SketchEntity entity = entity_under_click(st, host);
  if (st.pattern_picking_center) {
    // The snapped point stands unless the entity matches one of the cases below, so a click on
    // empty canvas also gives a centre.
    UV centre = st.snapped_uv;
    if (const PointPtr point = entity_as<SketchPoint>(entity))
      centre = point->pos();
    else if (const CirclePtr circle = entity_as<SketchCircle>(entity))
      centre = circle->center->pos();
    else if (const RectShape rect(entity); rect)
      centre = rect.center();
    else if (const PolygonPtr polygon = entity_as<SketchPolygon>(entity))
      centre = polygon->center->pos();
    // Centre picking lasts for one click. The flag is dropped before the host is told, so the host
    // already sees the mode as ended.
    st.pattern_picking_center = false;
    host.pattern_center_picked(centre.u, centre.v);
    return;
  }
  if (is_empty(entity)) return;
  // A part is replaced by its container, so clicking two different parts of one shape selects it
  // and then deselects it.
  SketchEntity target = sketch.get_parent_container(entity);
  if (is_empty(target)) target = entity;
  if (entity_as<SketchPoint>(target) || entity_is_projected(target)) return;
  std::vector<SketchEntity>& selection = st.pattern_selected_entities;
  // Entities no longer in the sketch are removed before the toggle so that the reported count
  // holds only live ones. With three selected and one since deleted, clicking a new shape reports
  // 3, and clicking a selected one reports 1.
  std::erase_if(selection, [&sketch](const SketchEntity& e) { return !sketch.holds(e); });
  if (const auto it = std::find(selection.begin(), selection.end(), target); it != selection.end())
    selection.erase(it);
  else
    selection.push_back(target);
  host.pattern_selection_changed(static_cast<int>(selection.size()),
                                 static_cast<int>(sketch.get_patternable_entities().size()));
}

// The three pattern tools share the click handler and cursors and differ only in tool, kind and
// status text. They have no preview, readout or hint of their own.
constexpr SketchToolRow pattern_row(SketchTool tool, PatternKind kind, const char* status) {
  return {tool, pattern_click, nullptr, nullptr, nullptr, false, Qt::CrossCursor, kind, Qt::PointingHandCursor, status};
}

}  // namespace

const SketchToolRow grid_pattern_tool =
    pattern_row(SketchTool::grid_pattern, PatternKind::grid,
                "GRID PATTERN: Click shapes in canvas to select (or leave unselected to pattern all), adjust "
                "Rows/Cols & Spacing, then click OK.");
const SketchToolRow circular_pattern_tool =
    pattern_row(SketchTool::circular_pattern, PatternKind::circular,
                "REVOLVE / CIRCULAR PATTERN: Click shapes in canvas, pick or enter Center of Revolution & Instance "
                "Count, then click OK.");
const SketchToolRow linear_pattern_tool =
    pattern_row(SketchTool::linear_pattern, PatternKind::linear,
                "LINEAR PATTERN: Click shapes in canvas, set Copy Count, Step Distance & Angle, then click OK.");

}  // namespace corvalen::ui
