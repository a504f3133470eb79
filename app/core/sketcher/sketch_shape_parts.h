#pragma once
// What the dimension, distance and pattern operations ask of an entity: its fixed state, reference
// point, the points a move carries, and either kind of rectangle seen through what both kinds share.
#include <optional>
#include <string>
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

// Projected or fixed: such an entity never moves.
bool is_fixed_entity(const SketchEntity& entity);

// A point's position, a circle's centre, a rectangle's centre, a line's midpoint; other kinds have none.
std::optional<UV> _get_entity_center_point(const SketchEntity& entity);

// Every distinct point object that translate() of the entity moves.
std::vector<PointPtr> entity_points(const SketchEntity& entity);

UV line_midpoint(const SketchLine& line);

// Unit direction and normal (-uy, ux) of a line; a line shorter than 1e-6 has the normal (0, 1).
struct LineFrame {
  UV origin;
  UV direction;
  UV normal;
  double length = 0.0;
};
LineFrame line_frame(const SketchLine& line);

// Signed distance of p from the line through frame.origin, along frame.normal.
double signed_distance(const LineFrame& frame, const UV& p);

// An upright line: more rise than run.
bool is_upright(const SketchLine& line);

// Edge kinds of a rectangle: "left", "right", "bottom", "top".
bool is_upright_kind(const std::string& kind);
// "right" for "left", "top" for "bottom" and so on; empty for anything else.
std::string opposite_side(const std::string& kind);

// A two-corner rectangle or a centre rectangle, or neither.
class RectShape {
 public:
  explicit RectShape(const SketchEntity& entity)
      : rect_(entity_as<SketchRect>(entity)), crect_(entity_as<SketchCenterRect>(entity)) {}

  explicit operator bool() const { return rect_ || crect_; }
  const RectPtr& rect() const { return rect_; }
  const CenterRectPtr& center_rect() const { return crect_; }
  SketchEntity entity() const;

  const std::vector<LinePtr>& lines() const;
  const std::vector<PointPtr>& points() const;
  double u_min() const;
  double u_max() const;
  double v_min() const;
  double v_max() const;
  double width() const;
  double height() const;
  UV center() const;
  void update_dimensions(double new_width, double new_height) const;

  // The line is one of the edges, or links back to this shape.
  bool owns_line(const LinePtr& line) const;

 private:
  RectPtr rect_;
  CenterRectPtr crect_;
};

}  // namespace corvalen
