// The dimension tool: a dimension under the click opens for editing; otherwise the first pick, the
// second pick and the placement click make a distance, radius or length dimension, driving or driven.
#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/driven_dimension_prompt.h"
#include "ui/viewport/sketch_tool_clicks.h"
#include "ui/viewport/sketch_tools/tool_rows.h"

namespace corvalen::ui {
namespace {

// Resets the picks and the placement flag together, so that the next click starts a new dimension.
void clear_dimension_tool(SketchClickState& st) {
  st.dimension_first_entity = {};
  st.dimension_second_entity = {};
  st.dimension_placement_active = false;
}

// Why a lone pick of a kind without a size makes no dimension.
QString no_size_note(const SketchEntity& e) {
  // A polygon is the fall-through case, so call this only for kinds without a size; a line would
  // be named a polygon.
  const char* kind = entity_as<SketchPoint>(e)     ? "A point"
                     : entity_as<SketchSlot>(e)    ? "A slot"
                     : entity_as<SketchEllipse>(e) ? "An ellipse"
                     : entity_as<SketchText>(e)    ? "A text"
                                                   : "A polygon";
  return QStringLiteral("%1 has no size to dimension: pick a second entity to dimension the distance between them.")
      .arg(QString::fromLatin1(kind));
}

// Each click does one step and returns: open an existing dimension, place a picked pair, store a
// pick, or dimension the first pick alone. The order of the tests decides which step it is, and
// the state between clicks lives in the two picks and the placement flag.
void dimension_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const UV s = st.snapped_uv;
  // Picks that an undo or redo took out of the sketch are forgotten.
  if (!sketch.holds(st.dimension_first_entity)) clear_dimension_tool(st);
  // Losing only the second pick keeps the first, so the user can go on to choose another partner.
  if (!sketch.holds(st.dimension_second_entity)) {
    st.dimension_second_entity = {};
    st.dimension_placement_active = false;
  }

  DimensionPtr dimension = host.pick_dimension(st.last_mouse_pos);
  if (!dimension) dimension = sketch.find_dimension_at(s.u, s.v, 14.0);
  // Tested before placement, so a placement click that lands on an existing dimension opens that
  // one and drops the pending picks.
  if (dimension) {
    host.entry_frame().show_for_dimension(dimension, sketch, st.last_mouse_pos);
    clear_dimension_tool(st);
    return;
  }

  // Copied after the stale picks are dropped, so both are either empty or still in the sketch.
  const SketchEntity e1 = st.dimension_first_entity;
  const SketchEntity e2 = st.dimension_second_entity;
  if (!is_empty(e1) && !is_empty(e2)) {
    const double d = sketch.calc_distance_between(e1, e2);
    // A pair that cannot drive the geometry is added only if the user agrees to the prompt.
    // Declining adds nothing, but the picks are cleared either way.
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
    // Body edges are tried only when no sketch entity is under the click, and picking one adds its
    // projected lines to the sketch.
    if (const auto edge = host.pick_edge(st.last_mouse_pos)) {
      if (const auto lines = project_edge(st, host, *edge)) {
        if (lines->empty()) {
          host.sketch_error_occurred(end_on_edge_title, end_on_edge_message);
          // Returns without clearing, so a first pick already made survives and another edge can
          // be clicked.
          return;
        }
        // When an edge projects to several lines, only the first becomes the pick.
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
  // Clicking the first entity again does not make a pair. It falls through like a click on empty
  // space, so clicking one line twice dimensions that line alone.
  if (!is_empty(clicked) && clicked != e1) {
    st.dimension_second_entity = clicked;
    st.dimension_placement_active = true;
    return;
  }
  if (is_empty(sized_target(e1, sketch))) {
    host.click_note(no_size_note(e1));
  } else if (!sketch.can_be_driving(e1)) {
    if (host.prompt_over_constrained()) _create_single_entity_driven_dimension(e1, sketch, s);
  } else {
    host.entry_frame().show_for_entity(e1, sketch, st.last_mouse_pos, s);
  }
  clear_dimension_tool(st);
}

QString first_entity_kind(const SketchEntity& e) {
  if (entity_as<SketchPoint>(e)) return QStringLiteral("Point / Vertex");
  if (entity_as<SketchCircle>(e)) return QStringLiteral("Circle");
  if (entity_as<SketchArc>(e)) return QStringLiteral("Arc / Fillet");
  return QStringLiteral("Line / Edge");
}

ToolHint dimension_hint(const ToolHintState& s) {
  // Tested first because the first pick is still set while placement is pending, and its hint
  // would otherwise hide this one.
  if (s.dimension_placement_active) return {QStringLiteral("Click on canvas to place dimension annotation")};
  if (!is_empty(s.dimension_first_entity))
    return {QStringLiteral("Entity 1 selected (%1) • Click 2nd entity (Body Edge / Edge) or empty space to place")
                .arg(first_entity_kind(s.dimension_first_entity))};
  return {QStringLiteral("Click any edge, vertex, or body edge to dimension • Double-click dimension to edit")};
}

}  // namespace

const SketchToolRow dimension_tool{SketchTool::dimension, dimension_click, nullptr, nullptr, dimension_hint, true,
                                   Qt::CrossCursor, std::nullopt, Qt::CrossCursor,
                                   "DIMENSION TOOL: Click any rectangle, circle, line, or body edge to dimension."};

}  // namespace corvalen::ui
