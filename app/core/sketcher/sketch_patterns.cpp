// Grid, linear and circular patterns: copies of sketch shapes made with the manager's creators.
#include <cmath>
#include <set>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

constexpr const char* no_seeds_sentence =
    "No sketch geometry found to pattern. Draw or select at least one shape first.";

UV transformed(const CopyTransform& t, const PointPtr& p) { return t.apply(p->pos()); }

PointPtr add_point_at(SketchManager& sketch, const UV& at) { return sketch.add_point(at.u, at.v); }

// The turn angle reduced to [0, 360) when the copy's orientation turns, else 0.
double effective_turn(const CopyTransform& t) {
  // fmod keeps the sign, so negative turns are brought up by 360: -90 becomes 270, while 450
  // becomes 90.
  const double turn = std::fmod(t.orientation_turn(), 360.0);
  return turn < 0.0 ? turn + 360.0 : turn;
}

bool near_any(double angle, std::initializer_list<double> targets) {
  for (double target : targets)
    if (std::abs(angle - target) <= 0.001) return true;
  return false;
}

// At multiples of 90 degrees the copy is again a real rectangle, also for a centre rectangle seed.
// At other angles its sides are no longer parallel to the axes, so the copy is made of four
// separate lines.
template <class Shape>
PatternCopy copy_rectangle(SketchManager& sketch, const Shape& seed, const CopyTransform& t) {
  const double w = seed.width();
  const double h = seed.height();
  const UV c = seed.center();
  const UV nc = t.apply(c);
  const double turn = effective_turn(t);
  const bool quarter = near_any(turn, {90.0, 270.0});
  // The target 360 catches angles that stop just short of a full turn, such as 359.9995, which the
  // reduction to below 360 does not bring to 0.
  if (quarter || near_any(turn, {0.0, 180.0, 360.0})) {
    // A quarter turn swaps width and height: a 40 by 20 seed turned by 90 gets half sizes 10 and
    // 20 around the moved centre.
    const double hw = (quarter ? h : w) / 2.0;
    const double hh = (quarter ? w : h) / 2.0;
    const PointPtr lower_left = sketch.add_point(nc.u - hw, nc.v - hh);
    const PointPtr upper_right = sketch.add_point(nc.u + hw, nc.v + hh);
    return {sketch.add_rectangle(lower_left, upper_right), {}};
  }
  const UV outline[4] = {{c.u - w / 2, c.v - h / 2}, {c.u + w / 2, c.v - h / 2}, {c.u + w / 2, c.v + h / 2},
                         {c.u - w / 2, c.v + h / 2}};
  std::vector<PointPtr> corners;
  // The corners are transformed one by one in order around the outline, so that joining neighbours
  // gives the sides.
  for (const UV& corner : outline) corners.push_back(add_point_at(sketch, t.apply(corner)));
  // The modulo joins the last corner back to the first; neighbouring lines share their corner
  // points, which keeps the outline connected.
  for (std::size_t i = 0; i < corners.size(); ++i) sketch.add_line_segment(corners[i], corners[(i + 1) % 4]);
  sketch.closed_polygons.push_back(corners);
  // The entity stays empty because no single shape stands for this copy; callers find it through
  // its corners.
  return {{}, corners};
}

// One copy of a seed; nothing for a kind that cannot be copied.
std::optional<PatternCopy> _instantiate_transformed_entity(SketchManager& sketch, const SketchEntity& seed,
                                                           const CopyTransform& t) {
  if (const CirclePtr circle = entity_as<SketchCircle>(seed))
    return PatternCopy{sketch.add_circle(add_point_at(sketch, transformed(t, circle->center)), circle->radius), {}};
  if (const RectPtr rect = entity_as<SketchRect>(seed)) return copy_rectangle(sketch, *rect, t);
  if (const CenterRectPtr crect = entity_as<SketchCenterRect>(seed)) return copy_rectangle(sketch, *crect, t);
  if (const SlotPtr slot = entity_as<SketchSlot>(seed)) {
    UV end1 = transformed(t, slot->p1);
    UV end2 = transformed(t, slot->p2);
    // With orientations kept, both ends shift by the displacement of the centre. A slot from (8,
    // 0) to (12, 0) turned by 90 about the origin has its centre move from (10, 0) to (0, 10), so
    // the ends become (-2, 10) and (2, 10), where turning them would give (0, 8) and (0, 12).
    if (t.keeps_orientation()) {
      const UV c = slot->center();
      const UV nc = t.apply(c);
      end1 = {slot->p1->u + nc.u - c.u, slot->p1->v + nc.v - c.v};
      end2 = {slot->p2->u + nc.u - c.u, slot->p2->v + nc.v - c.v};
    }
    const PointPtr p1 = add_point_at(sketch, end1);
    const PointPtr p2 = add_point_at(sketch, end2);
    return PatternCopy{sketch.add_slot(p1, p2, slot->height), {}};
  }
  // The centre follows the transform, and the turn is added to the polygon's own angle;
  // orientation_turn is 0 for plain offsets and when orientations are kept. Ellipses are handled
  // the same way.
  if (const PolygonPtr polygon = entity_as<SketchPolygon>(seed))
    return PatternCopy{sketch.add_polygon(add_point_at(sketch, transformed(t, polygon->center)), polygon->radius,
                                          polygon->sides, polygon->angle + t.orientation_turn()),
                       {}};
  if (const EllipsePtr ellipse = entity_as<SketchEllipse>(seed))
    return PatternCopy{sketch.add_ellipse(add_point_at(sketch, transformed(t, ellipse->center)), ellipse->radius_x,
                                          ellipse->radius_y, ellipse->angle + t.orientation_turn()),
                       {}};
  // The three defining points are carried over in the same order, so the copy runs from its first
  // through its second to its third point like the seed.
  if (const ArcPtr arc = entity_as<SketchArc>(seed)) {
    const PointPtr p1 = add_point_at(sketch, transformed(t, arc->p1));
    const PointPtr p2 = add_point_at(sketch, transformed(t, arc->p2));
    const PointPtr p3 = add_point_at(sketch, transformed(t, arc->p3));
    return PatternCopy{sketch.add_arc(p1, p2, p3), {}};
  }
  if (const LinePtr line = entity_as<SketchLine>(seed)) {
    const PointPtr p1 = add_point_at(sketch, transformed(t, line->p1));
    const PointPtr p2 = add_point_at(sketch, transformed(t, line->p2));
    return PatternCopy{sketch.add_line_segment(p1, p2), {}};
  }
  if (const TextPtr text = entity_as<SketchText>(seed))
    return PatternCopy{
        // Only the text's centre is moved; the turn is not passed on to the new text.
        sketch.add_text(text->text, add_point_at(sketch, transformed(t, text->center)), text->font_size, text->font),
        {}};
  return std::nullopt;
}

// One snapshot, then every copy as one undo step, then the pattern's history entry.
std::vector<PatternCopy> make_copies(SketchManager& sketch, const std::vector<SketchEntity>& seeds,
                                     const std::vector<CopyTransform>& transforms, const char* history_kind) {
  // The snapshot must come before the composite edit opens, because push_undo_state records
  // nothing while one is active. The creators' own snapshots are then skipped, and one undo
  // removes the whole pattern.
  sketch.push_undo_state();
  SketchManager::CompositeEdit composite(sketch);
  std::vector<PatternCopy> made;
  for (const CopyTransform& t : transforms)
    for (const SketchEntity& seed : seeds)
      if (std::optional<PatternCopy> copy = _instantiate_transformed_entity(sketch, seed, t)) made.push_back(*copy);
  sketch.action_history.push_back({history_kind, {}, nullptr});
  return made;
}

std::vector<PatternCopy> refuse_pattern(std::string& message, const char* sentence) {
  message = sentence;
  return {};
}

}  // namespace

std::vector<SketchEntity> SketchManager::get_patternable_entities(
    const std::vector<SketchEntity>& selected_entities) const {
  std::vector<SketchEntity> seeds;
  // Turns a candidate into the seed to copy: an edge or corner stands for the shape that owns it,
  // and a shape is listed once. Selecting all four edges of a rectangle therefore gives one seed.
  const auto offer = [this, &seeds](const SketchEntity& candidate) {
    // Entities no longer in the sketch are dropped, as are projected and construction geometry;
    // the test is made on the candidate itself, before its owner is looked up.
    if (!holds(candidate) || entity_is_projected(candidate) || entity_is_construction(candidate)) return;
    SketchEntity seed = get_parent_container(candidate);
    if (is_empty(seed)) seed = candidate;
    // A point that belongs to no shape is not worth copying alone, so it is left out.
    if (entity_as<SketchPoint>(seed)) return;
    if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
  };
  // A selection is final: if nothing in it can be copied the result is empty, and the rest of the
  // sketch is not used instead.
  if (!selected_entities.empty()) {
    for (const SketchEntity& e : selected_entities) offer(e);
    return seeds;
  }
  const auto offer_all = [&offer](const auto& list) {
    for (const auto& item : list) offer(item);
  };
  offer_all(rects);
  offer_all(center_rects);
  offer_all(circles);
  offer_all(slots);
  offer_all(polygons);
  offer_all(ellipses);
  offer_all(arcs);
  offer_all(texts);
  // Edges of shapes are kept out of the loop over lines. Offering one would look up its owner and
  // could bring back a shape that was turned down above, for instance as construction geometry.
  std::set<const SketchLine*> edges;
  const auto collect_edges = [&edges](const auto& shapes) {
    for (const auto& shape : shapes)
      for (const LinePtr& edge : shape->lines) edges.insert(edge.get());
  };
  collect_edges(rects);
  collect_edges(center_rects);
  collect_edges(polygons);
  for (const LinePtr& line : lines)
    if (!edges.count(line.get())) offer(line);
  return seeds;
}

std::vector<PatternCopy> SketchManager::create_grid_pattern(const std::vector<SketchEntity>& entities, int count_x,
                                                            int count_y, double spacing_x, double spacing_y,
                                                            double angle_deg, bool symmetric) {
  last_error_message.clear();
  // The checks all come before make_copies, so a refused pattern adds neither points nor an undo
  // step. The caller gets an empty list and finds the reason in last_error_message.
  if (count_x < 1 || count_y < 1 || (count_x == 1 && count_y == 1))
    return refuse_pattern(last_error_message,
                          "Grid Pattern requires at least 2 instances (Columns > 1 or Rows > 1).");
  // Spacing matters only along a direction with more than one instance, so a single row may have
  // any row spacing. Negative spacing is accepted and places the copies on the other side.
  if ((count_x > 1 && std::abs(spacing_x) < 0.0001) || (count_y > 1 && std::abs(spacing_y) < 0.0001))
    return refuse_pattern(last_error_message, "Grid Pattern spacing must be non-zero.");
  const std::vector<SketchEntity> seeds = get_patternable_entities(entities);
  if (seeds.empty()) return refuse_pattern(last_error_message, no_seeds_sentence);
  std::vector<CopyTransform> transforms;
  // With symmetric set, the mirrored copies come on top of the count: 3 columns, 1 row and spacing
  // 25 give offsets 25, -25, 50 and -50 along the pattern's direction, four copies for each seed.
  for (const UV& offset : grid_offsets(count_x, count_y, spacing_x, spacing_y, angle_deg, symmetric))
    transforms.push_back({offset.u, offset.v, std::nullopt, 0.0, true});
  return make_copies(*this, seeds, transforms, "grid_pattern");
}

std::vector<PatternCopy> SketchManager::create_linear_pattern(const std::vector<SketchEntity>& entities, int count,
                                                              double spacing, double angle_deg, bool symmetric) {
  // A linear pattern is a grid of one row. The row spacing of 25.0 has no effect, since the only
  // row index is 0 and the spacing check skips a single row.
  return create_grid_pattern(entities, count, 1, spacing, 25.0, angle_deg, symmetric);
}

std::vector<PatternCopy> SketchManager::create_circular_pattern(const std::vector<SketchEntity>& entities,
                                                                std::optional<UV> center, int count,
                                                                double total_angle, bool rotate_entities,
                                                                std::optional<double> center_x,
                                                                std::optional<double> center_y,
                                                                std::optional<double> total_angle_deg) {
  last_error_message.clear();
  // A given center takes precedence over center_x and center_y, and a missing coordinate counts as
  // 0. In the same way total_angle_deg, when given, replaces total_angle.
  const UV pivot = center.value_or(UV{center_x.value_or(0.0), center_y.value_or(0.0)});
  const double total = total_angle_deg.value_or(total_angle);
  // Requiring two instances also protects circular_step, which divides by count - 1 for a partial
  // span.
  if (count < 2) return refuse_pattern(last_error_message, "Circular / Revolve Pattern requires at least 2 instances.");
  if (std::abs(total) < 0.01) return refuse_pattern(last_error_message, "Circular Pattern total angle must be non-zero.");
  const std::vector<SketchEntity> seeds = get_patternable_entities(entities);
  if (seeds.empty()) return refuse_pattern(last_error_message, no_seeds_sentence);
  const double step = circular_step(total, count);
  std::vector<CopyTransform> transforms;
  // Each copy is turned from the seed by a multiple of the step, not from the copy before it, so
  // rounding does not build up. Five instances over 360 give a step of 72 and copies at 72, 144,
  // 216 and 288.
  for (int i = 1; i < count; ++i) transforms.push_back({0.0, 0.0, pivot, i * step, rotate_entities});
  return make_copies(*this, seeds, transforms, "circular_pattern");
}

}  // namespace corvalen
