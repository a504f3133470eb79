/*
 * Answers questions about an entity whose kind is known only at run time, by trying one cast after
 * another and using the first that fits. Lines are reduced to a frame of origin, direction and
 * normal, against which signed_distance measures. RectShape holds whichever rectangle kind the
 * entity is and forwards each call to it, so it has to test true before its measurements are read.
 */
#include "core/sketcher/sketch_shape_parts.h"

#include <algorithm>
#include <cmath>

namespace corvalen {
namespace {

// Compares pointers, not positions: two separate points at the same place are both kept, while one
// object reached twice is listed once. Null is dropped, and the order of first appearance is kept.
void add_distinct(std::vector<PointPtr>& list, const PointPtr& p) {
  if (p && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

}  // namespace

bool is_fixed_entity(const SketchEntity& entity) { return entity_is_fixed(entity) || entity_is_projected(entity); }

// RectShape covers both rectangle kinds in one test. A slot or an ellipse falls through to nullopt
// although it has points of its own, so callers must test the result.
std::optional<UV> _get_entity_center_point(const SketchEntity& entity) {
  if (const PointPtr point = entity_as<SketchPoint>(entity)) return point->pos();
  if (const CirclePtr circle = entity_as<SketchCircle>(entity)) return circle->center->pos();
  if (const RectShape shape(entity); shape) return shape.center();
  if (const LinePtr line = entity_as<SketchLine>(entity)) return line_midpoint(*line);
  return std::nullopt;
}

// Each point object appears once, or a caller that shifts every listed point would shift a shared
// one twice. An entity of a kind not tested here gives an empty list.
std::vector<PointPtr> entity_points(const SketchEntity& entity) {
  std::vector<PointPtr> result;
  // Defining points go in before the corner list, and both pass the same duplicate check, so a p1
  // that is also among the corners is not repeated.
  const auto add_all = [&result](std::initializer_list<PointPtr> own, const std::vector<PointPtr>& corners) {
    for (const PointPtr& p : own) add_distinct(result, p);
    for (const PointPtr& p : corners) add_distinct(result, p);
  };
  static const std::vector<PointPtr> none;
  if (const PointPtr point = entity_as<SketchPoint>(entity)) add_all({point}, none);
  else if (const LinePtr line = entity_as<SketchLine>(entity)) add_all({line->p1, line->p2}, none);
  else if (const CirclePtr circle = entity_as<SketchCircle>(entity)) add_all({circle->center}, none);
  else if (const RectPtr rect = entity_as<SketchRect>(entity)) add_all({rect->p1, rect->p2}, rect->points);
  else if (const CenterRectPtr crect = entity_as<SketchCenterRect>(entity))
    add_all({crect->center_pt, crect->corner_pt}, crect->points);
  else if (const SlotPtr slot = entity_as<SketchSlot>(entity)) add_all({slot->p1, slot->p2}, none);
  else if (const PolygonPtr polygon = entity_as<SketchPolygon>(entity)) add_all({polygon->center}, polygon->points);
  else if (const EllipsePtr ellipse = entity_as<SketchEllipse>(entity)) add_all({ellipse->center}, none);
  else if (const ArcPtr arc = entity_as<SketchArc>(entity)) add_all({arc->p1, arc->p2, arc->p3}, none);
  else if (const TextPtr text = entity_as<SketchText>(entity)) add_all({text->center}, none);
  return result;
}

UV line_midpoint(const SketchLine& line) { return {(line.p1->u + line.p2->u) / 2.0, (line.p1->v + line.p2->v) / 2.0}; }

// A line from (0, 0) to (3, 4) has length 5, direction (0.6, 0.8) and normal (-0.8, 0.6).
LineFrame line_frame(const SketchLine& line) {
  LineFrame frame;
  frame.origin = line.p1->pos();
  frame.length = line.length();
  // Dividing by a length near zero would give meaningless or non-finite components, so direction
  // keeps its initial value and only the normal is set.
  if (frame.length < 1e-6) {
    frame.normal = {0.0, 1.0};
    return frame;
  }
  frame.direction = {(line.p2->u - line.p1->u) / frame.length, (line.p2->v - line.p1->v) / frame.length};
  // A quarter turn counter-clockwise, which makes distances positive to the left of p1 towards p2.
  frame.normal = {-frame.direction.v, frame.direction.u};
  return frame;
}

// This is a true distance only because the normal has unit length. For the line from (0, 0) to (3,
// 4), the point (0, 5) gives 3 and the point (5, 0) gives -4.
double signed_distance(const LineFrame& frame, const UV& p) {
  return (p.u - frame.origin.u) * frame.normal.u + (p.v - frame.origin.v) * frame.normal.v;
}

// The comparison is strict, so a line at exactly 45 degrees or of zero length is not upright.
bool is_upright(const SketchLine& line) {
  return std::abs(line.p2->v - line.p1->v) > std::abs(line.p2->u - line.p1->u);
}

bool is_upright_kind(const std::string& kind) { return kind == "left" || kind == "right"; }

std::string opposite_side(const std::string& kind) {
  if (kind == "left") return "right";
  if (kind == "right") return "left";
  if (kind == "bottom") return "top";
  if (kind == "top") return "bottom";
  return {};
}

SketchEntity RectShape::entity() const {
  if (rect_) return rect_;
  if (crect_) return crect_;
  return {};
}

// This and the forwarding methods below use crect_ whenever rect_ is null, without testing it.
// Call them only on a shape that tests true.
const std::vector<LinePtr>& RectShape::lines() const { return rect_ ? rect_->lines : crect_->lines; }
const std::vector<PointPtr>& RectShape::points() const { return rect_ ? rect_->points : crect_->points; }
double RectShape::u_min() const { return rect_ ? rect_->u_min() : crect_->u_min(); }
double RectShape::u_max() const { return rect_ ? rect_->u_max() : crect_->u_max(); }
double RectShape::v_min() const { return rect_ ? rect_->v_min() : crect_->v_min(); }
double RectShape::v_max() const { return rect_ ? rect_->v_max() : crect_->v_max(); }
double RectShape::width() const { return rect_ ? rect_->width() : crect_->width(); }
double RectShape::height() const { return rect_ ? rect_->height() : crect_->height(); }
UV RectShape::center() const { return rect_ ? rect_->center() : crect_->center(); }

void RectShape::update_dimensions(double new_width, double new_height) const {
  if (rect_)
    rect_->update_dimensions(new_width, new_height);
  else
    crect_->update_dimensions(new_width, new_height);
}

bool RectShape::owns_line(const LinePtr& line) const {
  // The shape is tested before lines() is called, which needs one of the two pointers set.
  if (!line || !*this) return false;
  if (std::find(lines().begin(), lines().end(), line) != lines().end()) return true;
  // Catches a line that names this shape as its parent without being in the edge list. After the
  // guard above, entity() is not empty.
  return line->parent_rect() == entity();
}

}  // namespace corvalen
