// The distance between two sketch entities, as dimensions measure it.
#include <algorithm>
#include <cmath>

#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

// Distance of p from the line, along the line's normal.
double distance_from_line(const UV& p, const SketchLine& line) { return std::abs(signed_distance(line_frame(line), p)); }

// Over the shape's edges roughly parallel to the line, the smallest distance of an edge's midpoint from it.
std::optional<double> _calc_rect_to_line_dist(const SketchEntity& rect, const SketchLine& line) {
  // An empty result here goes straight back to the caller; measure_distance_between does not fall
  // back to centre points for a rectangle and a line.
  const RectShape shape(rect);
  const LineFrame frame = line_frame(line);
  if (!shape || frame.length < 1e-6) return std::nullopt;
  std::optional<double> best;
  for (const LinePtr& edge : shape.lines()) {
    const LineFrame edge_frame = line_frame(*edge);
    if (edge_frame.length < 1e-6) continue;
    const double cosine =
        edge_frame.direction.u * frame.direction.u + edge_frame.direction.v * frame.direction.v;
    // The absolute value lets edges that run the opposite way count too. The limit 0.5 is the
    // cosine of 60 degrees, so a line at 45 degrees to the rectangle (0.707 to both directions)
    // has all four edges compete.
    if (std::abs(cosine) <= 0.5) continue;
    const double d = std::abs(signed_distance(frame, line_midpoint(*edge)));
    if (!best || d < *best) best = d;
  }
  return best;
}

}  // namespace

std::optional<double> SketchManager::measure_distance_between(const SketchEntity& ent1,
                                                              const SketchEntity& ent2) const {
  const LinePtr line1 = entity_as<SketchLine>(ent1);
  const LinePtr line2 = entity_as<SketchLine>(ent2);
  if (line1 && line2) {
    const RectShape container(get_parent_container(ent1));
    if (container && container.entity() == get_parent_container(ent2))
      return is_upright(*line1) ? container.width() : container.height();
    // Only line1's midpoint is measured, so for lines that are not parallel the order matters:
    // (0,0)-(10,0) against (0,5)-(10,15) gives 7.07, the other way round 10.
    return distance_from_line(line_midpoint(*line1), *line2);
  }
  if (RectShape(ent1) && line2) return _calc_rect_to_line_dist(ent1, *line2);
  if (RectShape(ent2) && line1) return _calc_rect_to_line_dist(ent2, *line1);
  const std::optional<UV> point1 = _get_entity_center_point(ent1);
  const std::optional<UV> point2 = _get_entity_center_point(ent2);
  if (point1 && line2) return distance_from_line(*point1, *line2);
  if (point2 && line1) return distance_from_line(*point2, *line1);
  if (point1 && point2) return distance(*point1, *point2);
  return std::nullopt;
}

double SketchManager::calc_distance_between(const SketchEntity& ent1, const SketchEntity& ent2) const {
  // A caller cannot tell this fallback from a measured 10; where that matters, use
  // measure_distance_between and test for an empty result.
  return measure_distance_between(ent1, ent2).value_or(10.0);
}

}  // namespace corvalen
