// The drawing tools: the two-click shapes (line chains, rectangles, circles, ellipses, slots, hexagons)
// and the three-point arc, with their previews and size readouts.
#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/canvas_shapes.h"
#include "ui/viewport/sketch_arc_sampling.h"
#include "ui/viewport/sketch_tool_clicks.h"
#include "ui/viewport/sketch_tools/tool_rows.h"

namespace corvalen::ui {
namespace {

constexpr double min_creation_size = 0.5;

double reach(const SketchPoint& p, const UV& s) { return distance(p.pos(), s); }

// Why a click made nothing: `what` (its shape and click) snapped too close to the first click.
QString too_close(const SketchManager& sketch, const char* what) {
  return QStringLiteral("%1 snapped too close to the first click (clicks snap to sketch points within %2 mm and to "
                        "the %3 mm grid). Click farther away.")
      .arg(QString::fromUtf8(what), QString::number(sketch.point_snap_radius), QString::number(sketch.grid_snap_size));
}

// The first click places the pending point (a line joins the free end it lands on); the second makes
// the shape from it with `finish`, which gives the reason when it makes none: the status line shows it.
// A click that makes nothing leaves no point behind.
template <QString (*finish)(SketchManager&, const PointPtr&, UV), bool joins_ends = false>
void two_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const PointPtr p = sketch.temp_start_point;
  const UV s = st.snapped_uv;
  if (!p) {
    sketch.temp_start_point = joins_ends ? sketch.end_point_at(s.u, s.v) : sketch.add_point(s.u, s.v);
    return;
  }
  sketch.temp_start_point = nullptr;
  struct DropUnused {
    SketchManager& sketch;
    PointPtr point;
    ~DropUnused() { sketch.discard_loose_point(point); }
  } drop_unused{sketch, p};
  if (const QString note = finish(sketch, p, s); !note.isEmpty()) host.click_note(note);
}

// A zero-size rectangle would break the whole profile.
bool flat(const PointPtr& p, UV s) { return s.u == p->u || s.v == p->v; }

QString flat_rectangle(const SketchManager& sketch) {
  return QStringLiteral("No rectangle made: its corner snapped level with the first click, so it would have no area "
                        "(clicks snap to sketch points within %1 mm and to the %2 mm grid).")
      .arg(QString::number(sketch.point_snap_radius), QString::number(sketch.grid_snap_size));
}

QString finish_rect(SketchManager& sketch, const PointPtr& p, UV s) {
  if (flat(p, s)) return flat_rectangle(sketch);
  sketch.add_rectangle(p, sketch.add_point(s.u, s.v));
  return {};
}

QString finish_center_rect(SketchManager& sketch, const PointPtr& p, UV s) {
  if (flat(p, s)) return flat_rectangle(sketch);
  sketch.add_center_rectangle(p, sketch.add_point(s.u, s.v));
  return {};
}

QString finish_circle(SketchManager& sketch, const PointPtr& p, UV s) {
  const double r = reach(*p, s);
  if (r <= min_creation_size) return too_close(sketch, "No circle made: its edge click");
  sketch.add_circle(p, r);
  return {};
}

QString finish_slot(SketchManager& sketch, const PointPtr& p, UV s) {
  if (reach(*p, s) <= min_creation_size) return too_close(sketch, "No slot made: its second centre");
  sketch.add_slot(p, sketch.add_point(s.u, s.v), 15.0);
  return {};
}

QString finish_polygon(SketchManager& sketch, const PointPtr& p, UV s) {
  const double r = reach(*p, s);
  if (r <= min_creation_size) return too_close(sketch, "No hexagon made: its corner click");
  sketch.add_polygon(p, r, 6);
  return {};
}

QString finish_ellipse(SketchManager& sketch, const PointPtr& p, UV s) {
  sketch.add_ellipse(p, std::max(1.0, std::abs(s.u - p->u)), std::max(1.0, std::abs(s.v - p->v)));
  return {};
}

// The segment's end starts the next one; a zero-length segment ends the chain instead. An end on a
// free end of the sketch shares its point.
QString finish_line(SketchManager& sketch, const PointPtr& p, UV s) {
  if (s.u == p->u && s.v == p->v)
    return QStringLiteral("Line chain ended: the click landed on its last point. Click elsewhere to start a new line.");
  const PointPtr q = sketch.end_point_at(s.u, s.v);
  sketch.add_line_segment(p, q);
  sketch.temp_start_point = q;
  return {};
}

// The arc tool's clicks: its start, a point on the arc, then its end, which makes the arc. A second
// click on the start is ignored; an end that would give no arc is refused with a sentence, and the
// arc stays pending for another end. Start and end join the free ends they land on.
void arc_click(SketchClickState& st, SketchClickHost& host) {
  SketchManager& sketch = st.sketch;
  const UV s = st.snapped_uv;
  const PointPtr start = sketch.temp_start_point;
  const PointPtr through = sketch.temp_through_point;
  if (!start) {
    sketch.clear_pending_clicks();
    sketch.temp_start_point = sketch.end_point_at(s.u, s.v);
  } else if (!through) {
    if (reach(*start, s) > min_creation_size)
      sketch.temp_through_point = sketch.add_point(s.u, s.v);
    else
      host.click_note(too_close(sketch, "No point on the arc placed: the click"));
  } else if (!makes_arc(start->pos(), through->pos(), s, min_creation_size)) {
    host.sketch_error_occurred(arc_error_title, arc_refusal_message);
  } else {
    sketch.clear_pending_clicks();
    sketch.add_arc(start, through, sketch.end_point_at(s.u, s.v));
  }
}

ToolPreview outline(PrimitiveKind kind, std::vector<UV> points) { return {{}, {{kind, std::move(points)}}}; }

ToolPreview rect_preview(const SketchManager&, UV p, UV s) {
  const std::vector<UV> corners =
      canvas_box(std::min(p.u, s.u), std::min(p.v, s.v), std::max(p.u, s.u), std::max(p.v, s.v));
  return {corners, {{PrimitiveKind::line_loop, corners}}};
}

// The box mirrored about its centre, with its diagonals.
ToolPreview center_rect_preview(const SketchManager&, UV p, UV s) {
  const double hu = std::abs(s.u - p.u);
  const double hv = std::abs(s.v - p.v);
  const std::vector<UV> c = canvas_box(p.u - hu, p.v - hv, p.u + hu, p.v + hv);
  return {c, {{PrimitiveKind::line_loop, c}, {PrimitiveKind::lines, {c[0], c[2], c[1], c[3]}}}};
}

ToolPreview circle_preview(const SketchManager&, UV p, UV s) {
  return outline(PrimitiveKind::line_loop, canvas_circle(p, distance(p, s)));
}

ToolPreview line_preview(const SketchManager&, UV p, UV s) { return outline(PrimitiveKind::lines, {p, s}); }

// A line to the mouse until the point on the arc is placed, then the arc through it.
ToolPreview arc_preview(const SketchManager& sketch, UV p, UV s) {
  if (!sketch.temp_through_point) return line_preview(sketch, p, s);
  return outline(PrimitiveKind::line_strip, _sample_3pt_arc(p, sketch.temp_through_point->pos(), s));
}

ToolPreview slot_preview(const SketchManager&, UV p, UV s) {
  return outline(PrimitiveKind::line_loop, canvas_slot(p, s, 7.5, 15.0));
}

ToolPreview polygon_preview(const SketchManager&, UV p, UV s) {
  return outline(PrimitiveKind::line_loop, canvas_ring(p, distance(p, s), 60.0, 6));
}

ToolPreview ellipse_preview(const SketchManager&, UV p, UV s) {
  return outline(PrimitiveKind::line_loop, canvas_ellipse(p, std::abs(s.u - p.u), std::abs(s.v - p.v), 0.0, 5.0, 72));
}

QString one_decimal(double value) { return QString::number(value, 'f', 1); }

QString box_readout(double width, double height) {
  return QStringLiteral("%1 mm  ×  %2 mm").arg(one_decimal(width), one_decimal(height));
}

QString rect_readout(UV p, UV s) { return box_readout(std::fabs(s.u - p.u), std::fabs(s.v - p.v)); }

// The box mirrored about the first click.
QString centred_box_readout(UV p, UV s) { return box_readout(2 * std::fabs(s.u - p.u), 2 * std::fabs(s.v - p.v)); }

QString circle_readout(UV p, UV s) { return QStringLiteral("Ø %1 mm").arg(one_decimal(2 * distance(p, s))); }

QString line_readout(UV p, UV s) { return QStringLiteral("%1 mm").arg(one_decimal(distance(p, s))); }

QString slot_readout(UV p, UV s) { return QStringLiteral("L: %1 mm • Ø 15.0 mm").arg(one_decimal(distance(p, s))); }

QString polygon_readout(UV p, UV s) { return QStringLiteral("R: %1 mm (Hexagon)").arg(one_decimal(distance(p, s))); }

// A drawing tool: no hint, no body edge picks, a crosshair.
constexpr SketchToolRow shape_row(SketchTool tool, void (*click)(SketchClickState&, SketchClickHost&),
                                  ToolPreview (*preview)(const SketchManager&, UV, UV), QString (*readout)(UV, UV)) {
  return {tool, click, preview, readout, nullptr, false, Qt::CrossCursor, std::nullopt};
}

}  // namespace

const SketchToolRow line_tool = shape_row(SketchTool::line, two_click<finish_line, true>, line_preview, line_readout);
const SketchToolRow rect_tool = shape_row(SketchTool::rect, two_click<finish_rect>, rect_preview, rect_readout);
const SketchToolRow center_rect_tool =
    shape_row(SketchTool::center_rect, two_click<finish_center_rect>, center_rect_preview, centred_box_readout);
const SketchToolRow circle_tool =
    shape_row(SketchTool::circle, two_click<finish_circle>, circle_preview, circle_readout);
const SketchToolRow ellipse_tool =
    shape_row(SketchTool::ellipse, two_click<finish_ellipse>, ellipse_preview, centred_box_readout);
const SketchToolRow arc_tool = shape_row(SketchTool::arc, arc_click, arc_preview, nullptr);
const SketchToolRow slot_tool = shape_row(SketchTool::slot, two_click<finish_slot>, slot_preview, slot_readout);
const SketchToolRow polygon_tool =
    shape_row(SketchTool::polygon, two_click<finish_polygon>, polygon_preview, polygon_readout);

}  // namespace corvalen::ui
