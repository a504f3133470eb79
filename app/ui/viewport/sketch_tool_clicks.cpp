#include "ui/viewport/sketch_tool_clicks.h"

#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_shape_parts.h"
#include "ui/pattern_kinds.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/driven_dimension_prompt.h"

namespace corvalen::ui {
namespace {

constexpr double min_creation_size = 0.5;

double reach(const SketchPoint& p, const UV& s) { return distance(p.pos(), s); }

// The second click of a two-click tool with the pending point P.
void finish_two_click(SketchClickState& st) {
  SketchManager& sketch = st.sketch;
  const PointPtr p = sketch.temp_start_point;
  const UV s = st.snapped_uv;
  const std::optional<SketchTool> tool = sketch.active_tool;
  sketch.temp_start_point = nullptr;
  // A click that makes nothing leaves no point behind.
  struct DropUnused {
    SketchManager& sketch;
    PointPtr point;
    ~DropUnused() { sketch.discard_loose_point(point); }
  } drop_unused{sketch, p};
  if (tool == SketchTool::rect || tool == SketchTool::center_rect) {
    if (s.u == p->u || s.v == p->v) return;  // a zero-size rectangle would break the whole profile
    const PointPtr q = sketch.add_point(s.u, s.v);
    if (tool == SketchTool::rect)
      sketch.add_rectangle(p, q);
    else
      sketch.add_center_rectangle(p, q);
  } else if (tool == SketchTool::circle) {
    if (const double r = reach(*p, s); r > min_creation_size) sketch.add_circle(p, r);
  } else if (tool == SketchTool::slot) {
    if (reach(*p, s) > min_creation_size) sketch.add_slot(p, sketch.add_point(s.u, s.v), 15.0);
  } else if (tool == SketchTool::polygon) {
    if (const double r = reach(*p, s); r > min_creation_size) sketch.add_polygon(p, r, 6);
  } else if (tool == SketchTool::ellipse) {
    sketch.add_ellipse(p, std::max(1.0, std::abs(s.u - p->u)), std::max(1.0, std::abs(s.v - p->v)));
  } else if (tool == SketchTool::line) {
    if (s.u == p->u && s.v == p->v) return;  // a zero-length segment ends the chain instead
    const PointPtr q = sketch.add_point(s.u, s.v);
    sketch.add_line_segment(p, q);
    sketch.temp_start_point = q;
  }
}

bool is_two_click_tool(std::optional<SketchTool> tool) {
  switch (tool.value_or(SketchTool::select)) {
    case SketchTool::rect:
    case SketchTool::center_rect:
    case SketchTool::circle:
    case SketchTool::slot:
    case SketchTool::polygon:
    case SketchTool::ellipse:
    case SketchTool::line: return true;
    default: return false;
  }
}

// The arc tool's clicks: its start, a point on the arc, then its end, which makes the arc. A second
// click on the start is ignored; an end that would give no arc is refused with a sentence, and the
// arc stays pending for another end.
void arc_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const UV s = st.snapped_uv;
  const PointPtr start = sketch.temp_start_point;
  const PointPtr through = sketch.temp_through_point;
  if (!start) {
    sketch.clear_pending_clicks();
    sketch.temp_start_point = sketch.add_point(s.u, s.v);
  } else if (!through) {
    if (reach(*start, s) > min_creation_size) sketch.temp_through_point = sketch.add_point(s.u, s.v);
  } else if (!makes_arc(start->pos(), through->pos(), s, min_creation_size)) {
    host.sketch_error_occurred(arc_error_title, arc_refusal_message);
  } else {
    sketch.clear_pending_clicks();
    sketch.add_arc(start, through, sketch.add_point(s.u, s.v));
  }
}

// Projects the body edge into the sketch; the lines made (none for an edge seen end-on).
std::optional<std::vector<LinePtr>> project_edge(SketchClickState& st, SketchClickHost& host,
                                                 const std::pair<std::string, int>& edge) {
  const std::optional<Polyline> polyline = host.edge_polyline(edge.first, edge.second);
  if (!polyline) return std::nullopt;
  return st.sketch.project_3d_edge(*polyline, st.active_plane_info, edge.first + ":" + std::to_string(edge.second));
}

void fillet_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  if (sketch.fillet_corner(st.snapped_uv.u, st.snapped_uv.v, 5.0)) {
    host.entry_frame().show_for_entity(sketch.arcs.back(), sketch, st.last_mouse_pos);
    host.coords_changed(st.snapped_uv.u, st.snapped_uv.v);
    return;
  }
  host.sketch_error_occurred(fillet_error_title, fillet_refusal_message(sketch.last_error_message));
}

SketchEntity entity_under_click(SketchClickState& st, SketchClickHost& host) {
  SketchEntity entity = host.pick_sketch_entity(st.last_mouse_pos);
  if (is_empty(entity)) entity = st.sketch.find_entity_at(st.snapped_uv.u, st.snapped_uv.v);
  return entity;
}

void pattern_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const SketchEntity entity = entity_under_click(st, host);
  if (st.pattern_picking_center) {
    UV centre = st.snapped_uv;
    if (const PointPtr point = entity_as<SketchPoint>(entity))
      centre = point->pos();
    else if (const CirclePtr circle = entity_as<SketchCircle>(entity))
      centre = circle->center->pos();
    else if (const RectShape rect(entity); rect)
      centre = rect.center();
    else if (const PolygonPtr polygon = entity_as<SketchPolygon>(entity))
      centre = polygon->center->pos();
    st.pattern_picking_center = false;
    host.pattern_center_picked(centre.u, centre.v);
    return;
  }
  if (is_empty(entity)) return;
  SketchEntity target = sketch.get_parent_container(entity);
  if (is_empty(target)) target = entity;
  if (entity_as<SketchPoint>(target) || entity_is_projected(target)) return;
  std::vector<SketchEntity>& selection = st.pattern_selected_entities;
  std::erase_if(selection, [&sketch](const SketchEntity& e) { return !sketch.holds(e); });
  if (const auto it = std::find(selection.begin(), selection.end(), target); it != selection.end())
    selection.erase(it);
  else
    selection.push_back(target);
  host.pattern_selection_changed(static_cast<int>(selection.size()),
                                 static_cast<int>(sketch.get_patternable_entities().size()));
}

void clear_dimension_tool(SketchClickState& st) {
  st.dimension_first_entity = {};
  st.dimension_second_entity = {};
  st.dimension_placement_active = false;
}

void dimension_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const UV s = st.snapped_uv;
  // Picks that an undo or redo took out of the sketch are forgotten.
  if (!sketch.holds(st.dimension_first_entity)) clear_dimension_tool(st);
  if (!sketch.holds(st.dimension_second_entity)) {
    st.dimension_second_entity = {};
    st.dimension_placement_active = false;
  }

  DimensionPtr dimension = host.pick_dimension(st.last_mouse_pos);
  if (!dimension) dimension = sketch.find_dimension_at(s.u, s.v, 14.0);
  if (dimension) {
    host.entry_frame().show_for_dimension(dimension, sketch, st.last_mouse_pos);
    clear_dimension_tool(st);
    return;
  }

  const SketchEntity e1 = st.dimension_first_entity;
  const SketchEntity e2 = st.dimension_second_entity;
  if (!is_empty(e1) && !is_empty(e2)) {
    const double d = sketch.calc_distance_between(e1, e2);
    if (!sketch.can_be_driving(e1, e2)) {
      if (host.prompt_over_constrained()) {
        sketch.add_dimension(e1, e2, d, true, "distance", s);
        sketch.recalculate_driven_dimensions();
      }
    } else {
      host.entry_frame().show_for_entity_pair(e1, e2, d, sketch, st.last_mouse_pos, s);
    }
    clear_dimension_tool(st);
    return;
  }

  SketchEntity clicked = entity_under_click(st, host);
  if (is_empty(clicked)) {
    if (const auto edge = host.pick_edge(st.last_mouse_pos)) {
      if (const auto lines = project_edge(st, host, *edge)) {
        if (lines->empty()) {
          host.sketch_error_occurred(end_on_edge_title, end_on_edge_message);
          return;
        }
        clicked = lines->front();
      }
    }
  }

  if (is_empty(e1)) {
    if (is_empty(clicked)) return;
    st.dimension_first_entity = clicked;
    host.dimension_edit_requested(clicked);
    return;
  }
  if (!is_empty(clicked) && clicked != e1) {
    st.dimension_second_entity = clicked;
    st.dimension_placement_active = true;
    return;
  }
  if (!sketch.can_be_driving(e1)) {
    if (host.prompt_over_constrained()) _create_single_entity_driven_dimension(e1, sketch, s);
  } else {
    host.entry_frame().show_for_entity(e1, sketch, st.last_mouse_pos, s);
  }
  clear_dimension_tool(st);
}

}  // namespace

QString fillet_refusal_message(const std::string& last_error_message) {
  return last_error_message.empty() ? QString(fillet_fallback_message) : QString::fromStdString(last_error_message);
}

void handle_sketch_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const std::optional<SketchTool> tool = sketch.active_tool;
  const UV s = st.snapped_uv;
  if (is_two_click_tool(tool)) {
    if (sketch.temp_start_point)
      finish_two_click(st);
    else
      sketch.temp_start_point = sketch.add_point(s.u, s.v);
  } else if (tool == SketchTool::arc) {
    arc_click(st, host);
  } else if (tool == SketchTool::text) {
    sketch.add_text("CORVALEN", sketch.add_point(s.u, s.v), 15.0);
  } else if (tool == SketchTool::fillet) {
    fillet_click(st, host);
  } else if (tool == SketchTool::project) {
    if (const auto edge = host.pick_edge(st.last_mouse_pos)) project_edge(st, host, *edge);
  } else if (tool == SketchTool::dimension) {
    dimension_click(st, host);
  } else if (pattern_kind_of(sketch.active_tool)) {
    pattern_click(st, host);
  }
}

}  // namespace corvalen::ui
