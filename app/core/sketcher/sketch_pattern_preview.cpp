// Outlines of the copies a pattern would make; nothing in the sketch changes.
#include <cmath>
#include <numbers>

#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_pattern_settings.h"

namespace corvalen {
namespace {

constexpr double degree = std::numbers::pi / 180.0;

// Each point transformed, or with orientations kept shifted by the displacement of the shape's centre.
PreviewPolyline place_outline(const PreviewPolyline& outline, const CopyTransform& t, const UV& center) {
  PreviewPolyline placed;
  // The centre is transformed once; its displacement serves all points when the orientation is
  // kept, so the outline travels around the pivot without turning.
  const UV moved = t.apply(center);
  for (const UV& p : outline)
    placed.push_back(t.keeps_orientation() ? UV{p.u + moved.u - center.u, p.v + moved.v - center.v} : t.apply(p));
  return placed;
}

PreviewPolyline circle_outline(const UV& center, double radius) {
  PreviewPolyline outline;
  // The loop includes 36, whose angle of 360 degrees repeats the first point and closes the
  // outline.
  for (int i = 0; i <= 36; ++i)
    outline.push_back({center.u + radius * std::cos(i * 10 * degree), center.v + radius * std::sin(i * 10 * degree)});
  return outline;
}

template <class Shape>
PreviewPolyline rectangle_outline(const Shape& rect, const CopyTransform& t) {
  // The corners are built from centre and size, with the first one repeated at the end to close
  // the outline. The same code thus serves both rectangle types.
  const UV c = rect.center();
  const double hw = rect.width() / 2.0;
  const double hh = rect.height() / 2.0;
  const PreviewPolyline outline{{c.u - hw, c.v - hh}, {c.u + hw, c.v - hh}, {c.u + hw, c.v + hh},
                                {c.u - hw, c.v + hh}, {c.u - hw, c.v - hh}};
  return place_outline(outline, t, c);
}

PreviewPolyline slot_outline(const SketchSlot& slot, const CopyTransform& t) {
  const UV c = slot.center();
  // Only the two end points are carried over here; the round caps are drawn around the moved ends,
  // using the slot's own angle plus the turn the copy takes on.
  const PreviewPolyline ends = place_outline({slot.p1->pos(), slot.p2->pos()}, t, c);
  const double g = slot.angle_rad() + t.orientation_turn() * degree;
  const double h = slot.height / 2.0;
  PreviewPolyline outline;
  // Each cap is a half circle of 13 points, 15 degrees apart, beginning at from_deg relative to
  // the slot's direction.
  const auto cap = [&](const UV& end, int from_deg) {
    for (int i = 0; i <= 12; ++i) {
      const double a = g + (from_deg + 15 * i) * degree;
      outline.push_back({end.u + h * std::cos(a), end.v + h * std::sin(a)});
    }
  };
  // The caps run in the same sense, so joining them draws the straight sides. With ends (0, 0) and
  // (10, 0), height 4 and g of 0, the first cap goes from (10, -2) over (12, 0) to (10, 2), the
  // second from (0, 2) over (-2, 0) to (0, -2), and the repeated first point closes the outline.
  cap(ends[1], -90);
  cap(ends[0], 90);
  outline.push_back(outline.front());
  return outline;
}

PreviewPolyline ellipse_outline(const SketchEllipse& ellipse, const CopyTransform& t) {
  const UV c = ellipse.center->pos();
  const double turn = ellipse.angle * degree;
  PreviewPolyline outline;
  for (int i = 0; i <= 36; ++i) {
    const double a = i * 10 * degree;
    const double x = ellipse.radius_x * std::cos(a);
    const double y = ellipse.radius_y * std::sin(a);
    // The ellipse's own angle is applied here, about its centre; place_outline then adds the move
    // or turn of the copy.
    outline.push_back({c.u + x * std::cos(turn) - y * std::sin(turn), c.v + x * std::sin(turn) + y * std::cos(turn)});
  }
  return place_outline(outline, t, c);
}

PreviewPolyline transformed_all(const PreviewPolyline& points, const CopyTransform& t) {
  PreviewPolyline result;
  for (const UV& p : points) result.push_back(t.apply(p));
  return result;
}

std::vector<PreviewPolyline> outlines_of(const SketchEntity& entity, const CopyTransform& t) {
  // A circle looks the same at every angle, so transforming its centre is enough.
  if (const CirclePtr circle = entity_as<SketchCircle>(entity))
    return {circle_outline(t.apply(circle->center->pos()), circle->radius)};
  if (const RectPtr rect = entity_as<SketchRect>(entity)) return {rectangle_outline(*rect, t)};
  if (const CenterRectPtr crect = entity_as<SketchCenterRect>(entity)) return {rectangle_outline(*crect, t)};
  if (const PolygonPtr polygon = entity_as<SketchPolygon>(entity)) {
    PreviewPolyline outline = polygon->get_vertices();
    // The guard is needed because front() on an empty vector is undefined.
    if (!outline.empty()) outline.push_back(outline.front());
    return {place_outline(outline, t, polygon->center->pos())};
  }
  if (const SlotPtr slot = entity_as<SketchSlot>(entity)) return {slot_outline(*slot, t)};
  if (const EllipsePtr ellipse = entity_as<SketchEllipse>(entity)) return {ellipse_outline(*ellipse, t)};
  if (const ArcPtr arc = entity_as<SketchArc>(entity)) {
    // The arc is sampled at 21 evenly spaced parameters from 0 to 1. Arcs and lines are
    // transformed point by point, so they turn about the pivot even when orientations are kept,
    // just as the copies made by the pattern command do.
    PreviewPolyline samples;
    for (int i = 0; i <= 20; ++i) samples.push_back(arc->point_at(i / 20.0));
    return {transformed_all(samples, t)};
  }
  if (const LinePtr line = entity_as<SketchLine>(entity))
    return {transformed_all({line->p1->pos(), line->p2->pos()}, t)};
  // Kinds without an outline above, texts among them, add nothing to the preview.
  return {};
}

}  // namespace

std::vector<PreviewPolyline> SketchManager::_entity_to_preview_polylines(const SketchEntity& entity, double du,
                                                                         double dv, std::optional<UV> pivot,
                                                                         double angle_deg,
                                                                         bool rotate_orientation) const {
  return outlines_of(entity, {du, dv, pivot, angle_deg, rotate_orientation});
}

std::vector<PreviewPolyline> SketchManager::compute_pattern_preview(const Value& pattern_type, const Value& params,
                                                                    const std::vector<SketchEntity>& entities) const {
  // Two call forms are accepted: a type with a separate map of settings, or the map alone as the
  // first argument with params null.
  const bool map_first = pattern_type.is_object() && params.is_null();
  const Value& map = map_first ? pattern_type : params;
  std::vector<PreviewPolyline> preview;
  try {
    // A map alone names its type, else the active tool does; a type given beside the map wins.
    PatternValues start;
    if (map_first) start.pattern_type = sketch_tool_name(active_tool);
    PatternValues v = read_fields(PatternValues::fields(), map, Reading::Form, start);
    // A type that is not a string becomes empty text, which matches no pattern below and so yields
    // an empty preview.
    if (!map_first) v.pattern_type = pattern_type.is_string() ? pattern_type.get<std::string>() : std::string{};
    const std::string& type = v.pattern_type;
    // Seeds are chosen by the same function the pattern commands use, so an edge of a rectangle
    // previews the whole rectangle.
    const std::vector<SketchEntity> seeds = get_patternable_entities(entities);
    std::vector<CopyTransform> transforms;
    if (type == "grid_pattern" || type == "linear_pattern") {
      // Counts out of range are raised here, where the commands refuse them. A 1 by 1 grid has no
      // offsets and so draws nothing.
      const int count_x = std::max(v.count_x, 1);
      const int count_y = type == "linear_pattern" ? 1 : std::max(v.count_y, 1);
      for (const UV& offset : grid_offsets(count_x, count_y, v.spacing_x, v.spacing_y, v.angle_deg, v.symmetric))
        transforms.push_back({offset.u, offset.v, std::nullopt, 0.0, true});
    } else if (type == "circular_pattern") {
      // At least two instances keep the divisor in circular_step above zero when the angle is a
      // partial span.
      const int count = std::max(v.count, 2);
      const double step = circular_step(v.total_angle, count);
      const UV pivot{v.center_x, v.center_y};
      // Counting starts at 1 because instance 0 is the seed itself, which is already in the
      // sketch.
      for (int i = 1; i < count; ++i) transforms.push_back({0.0, 0.0, pivot, i * step, v.rotate_entities});
    }
    for (const CopyTransform& t : transforms)
      for (const SketchEntity& seed : seeds)
        for (PreviewPolyline& outline : outlines_of(seed, t)) preview.push_back(std::move(outline));
  } catch (const ParameterError&) {
    // A map with a value of the wrong type draws no preview.
    preview.clear();
  }
  return preview;
}

}  // namespace corvalen
