// The tools that act on what is under the click: select, fillet of a corner, projection of a body
// edge, and the text placed at the click.
#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/sketch_tool_clicks.h"
#include "ui/viewport/sketch_tools/tool_rows.h"

namespace corvalen::ui {
namespace {

void fillet_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  if (sketch.fillet_corner(st.snapped_uv.u, st.snapped_uv.v, 5.0)) {
    // Takes the last arc as the fillet just made, so nothing may add an arc between the fillet
    // call and this line.
    host.entry_frame().show_for_entity(sketch.arcs.back(), sketch, st.last_mouse_pos);
    host.coords_changed(st.snapped_uv.u, st.snapped_uv.v);
    return;
  }
  // The manager's message belongs to the call that just failed, so read it before any other sketch
  // operation.
  host.sketch_error_occurred(fillet_error_title, fillet_refusal_message(sketch.last_error_message));
}

// Needs only the lines' presence in the sketch, so the returned list is dropped, unlike in the
// dimension tool, which picks its first line.
void project_click(SketchClickState& st, SketchClickHost& host) {
  if (const auto edge = host.pick_edge(st.last_mouse_pos)) project_edge(st, host, *edge);
}

ToolHint project_hint(const ToolHintState&) {
  return {QStringLiteral("Click any edge of existing 3D body to project into sketch"), 400};
}

// Finishes in one click: the snapped point is added to the sketch first and handed to the text,
// and no pending point is kept.
void text_click(SketchClickState& st, SketchClickHost&) {
  st.sketch.add_text("CORVALEN", st.sketch.add_point(st.snapped_uv.u, st.snapped_uv.v), 15.0);
}

}  // namespace

// With a null click handler, a click in select mode changes nothing through the tool row.
const SketchToolRow select_tool{SketchTool::select, nullptr, nullptr, nullptr, nullptr, false, Qt::ArrowCursor,
                                std::nullopt, Qt::ArrowCursor,
                                "Select mode. Click any entity to inspect or choose a sketch tool."};
const SketchToolRow fillet_tool{SketchTool::fillet, fillet_click, nullptr, nullptr, nullptr, false, Qt::CrossCursor,
                                std::nullopt, Qt::CrossCursor,
                                "2D FILLET: Click near a corner where two lines or rectangle edges meet to round the "
                                "corner."};
// The true flag marks a tool that picks body edges, as in the dimension tool's row; the other
// tools here pass false.
const SketchToolRow project_tool{SketchTool::project, project_click, nullptr, nullptr, project_hint, true,
                                 Qt::CrossCursor, std::nullopt};
const SketchToolRow text_tool{SketchTool::text, text_click, nullptr, nullptr, nullptr, false, Qt::CrossCursor,
                              std::nullopt};

}  // namespace corvalen::ui
