/*
 * Finds what the mouse is on by projecting sketch geometry to the screen and comparing pixel
 * distances. The entity pick goes through the kinds in a fixed order and returns at the first kind
 * with a hit, so a point within reach wins over a line that is closer. Only when every kind misses
 * is the mouse taken back to plane coordinates for the sketch manager to search. The dimension
 * pick is independent of this.
 */
#include "ui/viewport/sketch_picking.h"

#include <cmath>

#include "core/sketcher/sketch_geometry.h"
#include "ui/viewport/dimension_annotations.h"

namespace corvalen::ui {
namespace {

UV xy(const QPointF& p) { return {p.x(), p.y()}; }

double distance_between(const QPointF& a, const QPointF& b) { return distance(xy(a), xy(b)); }

// A line shorter than a hundredth of a pixel counts as its first end.
double distance_to_line(const QPointF& m, const QPointF& a, const QPointF& b) {
  return distance_to_segment(xy(m), xy(a), xy(b), 0.0001);
}

// The candidate strictly nearest below the limit, the first one on ties.
template <class Item>
class Nearest {
 public:
  // Starting best_ at the limit lets one comparison test both reach and nearness. An item exactly
  // at the limit is refused, and item_ then stays a null pointer for the types used here.
  explicit Nearest(double limit) : best_(limit) {}
  void offer(const Item& item, double d) {
    if (d < best_) {
      best_ = d;
      item_ = item;
    }
  }
  const Item& item() const { return item_; }

 private:
  double best_;
  Item item_{};
};

}  // namespace

SketchEntity pick_sketch_entity_at_screen(const SketchManager& sketch, const SketchScreen& screen, const QPointF& pos,
                                          double tol_px) {
  // The default reach of 14 px gives points 11.9 px.
  Nearest<PointPtr> point(0.85 * tol_px);
  for (const PointPtr& p : sketch.points)
    if (const auto s = screen.to_screen(p->pos())) point.offer(p, distance_between(pos, *s));
  if (point.item()) return point.item();

  Nearest<LinePtr> line(tol_px);
  for (const LinePtr& l : sketch.lines) {
    const auto a = screen.to_screen(l->p1->pos());
    const auto b = screen.to_screen(l->p2->pos());
    if (a && b) line.offer(l, distance_to_line(pos, *a, *b));
  }
  if (line.item()) return line.item();

  Nearest<CirclePtr> circle(tol_px);
  for (const CirclePtr& c : sketch.circles) {
    const auto centre = screen.to_screen(c->center->pos());
    const auto rim = screen.to_screen({c->center->u + c->radius, c->center->v});
    // The distance is to the rim, not the disc: with a 40 px screen radius, a mouse 47 px from the
    // centre is 7 px off, but one at the centre is 40 px off and misses.
    if (centre && rim)
      circle.offer(c, std::abs(distance_between(pos, *centre) - distance_between(*centre, *rim)));
  }
  if (circle.item()) return circle.item();

  Nearest<ArcPtr> arc(tol_px);
  for (const ArcPtr& a : sketch.arcs)
    for (int i = 0; i <= 15; ++i)
      if (const auto s = screen.to_screen(a->point_at(i / 15.0))) arc.offer(a, distance_between(pos, *s));
  if (arc.item()) return arc.item();

  const UV at = screen.to_plane(QPointF(std::trunc(pos.x()), std::trunc(pos.y())));
  return sketch.find_entity_at(at.u, at.v);
}

DimensionPtr pick_dimension_at_screen(const SketchManager& sketch, const SketchScreen& screen, const QPointF& pos,
                                      double tol_px) {
  // Walks from the back so that the dimension added last wins where several overlap.
  for (auto it = sketch.dimensions.rbegin(); it != sketch.dimensions.rend(); ++it) {
    const SketchDimension& dim = **it;
    if (const auto at = screen.to_screen(dim.pos); at && distance_between(*at, pos) < tol_px) return *it;
    if (const auto drawn = annotate_dimension(dim, screen); drawn && drawn->label.contains(pos)) return *it;
  }
  return nullptr;
}

}  // namespace corvalen::ui
