// Corner fillet: trims two meeting lines back to the tangent points of a circle and joins them with an arc.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "core/sketcher/sketch_driving_edit.h"
#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {
namespace {

// Reach in millimetres of the search for a corner point around the click; a point exactly this far
// away is not taken.
constexpr double corner_search_radius = 25.0;
// Line ends closer than this to the corner count as meeting there, so two lines can be filleted
// without sharing one point object.
constexpr double end_tolerance = 0.01;
// Largest share of the shorter line a tangent distance may use, so at least 15% of that line is
// left after the trim.
constexpr double tangent_cap = 0.85;
// Looser than tangent_cap and tested before it: beside another fillet, a tangent distance above
// 92% of the shorter line is refused, while one between 85% and 92% is still shortened by the cap.
constexpr double opposing_limit = 0.92;

// Result of place_fillet, computed without touching the sketch so that it can be checked before
// anything is changed.
struct FilletPlacement {
  UV first;     // tangent point on the first line
  UV second;    // tangent point on the second line
  UV midpoint;  // the arc's point nearest the corner
  double radius = 0.0;
};

// Tangent points and midpoint for a corner at pv with the stored construction: the tangent distance of the
// requested radius, capped at a share of the shorter line (`shorter`, the corner's distance to the nearer far end).
FilletPlacement place_fillet(const UV& pv, const FilletData& data, double requested_radius, double shorter) {
  // The tangent distance is radius / tan(half the corner angle). At a right angle tan_half is 1,
  // so radius 5 trims 5 mm off each line.
  double d = requested_radius / data.tan_half;
  double radius = requested_radius;
  const double cap = tangent_cap * shorter;
  // Radius and distance shrink together to keep the arc tangent: at a right angle with a shorter
  // line of 4 mm the cap is 3.4, so a requested radius of 5 becomes 3.4. Callers must store the
  // returned radius, not the requested one.
  if (d > cap) {
    d = cap;
    radius = d * data.tan_half;
  }
  // The centre lies on the bisector at radius / sin_half from the corner. Stepping back by one
  // radius gives the midpoint: for radius 5 at a right angle, about 7.07 - 5 = 2.07 mm from the
  // corner.
  const double to_center = radius / data.sin_half;
  const UV center{pv.u + data.bx * to_center, pv.v + data.by * to_center};
  return {{pv.u + data.uax * d, pv.v + data.uay * d},
          {pv.u + data.ubx * d, pv.v + data.uby * d},
          {center.u - data.bx * radius, center.v - data.by * radius},
          radius};
}

void move_to(SketchPoint& p, const UV& at) {
  p.u = at.u;
  p.v = at.v;
}

bool end_at(const PointPtr& end, const SketchPoint& corner) { return end->dist_to(corner.u, corner.v) < end_tolerance; }

// The refusal when trimming the two lines back to the tangent points would change what a driving
// dimension measures; empty when none changes. The lines are trimmed for the measure and put back.
std::string trim_refusal(const SketchManager& sketch, const FilletData& data, const FilletPlacement& placed) {
  const std::vector<double> before = dimension_measures(sketch);
  // References to the line's own pointers: the trial replaces which point the line ends at and
  // leaves the corner's coordinates alone, since other entities may use that point.
  PointPtr& end1 = data.l1_is_p1 ? data.l1->p1 : data.l1->p2;
  PointPtr& end2 = data.l2_is_p1 ? data.l2->p1 : data.l2->p2;
  const PointPtr corner1 = end1;
  const PointPtr corner2 = end2;
  end1 = std::make_shared<SketchPoint>(placed.first.u, placed.first.v);
  end2 = std::make_shared<SketchPoint>(placed.second.u, placed.second.v);
  const std::vector<double> after = dimension_measures(sketch);
  // Both ends are restored before the refusal is built, so the lines are back at their corner on
  // every result.
  end1 = corner1;
  end2 = corner2;
  return broken_dimension_refusal("Cannot create this fillet", sketch, before, after);
}

// The middle point of an arc through the same ends with the new radius, bulging to the same side and
// keeping whether it is more than half a circle; empty when no such arc exists.
std::optional<UV> middle_with_ends_kept(const SketchArc& arc, double new_radius) {
  const UV a = arc.p1->pos();
  const UV b = arc.p3->pos();
  const UV m{(a.u + b.u) / 2.0, (a.v + b.v) / 2.0};
  const double chord = std::hypot(b.u - a.u, b.v - a.v);
  // No circle through both ends can be smaller than the one with the chord as its diameter; the
  // small allowance lets exactly half the chord through.
  if (chord < 1e-9 || new_radius < chord / 2.0 - 1e-9) return std::nullopt;
  // Unit normal of the chord, so side() gives a signed distance from the chord, positive to the
  // left of the way from p1 to p3.
  const UV n{-(b.v - a.v) / chord, (b.u - a.u) / chord};
  const auto side = [&](const UV& p) { return (p.u - m.u) * n.u + (p.v - m.v) * n.v; };
  const double bulge = side(arc.p2->pos());
  // A middle point on the chord gives no side to bulge to.
  if (std::abs(bulge) < 1e-9) return std::nullopt;
  const double towards = bulge > 0 ? 1.0 : -1.0;
  const ArcCircle circle = arc.circle_params();
  // An arc exceeds half a circle exactly when its centre lies on the side it bulges to.
  const bool more_than_half = side({circle.cx, circle.cy}) * towards > 0;
  // Distance from chord to centre. With chord 8 and radius 5 it is 3, so the middle point stands 2
  // off the chord for the smaller arc and 8 for the larger. The max absorbs a slightly negative
  // value at the half-chord limit.
  const double rise = std::sqrt(std::max(0.0, new_radius * new_radius - chord * chord / 4.0));
  const double height = towards * (more_than_half ? new_radius + rise : new_radius - rise);
  return UV{m.u + n.u * height, m.v + n.v * height};
}

}  // namespace

// Works in two stages: everything up to the trim check only reads or restores the sketch, so a
// refusal leaves no undo step and just sets last_error_message; after that the edit runs to its
// end.
bool SketchManager::fillet_corner(double u, double v, double radius) {
  last_error_message.clear();
  if (radius <= 0.1) {
    last_error_message = "Fillet radius must be greater than 0.1 mm.";
    return false;
  }

  PointPtr corner;
  double nearest = corner_search_radius;
  for (const PointPtr& p : points) {
    if (p->is_projected) continue;
    const double d = p->dist_to(u, v);
    if (d < nearest) {
      nearest = d;
      corner = p;
    }
  }
  if (!corner) {
    last_error_message =
        "No sharp corner vertex found near click point. Click directly on a corner where two sketch lines meet.";
    return false;
  }

  // The first two matching lines in sketch order are used; a further line at the same corner keeps
  // its end there.
  std::vector<LinePtr> meeting;
  for (const LinePtr& line : lines) {
    if (line->is_projected || line->is_construction) continue;
    if (end_at(line->p1, *corner) || end_at(line->p2, *corner)) meeting.push_back(line);
    if (meeting.size() == 2) break;
  }
  if (meeting.size() < 2) {
    last_error_message =
        "Cannot create fillet here: at least two connected sketch lines must meet at a sharp corner. (Opposing or "
        "parallel edges that do not share a corner cannot be filleted together in 2D).";
    return false;
  }
  const LinePtr l1 = meeting[0];
  const LinePtr l2 = meeting[1];

  FilletData data;
  data.pv = corner;
  data.l1 = l1;
  data.l2 = l2;
  // When this is false the line meets the corner with p2; the far end is always the other one.
  data.l1_is_p1 = end_at(l1->p1, *corner);
  data.l2_is_p1 = end_at(l2->p1, *corner);
  const SketchPoint& far1 = data.l1_is_p1 ? *l1->p2 : *l1->p1;
  const SketchPoint& far2 = data.l2_is_p1 ? *l2->p2 : *l2->p1;
  const UV a{far1.u - corner->u, far1.v - corner->v};
  const UV b{far2.u - corner->u, far2.v - corner->v};
  data.la = std::hypot(a.u, a.v);
  data.lb = std::hypot(b.u, b.v);
  // Must come before the divisions by la and lb below.
  if (data.la < 0.001 || data.lb < 0.001) {
    last_error_message = "Cannot create fillet: adjacent line segments have zero length.";
    return false;
  }
  data.uax = a.u / data.la;
  data.uay = a.v / data.la;
  data.ubx = b.u / data.lb;
  data.uby = b.v / data.lb;
  // The clamp keeps the half angle away from 0 and 90 degrees, so tan_half and sin_half are never
  // zero and tan_half stays finite.
  const double cosine = std::clamp(data.uax * data.ubx + data.uay * data.uby, -0.999, 0.999);
  const double half = std::acos(cosine) / 2.0;
  data.tan_half = std::tan(half);
  data.sin_half = std::sin(half);

  const double shorter = std::min(data.la, data.lb);
  // A fillet already using either line counts, whichever of its ends it was made at.
  const bool opposing = std::any_of(arcs.begin(), arcs.end(), [&](const ArcPtr& arc) {
    if (!arc->is_fillet || !arc->fillet_data) return false;
    const FilletData& other = *arc->fillet_data;
    return other.l1 == l1 || other.l1 == l2 || other.l2 == l1 || other.l2 == l2;
  });
  if (opposing && radius / data.tan_half > opposing_limit * shorter) {
    last_error_message = "Cannot create " + format_general(radius) +
                         " mm fillet: it overlaps with an opposing fillet on the shared edge (remaining edge length "
                         "is only " +
                         format_fixed(shorter, 1) + " mm).";
    return false;
  }

  // The sum of the two unit directions points along the bisector into the corner; for opposite
  // directions it vanishes and cannot be normalised.
  const double bisector_length = std::hypot(data.uax + data.ubx, data.uay + data.uby);
  if (bisector_length < 0.0001) {
    last_error_message = "Cannot create fillet: lines are anti-parallel (180°).";
    return false;
  }
  data.bx = (data.uax + data.ubx) / bisector_length;
  data.by = (data.uay + data.uby) / bisector_length;
  const FilletPlacement placed = place_fillet(corner->pos(), data, radius, shorter);
  data.radius = placed.radius;
  if (std::string refusal = trim_refusal(*this, data, placed); !refusal.empty()) {
    last_error_message = std::move(refusal);
    return false;
  }

  // Taken before the first change, so that the saved state still has the sharp corner.
  push_undo_state();
  CompositeEdit composite(*this);
  auto history = std::make_shared<FilletHistory>();
  // The lists are saved whole here because the erase_if calls below drop shapes from them.
  history->rects = rects;
  history->center_rects = center_rects;
  const PointPtr t1 = add_point(placed.first.u, placed.first.v);
  const PointPtr t2 = add_point(placed.second.u, placed.second.v);
  const PointPtr mid = add_point(placed.midpoint.u, placed.midpoint.v);
  (data.l1_is_p1 ? l1->p1 : l1->p2) = t1;
  (data.l2_is_p1 ? l2->p1 : l2->p2) = t2;
  // The order start, middle, end matches the first, midpoint and second tangent points that
  // update_arc_radius moves later.
  auto arc = std::make_shared<SketchArc>(t1, mid, t2, new_entity_id());
  arc->is_fillet = true;
  arc->fillet_data = data;
  arcs.push_back(arc);
  // A rectangle or polygon that loses a corner no longer fits its own description, so only the
  // shape goes; its edges stay in the line list as ordinary lines.
  const auto holds_trimmed = [&](const auto& shape) { return contains(shape->lines, l1) || contains(shape->lines, l2); };
  std::erase_if(rects, holds_trimmed);
  std::erase_if(center_rects, holds_trimmed);
  std::erase_if(polygons, holds_trimmed);

  history->pv = corner;
  history->l1 = l1;
  history->l1_is_p1 = data.l1_is_p1;
  history->l2 = l2;
  history->l2_is_p1 = data.l2_is_p1;
  history->arc = arc;
  history->points = {t1, t2, mid};
  action_history.push_back({"fillet", arc, history});
  recalculate_driven_dimensions();
  return true;
}

// Chooses one of three ways: a fillet is placed anew from its kept corner, an arc with a joined
// end keeps both ends, and a free arc is scaled about its centre.
bool SketchManager::update_arc_radius(const ArcPtr& arc, double new_radius) {
  last_error_message.clear();
  // Written as a negation so that NaN is refused too.
  if (!arc || !(new_radius > 0.0)) return false;
  if (arc->is_fillet && arc->fillet_data) {
    FilletData& data = *arc->fillet_data;
    push_undo_state();
    // The lines as they are now: a fillet made since at a line's far end has shortened it.
    const SketchPoint& far1 = data.l1_is_p1 ? *data.l1->p2 : *data.l1->p1;
    const SketchPoint& far2 = data.l2_is_p1 ? *data.l2->p2 : *data.l2->p1;
    const double shorter = std::min(data.pv->dist_to(far1.u, far1.v), data.pv->dist_to(far2.u, far2.v));
    const FilletPlacement placed = place_fillet(data.pv->pos(), data, new_radius, shorter);
    // The points are moved in place rather than replaced, so lines ending at them follow.
    move_to(*arc->p1, placed.first);
    move_to(*arc->p2, placed.midpoint);
    move_to(*arc->p3, placed.second);
    data.radius = placed.radius;
    return true;
  }
  if (end_is_joined(arc->p1, arc) || end_is_joined(arc->p3, arc)) {
    // Joined ends stay where they are: the arc bulges more or less between them.
    const std::optional<UV> middle = middle_with_ends_kept(*arc, new_radius);
    if (!middle) {
      const double chord = arc->p1->dist_to(arc->p3->u, arc->p3->v);
      last_error_message = "Cannot set this radius: the arc's ends are joined to other entities and lie " +
                           format_fixed(chord, 2) + " mm apart, so its radius must be at least " +
                           format_fixed(chord / 2.0, 2) + " mm.";
      return false;
    }
    push_undo_state();
    move_to(*arc->p2, *middle);
    return true;
  }
  const ArcCircle circle = arc->circle_params();
  if (circle.r <= 0.0001) return false;
  push_undo_state();
  const double scale = new_radius / circle.r;
  // The circle was computed before the loop, so moving one point does not shift the centre used
  // for the next. With radius 4 changed to 6, each offset from the centre grows by 1.5.
  for (const PointPtr& p : entity_points(arc))
    move_to(*p, {circle.cx + (p->u - circle.cx) * scale, circle.cy + (p->v - circle.cy) * scale});
  return true;
}

}  // namespace corvalen
