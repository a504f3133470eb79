/*
 * Converts the state of a sketch being edited into a flat list of layered primitives in plane
 * coordinates, without touching GL. A builder made for each call walks the sketch once per visual
 * concern, and every shape passes through one add function that tags it with its layer. Strokes
 * that must stand out are added twice, a wide dark one and then a narrower coloured one, so the
 * order of calls matters within a layer. Entities remembered by the interface are checked against
 * the sketch before they are highlighted.
 */
#include "ui/viewport/sketch_canvas_renderer.h"

#include <string>

#include "core/sketcher/text_box.h"
#include "ui/pattern_kinds.h"
#include "ui/viewport/canvas_shapes.h"
#include "ui/viewport/sketch_arc_sampling.h"
#include "ui/viewport/sketch_tools/sketch_tool_row.h"

namespace corvalen::ui {
namespace {

constexpr Rgba halo{0.03f, 0.04f, 0.06f, 1.0f};
constexpr Rgba outline_cyan{0.0f, 0.96f, 1.0f, 1.0f};
constexpr Rgba fill_blue{0.0f, 0.62f, 1.0f, 0.22f};
constexpr Rgba amber{1.0f, 0.72f, 0.2f, 0.95f};
constexpr Rgba amber_dot{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Rgba hover_halo{0.04f, 0.04f, 0.06f, 1.0f};
constexpr Rgba hover_yellow{1.0f, 0.85f, 0.15f, 1.0f};
constexpr Rgba first_pick_orange{1.0f, 0.55f, 0.0f, 1.0f};
constexpr Rgba second_pick_cyan{0.0f, 0.85f, 1.0f, 1.0f};
constexpr Rgba seed_green{0.15f, 1.0f, 0.55f, 0.95f};
constexpr Rgba preview_gold{1.0f, 0.82f, 0.2f, 0.9f};
constexpr Rgba centre_mark{1.0f, 0.75f, 0.15f, 1.0f};
constexpr Rgba point_cyan{0.0f, 0.9f, 1.0f, 1.0f};
constexpr Rgba band_yellow{1.0f, 0.85f, 0.0f, 1.0f};
constexpr Rgba band_fill{1.0f, 0.85f, 0.0f, 0.15f};

// The grid loop repeats this range as integer literals, so the two must change together.
constexpr double grid_extent = 200.0;

// The callers choose the count by primitive: 37 points at 10 degrees come back to the start, as a
// triangle fan needs, while 72 at 5 degrees stop at 355 and leave the last side to the line loop.
std::vector<UV> ellipse_ring(const SketchEllipse& e, double step_deg, int count) {
  return canvas_ellipse(e.center->pos(), e.radius_x, e.radius_y, e.angle, step_deg, count);
}

// Serves both rectangle kinds, which share no more here than their four bounds functions.
template <class Shape>
std::vector<UV> corners_of(const Shape& rect) {
  return canvas_box(rect.u_min(), rect.v_min(), rect.u_max(), rect.v_max());
}

std::vector<UV> arc_highlight(const SketchArc& arc) {
  std::vector<UV> points;
  // Gives 25 points with both ends included; the floating divisor keeps the parameter from being
  // truncated to 0.
  for (int i = 0; i <= 24; ++i) points.push_back(arc.point_at(i / 24.0));
  return points;
}

// The centre goes first because a triangle fan joins its first vertex to each following pair. The
// rim is taken by value, so the caller's list isn't changed.
std::vector<UV> fan_of(const UV& centre, std::vector<UV> rim) {
  rim.insert(rim.begin(), centre);
  return rim;
}

double number_or_zero(const Value& map, std::string_view key) {
  const auto it = map.find(key);
  return it != map.end() && is_number(*it) ? it->get<double>() : 0.0;
}

// Holds references to the state and its sketch, so both must outlive the builder. It serves a
// single build, since the finished list is moved out of it.
class CanvasBuilder {
 public:
  explicit CanvasBuilder(const SketchCanvasState& state) : state_(state), sketch_(state.sketch) {}

  // The halo pass comes before the cyan pass in the same layer: 5.5 under 3.2 leaves a dark rim of
  // 1.15 on each side. Swapped, the halo would cover the outlines.
  std::vector<CanvasPrimitive> build() {
    grid();
    fills();
    outline_pass(5.5f, halo);
    outline_pass(3.2f, outline_cyan);
    construction_lines();
    hover();
    dimension_picks();
    // Pattern seeds and previews appear only while the active tool's row names a pattern kind,
    // even if a pattern selection is still stored.
    if (const std::optional<PatternKind> pattern = sketch_tool_row(sketch_.active_tool).pattern) patterns(*pattern);
    sketch_points();
    if (sketch_.temp_start_point) rubber_band(*sketch_.temp_start_point);
    add(CanvasLayer::cursor, PrimitiveKind::points, 12.0f, halo, {state_.snapped_uv});
    add(CanvasLayer::cursor, PrimitiveKind::points, 7.5f, band_yellow, {state_.snapped_uv});
    // The explicit move is needed because a member, unlike a local variable, would be copied on
    // return.
    return std::move(out_);
  }

 private:
  void add(CanvasLayer layer, PrimitiveKind kind, float width, Rgba colour, std::vector<UV> points,
           std::optional<LineStipple> stipple = std::nullopt) {
    // Dropping empty shapes here lets callers pass whatever they collected, such as the segments
    // of a sketch without lines.
    if (points.empty()) return;
    out_.emplace_back(layer, kind, width, colour, std::move(points), stipple);
  }

  void grid() {
    // On a surface the dark backdrop is left out, so it doesn't tint the face being sketched on.
    if (!state_.plane_is_surface)
      add(CanvasLayer::backdrop, PrimitiveKind::quads, 1.0f, {0.07f, 0.09f, 0.13f, 0.45f},
          canvas_box(-grid_extent, -grid_extent, grid_extent, grid_extent));
    std::vector<UV> minor;
    std::vector<UV> major;
    // Each value adds one vertical and one horizontal line. Multiples of 50 go to the major grid,
    // negative ones included since -150 % 50 is 0, which makes 9 major and 32 minor values.
    for (int g = -200; g <= 200; g += 10) {
      std::vector<UV>& target = g % 50 == 0 ? major : minor;
      target.insert(target.end(), {{double(g), -grid_extent}, {double(g), grid_extent}, {-grid_extent, double(g)},
                                   {grid_extent, double(g)}});
    }
    add(CanvasLayer::minor_grid, PrimitiveKind::lines, 1.0f, {0.35f, 0.45f, 0.58f, 0.35f}, std::move(minor));
    add(CanvasLayer::major_grid, PrimitiveKind::lines, 1.4f, {0.45f, 0.58f, 0.72f, 0.55f}, std::move(major));
    // The axes cover just the positive side, 35 units from the origin, so they show direction as
    // well as position.
    add(CanvasLayer::axes, PrimitiveKind::lines, 2.2f, {0.95f, 0.25f, 0.25f, 0.85f}, {{0, 0}, {35, 0}});
    add(CanvasLayer::axes, PrimitiveKind::lines, 2.2f, {0.25f, 0.9f, 0.3f, 0.85f}, {{0, 0}, {0, 35}});
  }

  void fill(std::vector<UV> points, PrimitiveKind kind = PrimitiveKind::triangle_fan) {
    add(CanvasLayer::fills, kind, 1.0f, fill_blue, std::move(points));
  }

  void fills() {
    for (const RectPtr& r : sketch_.rects) fill(corners_of(*r), PrimitiveKind::quads);
    for (const CenterRectPtr& r : sketch_.center_rects) fill(corners_of(*r), PrimitiveKind::quads);
    for (const CirclePtr& c : sketch_.circles)
      fill(fan_of(c->center->pos(), canvas_ring(c->center->pos(), c->radius, 10.0, 37)));
    for (const PolygonPtr& p : sketch_.polygons) {
      std::vector<UV> rim = p->get_vertices();
      // Repeating the first vertex closes the fan with its last triangle. The check comes first
      // because front() on an empty vector is undefined.
      if (!rim.empty()) rim.push_back(rim.front());
      fill(fan_of(p->center->pos(), std::move(rim)));
    }
    for (const EllipsePtr& e : sketch_.ellipses) fill(fan_of(e->center->pos(), ellipse_ring(*e, 10.0, 37)));
  }

  // Runs once for each stroke, with everything but width and colour the same, so the halo follows
  // exactly the geometry of the line above it.
  void outline_pass(float width, Rgba colour) {
    const auto loop = [&](std::vector<UV> points) {
      add(CanvasLayer::outlines, PrimitiveKind::line_loop, width, colour, std::move(points));
    };
    // Projected and construction lines are skipped here and picked up by construction_lines under
    // the opposite condition, so each line is drawn by one of the two.
    std::vector<UV> segments;
    for (const LinePtr& l : sketch_.lines)
      if (!l->is_projected && !l->is_construction) segments.insert(segments.end(), {l->p1->pos(), l->p2->pos()});
    add(CanvasLayer::outlines, PrimitiveKind::lines, width, colour, std::move(segments));
    for (const CirclePtr& c : sketch_.circles) loop(canvas_circle(c->center->pos(), c->radius));
    for (const SlotPtr& s : sketch_.slots) loop(canvas_slot(s->p1->pos(), s->p2->pos(), s->height / 2.0, 10.0));
    for (const EllipsePtr& e : sketch_.ellipses) loop(ellipse_ring(*e, 5.0, 72));
    // Arcs are open strips, since a loop would add the chord. With the default 20 steps each gives
    // 21 points, or its three defining points when they are nearly collinear.
    for (const ArcPtr& a : sketch_.arcs)
      add(CanvasLayer::outlines, PrimitiveKind::line_strip, width, colour,
          _sample_3pt_arc(a->p1->pos(), a->p2->pos(), a->p3->pos()));
    for (const RectPtr& r : sketch_.rects) loop(corners_of(*r));
    for (const CenterRectPtr& r : sketch_.center_rects) loop(corners_of(*r));
    for (const PolygonPtr& p : sketch_.polygons) loop(p->get_vertices());
    // Texts are outlined by the box around them, not by their letters.
    for (const TextPtr& t : sketch_.texts) {
      const TextBox b = text_box(t->text, t->font_size, t->center->pos());
      loop(canvas_box(b.min.u, b.min.v, b.max.u, b.max.v));
    }
  }

  void construction_lines() {
    std::vector<UV> segments;
    for (const LinePtr& l : sketch_.lines)
      if (l->is_projected || l->is_construction) segments.insert(segments.end(), {l->p1->pos(), l->p2->pos()});
    // The dashes take a copy of the endpoints because the dots on the next line reuse the list and
    // move it away.
    add(CanvasLayer::construction, PrimitiveKind::lines, 2.5f, amber, segments, LineStipple{3, 0xAAAA});
    add(CanvasLayer::construction, PrimitiveKind::points, 7.0f, amber_dot, std::move(segments));
  }

  // The highlight shape of an entity, or nothing for kinds that have none.
  std::optional<std::pair<PrimitiveKind, std::vector<UV>>> highlight_of(const SketchEntity& e) const {
    // The kinds are tried in turn and the first match decides. Slots, ellipses, polygons and texts
    // match none, so hovering or picking them adds no highlight.
    if (const PointPtr p = entity_as<SketchPoint>(e)) return {{PrimitiveKind::points, {p->pos()}}};
    if (const LinePtr l = entity_as<SketchLine>(e)) return {{PrimitiveKind::lines, {l->p1->pos(), l->p2->pos()}}};
    if (const CirclePtr c = entity_as<SketchCircle>(e))
      return {{PrimitiveKind::line_loop, canvas_circle(c->center->pos(), c->radius)}};
    if (const ArcPtr a = entity_as<SketchArc>(e)) return {{PrimitiveKind::line_strip, arc_highlight(*a)}};
    if (const RectPtr r = entity_as<SketchRect>(e)) return {{PrimitiveKind::line_loop, corners_of(*r)}};
    if (const CenterRectPtr r = entity_as<SketchCenterRect>(e)) return {{PrimitiveKind::line_loop, corners_of(*r)}};
    return std::nullopt;
  }

  void highlight(CanvasLayer layer, const SketchEntity& e, float point_size, float line_width, Rgba colour) {
    if (auto shape = highlight_of(e)) {
      // Width means a diameter for points and a stroke for the rest, so the caller gives both and
      // the shape's kind selects one.
      const bool point = shape->first == PrimitiveKind::points;
      add(layer, shape->first, point ? point_size : line_width, colour, std::move(shape->second));
    }
  }

  void hover() {
    // The dimension tool's hovered entity takes precedence, and the general one is used only when
    // that is empty.
    const SketchEntity& hovered =
        is_empty(state_.dimension_hovered_entity) ? state_.hovered_sketch_entity : state_.dimension_hovered_entity;
    // An entity no longer in the sketch is ignored, and one already picked for a dimension keeps
    // its pick colour instead of turning yellow.
    if (!sketch_.holds(hovered) || hovered == state_.dimension_first_entity ||
        hovered == state_.dimension_second_entity)
      return;
    const bool line = entity_as<SketchLine>(hovered) != nullptr;
    highlight(CanvasLayer::hover, hovered, 15.0f, line ? 7.5f : 7.0f, hover_halo);
    highlight(CanvasLayer::hover, hovered, 10.0f, line ? 4.8f : 4.5f, hover_yellow);
  }

  void dimension_picks() {
    if (sketch_.holds(state_.dimension_first_entity))
      highlight(CanvasLayer::dimension_picks, state_.dimension_first_entity, 13.0f, 5.0f, first_pick_orange);
    if (sketch_.holds(state_.dimension_second_entity))
      highlight(CanvasLayer::dimension_picks, state_.dimension_second_entity, 13.0f, 5.0f, second_pick_cyan);
  }

  void patterns(PatternKind kind) {
    // The stored selection may name entities since removed from the sketch, so just those still
    // held are outlined and passed to the preview.
    std::vector<SketchEntity> selection;
    for (const SketchEntity& e : state_.pattern_selected_entities)
      if (sketch_.holds(e)) selection.push_back(e);
    for (const SketchEntity& e : selection)
      for (PreviewPolyline& line : sketch_._entity_to_preview_polylines(e))
        add(CanvasLayer::pattern_selection, PrimitiveKind::line_strip, 4.5f, seed_green, std::move(line));

    const Value& params = state_.pattern_preview_params;
    // Without parameters the seeds stay highlighted but no copies or centre mark are added. This
    // also ensures that the key lookups below work on a map.
    if (!params.is_object() || params.empty()) return;
    const Value pattern_type(std::string(pattern_tool_name(kind)));
    for (PreviewPolyline& line : sketch_.compute_pattern_preview(pattern_type, params, selection))
      add(CanvasLayer::pattern_preview, PrimitiveKind::line_strip, 2.6f, preview_gold, std::move(line),
          LineStipple{2, 0xF0F0});
    // The centre mark belongs to circular patterns alone; a missing or non-numeric coordinate puts
    // it at 0 on that axis.
    if (kind != PatternKind::circular) return;
    const UV c{number_or_zero(params, key_of(&PatternValues::center_x)),
               number_or_zero(params, key_of(&PatternValues::center_y))};
    add(CanvasLayer::pattern_center, PrimitiveKind::lines, 2.2f, centre_mark,
        {{c.u - 8, c.v}, {c.u + 8, c.v}, {c.u, c.v - 8}, {c.u, c.v + 8}});
    // 24 points at 15 degrees make the full 360, with the loop closing the last side. The radius
    // of 5 lies within the cross arms of 8, so their tips stick out.
    add(CanvasLayer::pattern_center, PrimitiveKind::line_loop, 2.2f, centre_mark, canvas_ring(c, 5.0, 15.0, 24));
  }

  void sketch_points() {
    std::vector<UV> points;
    for (const PointPtr& p : sketch_.points)
      if (!p->is_projected) points.push_back(p->pos());
    // The halo takes a copy of the list so that the smaller cyan dots can reuse it; projected
    // points have been left out of both.
    add(CanvasLayer::points, PrimitiveKind::points, 10.0f, halo, points);
    add(CanvasLayer::points, PrimitiveKind::points, 6.0f, point_cyan, std::move(points));
  }

  void rubber_band(const SketchPoint& start) {
    const SketchToolRow& tool = sketch_tool_row(sketch_.active_tool);
    // A tool without a preview function draws no rubber band, even with a start point set.
    if (!tool.preview) return;
    const ToolPreview preview = tool.preview(sketch_, start.pos(), state_.snapped_uv);
    add(CanvasLayer::rubber_band, PrimitiveKind::quads, 1.0f, band_fill, preview.fill);
    // The pass over widths is the outer loop, so the halos of all the outlines come before any
    // yellow; nested the other way, one outline's halo could cover its neighbour's line.
    for (const auto& [width, colour] : {std::pair{5.0f, halo}, std::pair{3.0f, band_yellow}})
      for (const auto& [shape, points] : preview.outlines) add(CanvasLayer::rubber_band, shape, width, colour, points);
  }

  const SketchCanvasState& state_;
  const SketchManager& sketch_;
  std::vector<CanvasPrimitive> out_;
};

}  // namespace

std::vector<CanvasPrimitive> build_sketch_canvas(const SketchCanvasState& state) {
  return CanvasBuilder(state).build();
}

}  // namespace corvalen::ui
