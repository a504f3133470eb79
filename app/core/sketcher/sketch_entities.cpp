/*
 * Builds, measures, moves and resizes the sketch entities, and offers helpers that work on any of
 * them through the SketchEntity variant. Entities hold their points by shared pointer, so moving a
 * point moves everything else that uses it, and a translation must touch each point object once.
 * Resizing a rectangle keeps one anchor, p1 or the centre, and then rewrites the four corner
 * points when they exist. The member functions use their defining points without a null check, so
 * those must be set first; the variant helpers accept an empty entity.
 */
#include "core/sketcher/sketch_entities.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace corvalen {
namespace {

// Requested sizes are raised to this, so a width of 0 or -5 becomes 0.1 and a rectangle cannot
// collapse or turn inside out.
constexpr double min_rect_size = 0.1;

// Keeps an id that is passed in, so an entity can be rebuilt under its old id; only an empty one
// is replaced.
std::string id_or_random(std::string id) { return id.empty() ? random_entity_id() : id; }

// Moves each distinct point once, however often it is listed.
void translate_distinct(std::initializer_list<const std::vector<PointPtr>*> lists, double du, double dv) {
  // Keyed by address: a corner that is in two lists moves once, while two separate points at the
  // same place both move. Null entries are skipped.
  std::set<const SketchPoint*> moved;
  for (const auto* list : lists)
    for (const PointPtr& p : *list)
      if (p && moved.insert(p.get()).second) p->translate(du, dv);
}

// Equal values count as the positive side. A zero here would leave a rectangle without extent
// stuck at that size.
double sign_of_side(double value, double reference) { return value >= reference ? 1.0 : -1.0; }

}  // namespace

// Eight hex digits give about 4.3 billion ids, so they are distinct by odds, not by a check. Each
// thread has its own engine, so calls need no lock.
std::string random_entity_id() {
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string id(8, '0');
  for (char& c : id) c = "0123456789abcdef"[digit(engine)];
  return id;
}

// The link does not keep its rectangle alive, so an expired one gives an empty entity. The
// returned entity does own the rectangle for as long as the caller holds it.
SketchEntity lock_rect_link(const RectLink& link) {
  if (const auto* rect = std::get_if<std::weak_ptr<SketchRect>>(&link))
    if (RectPtr owner = rect->lock()) return owner;
  if (const auto* crect = std::get_if<std::weak_ptr<SketchCenterRect>>(&link))
    if (CenterRectPtr owner = crect->lock()) return owner;
  return {};
}

// Entities other than the two rectangle kinds give a default link, which refers to no rectangle.
RectLink make_rect_link(const SketchEntity& owner) {
  if (RectPtr rect = entity_as<SketchRect>(owner)) return std::weak_ptr<SketchRect>(rect);
  if (CenterRectPtr crect = entity_as<SketchCenterRect>(owner)) return std::weak_ptr<SketchCenterRect>(crect);
  return {};
}

SketchPoint::SketchPoint(double u_, double v_, bool is_fixed_, bool is_projected_, std::string point_id_)
    : point_id(id_or_random(std::move(point_id_))), u(u_), v(v_), is_fixed(is_fixed_), is_projected(is_projected_) {}

double SketchPoint::dist_to(double to_u, double to_v) const { return std::hypot(u - to_u, v - to_v); }

void SketchPoint::translate(double du, double dv) {
  u += du;
  v += dv;
}

SketchLine::SketchLine(PointPtr p1_, PointPtr p2_, bool is_construction_, bool is_projected_,
                       std::string source_edge_id_, std::string line_id_)
    : line_id(id_or_random(std::move(line_id_))),
      p1(std::move(p1_)),
      p2(std::move(p2_)),
      is_construction(is_construction_),
      is_projected(is_projected_),
      source_edge_id(std::move(source_edge_id_)) {}

double SketchLine::length() const { return p1->dist_to(p2->u, p2->v); }

void SketchLine::translate(double du, double dv) {
  p1->translate(du, dv);
  // When both ends are the same point object, a second call would move it by twice the offset.
  if (p2 != p1) p2->translate(du, dv);
}

SketchCircle::SketchCircle(PointPtr center_, double radius_, std::string circle_id_)
    : circle_id(id_or_random(std::move(circle_id_))), center(std::move(center_)), radius(radius_) {}

void SketchCircle::translate(double du, double dv) { center->translate(du, dv); }

SketchRect::SketchRect(PointPtr p1_, PointPtr p2_, std::string rect_id_)
    : rect_id(id_or_random(std::move(rect_id_))), p1(std::move(p1_)), p2(std::move(p2_)) {}

// p1 and p2 are opposite corners in no fixed order, so the bounds and sizes here use min, max and
// abs.
double SketchRect::u_min() const { return std::min(p1->u, p2->u); }
double SketchRect::u_max() const { return std::max(p1->u, p2->u); }
double SketchRect::v_min() const { return std::min(p1->v, p2->v); }
double SketchRect::v_max() const { return std::max(p1->v, p2->v); }
double SketchRect::width() const { return std::abs(p2->u - p1->u); }
double SketchRect::height() const { return std::abs(p2->v - p1->v); }
UV SketchRect::center() const { return {(p1->u + p2->u) / 2.0, (p1->v + p2->v) / 2.0}; }

// p1 stays in place and p2 keeps its side of it. With p1 (10,0) and p2 (4,3), a size of 8 x 5
// moves p2 to (2,5).
void SketchRect::update_dimensions(double new_width, double new_height) {
  const double w = std::max(new_width, min_rect_size);
  const double h = std::max(new_height, min_rect_size);
  p2->u = p1->u + sign_of_side(p2->u, p1->u) * w;
  p2->v = p1->v + sign_of_side(p2->v, p1->v) * h;
  // The corners go round from points[0], which is taken to lie at p1 and is not written. In the
  // example above the others become (2,0), (2,5) and (10,5). With any other number of points only
  // p2 changes.
  if (points.size() == 4) {
    const PointPtr& pa = points[0];
    points[1]->u = p2->u;
    points[1]->v = pa->v;
    points[2]->u = p2->u;
    points[2]->v = p2->v;
    points[3]->u = pa->u;
    points[3]->v = p2->v;
  }
}

// The diagonal points may also be among the corners, so both lists go through the one call that
// moves each object once.
void SketchRect::translate(double du, double dv) {
  const std::vector<PointPtr> diagonal{p1, p2};
  translate_distinct({&diagonal, &points}, du, dv);
}

SketchCenterRect::SketchCenterRect(PointPtr center, PointPtr corner, std::string rect_id_)
    : rect_id(id_or_random(std::move(rect_id_))), center_pt(std::move(center)), corner_pt(std::move(corner)) {}

// The corner lies half the size away from the centre, hence the factor 2.
double SketchCenterRect::width() const { return 2.0 * std::abs(corner_pt->u - center_pt->u); }
double SketchCenterRect::height() const { return 2.0 * std::abs(corner_pt->v - center_pt->v); }
UV SketchCenterRect::center() const { return center_pt->pos(); }
double SketchCenterRect::u_min() const { return center_pt->u - width() / 2.0; }
double SketchCenterRect::u_max() const { return center_pt->u + width() / 2.0; }
double SketchCenterRect::v_min() const { return center_pt->v - height() / 2.0; }
double SketchCenterRect::v_max() const { return center_pt->v + height() / 2.0; }

// The centre stays put and both sides grow: centre (0,0) and corner (3,2) resized to 10 x 4 puts
// the corner at (5,2).
void SketchCenterRect::update_dimensions(double new_width, double new_height) {
  const double hw = std::max(new_width, min_rect_size) / 2.0;
  const double hh = std::max(new_height, min_rect_size) / 2.0;
  const double cx = center_pt->u;
  const double cy = center_pt->v;
  corner_pt->u = cx + sign_of_side(corner_pt->u, cx) * hw;
  corner_pt->v = cy + sign_of_side(corner_pt->v, cy) * hh;
  if (points.size() == 4) {
    // Runs counter-clockwise from the corner with the smallest u and v, whichever quadrant
    // corner_pt is in. The order of `points` has to match this.
    const UV corners[4] = {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
    for (std::size_t i = 0; i < 4; ++i) {
      points[i]->u = corners[i].u;
      points[i]->v = corners[i].v;
    }
  }
}

void SketchCenterRect::translate(double du, double dv) {
  const std::vector<PointPtr> own{center_pt, corner_pt};
  translate_distinct({&own, &points}, du, dv);
}

SketchSlot::SketchSlot(PointPtr p1_, PointPtr p2_, double height_, std::string slot_id_)
    : slot_id(id_or_random(std::move(slot_id_))), p1(std::move(p1_)), p2(std::move(p2_)), height(height_) {}

double SketchSlot::center_separation() const { return p1->dist_to(p2->u, p2->v); }
UV SketchSlot::center() const { return {(p1->u + p2->u) / 2.0, (p1->v + p2->v) / 2.0}; }
// In radians from -pi to pi, measured from p1 towards p2, unlike the polygon's angle, which is
// kept in degrees. Swapping the ends turns it by half a turn.
double SketchSlot::angle_rad() const { return std::atan2(p2->v - p1->v, p2->u - p1->u); }

void SketchSlot::translate(double du, double dv) {
  p1->translate(du, dv);
  if (p2 != p1) p2->translate(du, dv);
}

SketchPolygon::SketchPolygon(PointPtr center_, double radius_, int sides_, double angle_, std::string polygon_id_)
    : polygon_id(id_or_random(std::move(polygon_id_))),
      center(std::move(center_)),
      radius(radius_),
      sides(sides_),
      angle(angle_) {}

// Computed from centre, radius and angle, not read from `points`. Four sides, radius 10 and angle
// 0 around the origin give (10,0), (0,10), (-10,0) and (0,-10). With zero or fewer sides the list
// is empty and the division is never reached.
std::vector<UV> SketchPolygon::get_vertices() const {
  std::vector<UV> vertices;
  const double start = angle * std::numbers::pi / 180.0;
  for (int i = 0; i < sides; ++i) {
    const double a = start + 2.0 * std::numbers::pi * i / sides;
    vertices.push_back({center->u + radius * std::cos(a), center->v + radius * std::sin(a)});
  }
  return vertices;
}

void SketchPolygon::translate(double du, double dv) {
  const std::vector<PointPtr> own{center};
  translate_distinct({&own, &points}, du, dv);
}

SketchEllipse::SketchEllipse(PointPtr center_, double radius_x_, double radius_y_, double angle_,
                             std::string ellipse_id_)
    : ellipse_id(id_or_random(std::move(ellipse_id_))),
      center(std::move(center_)),
      radius_x(radius_x_),
      radius_y(radius_y_),
      angle(angle_) {}

void SketchEllipse::translate(double du, double dv) { center->translate(du, dv); }

SketchArc::SketchArc(PointPtr p1_, PointPtr p2_, PointPtr p3_, std::string arc_id_)
    : arc_id(id_or_random(std::move(arc_id_))), p1(std::move(p1_)), p2(std::move(p2_)), p3(std::move(p3_)) {}

// The circle through the three points, by the circumcentre formula: (10,0), (0,10), (-10,0) give d
// = 400, centre (0,0) and radius 10.
ArcCircle SketchArc::circle_params() const {
  const SketchPoint& a = *p1;
  const SketchPoint& b = *p2;
  const SketchPoint& c = *p3;
  const double d = 2.0 * (a.u * (b.v - c.v) + b.u * (c.v - a.v) + c.u * (a.v - b.v));
  // d is four times the signed area of the triangle, so it nears zero when the points lie on one
  // line or coincide. Dividing by it would throw the centre far away; the circle with p1-p3 as its
  // diameter is used instead, so (0,0), (5,0), (10,0) give centre (5,0) and radius 5.
  if (std::abs(d) < 1e-6)
    return {(a.u + c.u) / 2.0, (a.v + c.v) / 2.0, a.dist_to(c.u, c.v) / 2.0};
  const double sa = a.u * a.u + a.v * a.v;
  const double sb = b.u * b.u + b.v * b.v;
  const double sc = c.u * c.u + c.v * c.v;
  const double cx = (sa * (b.v - c.v) + sb * (c.v - a.v) + sc * (a.v - b.v)) / d;
  const double cy = (sa * (c.u - b.u) + sb * (a.u - c.u) + sc * (b.u - a.u)) / d;
  return {cx, cy, a.dist_to(cx, cy)};
}

UV SketchArc::center() const {
  const ArcCircle circle = circle_params();
  return {circle.cx, circle.cy};
}

// Runs from p1 at t = 0 through p2 to p3 at t = 1, by angle around the centre.
UV SketchArc::point_at(double t) const {
  const ArcCircle c = circle_params();
  const double turn = 2.0 * std::numbers::pi;
  const double a1 = std::atan2(p1->v - c.cy, p1->u - c.cx);
  double a2 = std::atan2(p2->v - c.cy, p2->u - c.cx);
  double a3 = std::atan2(p3->v - c.cy, p3->u - c.cx);
  while (a2 < a1) a2 += turn;
  while (a3 < a1) a3 += turn;
  // Both angles now lie at or after a1, so meeting p2 before p3 means the arc runs
  // counter-clockwise; otherwise it runs the other way. With angles 0, 90 and 180 degrees, t = 0.5
  // is at 90; with p2 at 270 the end becomes -180 and t = 0.5 is at -90, again on p2's side.
  const double end = a2 < a3 ? a3 : a3 - turn;
  const double a = a1 + (end - a1) * t;
  return {c.cx + c.r * std::cos(a), c.cy + c.r * std::sin(a)};
}

void SketchArc::translate(double du, double dv) {
  const std::vector<PointPtr> own{p1, p2, p3};
  translate_distinct({&own}, du, dv);
}

SketchText::SketchText(std::string text_, PointPtr center_, double font_size_, std::string font_, std::string text_id_)
    : text_id(id_or_random(std::move(text_id_))),
      text(std::move(text_)),
      center(std::move(center_)),
      font_size(font_size_),
      font(std::move(font_)) {}

void SketchText::translate(double du, double dv) { center->translate(du, dv); }

// A variant without an entity and one holding a null pointer both count as empty, so callers need
// only this one test before using the pointer.
bool is_empty(const SketchEntity& entity) {
  return std::visit(
      [](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
          return true;
        else
          return held == nullptr;
      },
      entity);
}

// Only a point can be fixed: a line gives false even when both of its ends are fixed.
bool entity_is_fixed(const SketchEntity& entity) {
  const PointPtr point = entity_as<SketchPoint>(entity);
  return point && point->is_fixed;
}

// Only points and lines carry this flag; the other kinds, and an empty entity, give false.
bool entity_is_projected(const SketchEntity& entity) {
  if (const PointPtr point = entity_as<SketchPoint>(entity)) return point->is_projected;
  if (const LinePtr line = entity_as<SketchLine>(entity)) return line->is_projected;
  return false;
}

bool entity_is_construction(const SketchEntity& entity) {
  const LinePtr line = entity_as<SketchLine>(entity);
  return line && line->is_construction;
}

// Returns a reference into the entity, valid only while that entity lives and its id is unchanged;
// copy it to keep it longer.
const std::string& entity_id(const SketchEntity& entity) {
  static const std::string none;
  // Must come before the visit, which would otherwise read the id through a null pointer.
  if (is_empty(entity)) return none;
  return std::visit(
      [](const auto& held) -> const std::string& {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) return none;
        else if constexpr (std::is_same_v<T, PointPtr>) return held->point_id;
        else if constexpr (std::is_same_v<T, LinePtr>) return held->line_id;
        else if constexpr (std::is_same_v<T, CirclePtr>) return held->circle_id;
        else if constexpr (std::is_same_v<T, RectPtr> || std::is_same_v<T, CenterRectPtr>) return held->rect_id;
        else if constexpr (std::is_same_v<T, SlotPtr>) return held->slot_id;
        else if constexpr (std::is_same_v<T, PolygonPtr>) return held->polygon_id;
        else if constexpr (std::is_same_v<T, EllipsePtr>) return held->ellipse_id;
        else if constexpr (std::is_same_v<T, ArcPtr>) return held->arc_id;
        else return held->text_id;
      },
      entity);
}

// Moves the entity's own points, so neighbours that share them are dragged along. Calling it for
// two lines with a common end moves that end twice.
void translate_entity(const SketchEntity& entity, double du, double dv) {
  if (is_empty(entity)) return;
  std::visit(
      [du, dv](const auto& held) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) held->translate(du, dv);
      },
      entity);
}

}  // namespace corvalen
