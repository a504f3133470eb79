#pragma once
// Geometry of the sketch being edited, in sketch-plane (u, v) millimetres.
// Entities refer to one another through shared pointers; object identity decides sameness.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/value.h"

namespace corvalen {

struct UV {
  double u = 0.0;
  double v = 0.0;
};

// 8 random lower-case hexadecimal digits.
std::string random_entity_id();

struct SketchPoint;
struct SketchLine;
struct SketchCircle;
struct SketchRect;
struct SketchCenterRect;
struct SketchSlot;
struct SketchPolygon;
struct SketchEllipse;
struct SketchArc;
struct SketchText;

using PointPtr = std::shared_ptr<SketchPoint>;
using LinePtr = std::shared_ptr<SketchLine>;
using CirclePtr = std::shared_ptr<SketchCircle>;
using RectPtr = std::shared_ptr<SketchRect>;
using CenterRectPtr = std::shared_ptr<SketchCenterRect>;
using SlotPtr = std::shared_ptr<SketchSlot>;
using PolygonPtr = std::shared_ptr<SketchPolygon>;
using EllipsePtr = std::shared_ptr<SketchEllipse>;
using ArcPtr = std::shared_ptr<SketchArc>;
using TextPtr = std::shared_ptr<SketchText>;

// A reference to any one entity, or none. operator== compares identity.
using SketchEntity = std::variant<std::monostate, PointPtr, LinePtr, CirclePtr, RectPtr, CenterRectPtr,
                                  SlotPtr, PolygonPtr, EllipsePtr, ArcPtr, TextPtr>;

// Back link of a corner or edge to the rectangle or centre rectangle that owns it.
using RectLink = std::variant<std::monostate, std::weak_ptr<SketchRect>, std::weak_ptr<SketchCenterRect>>;

// The owner a link names while it is alive, else an empty entity.
SketchEntity lock_rect_link(const RectLink& link);
// Link to a rectangle or centre rectangle; any other entity gives an empty link.
RectLink make_rect_link(const SketchEntity& owner);

struct SketchPoint {
  explicit SketchPoint(double u = 0.0, double v = 0.0, bool is_fixed = false, bool is_projected = false,
                       std::string point_id = {});

  std::string point_id;
  double u;
  double v;
  bool is_fixed;
  bool is_projected;
  RectLink _parent_rect;
  std::weak_ptr<SketchPolygon> _parent_poly;

  UV pos() const { return {u, v}; }
  double dist_to(double to_u, double to_v) const;
  void translate(double du, double dv);
};

struct SketchLine {
  SketchLine(PointPtr p1, PointPtr p2, bool is_construction = false, bool is_projected = false,
             std::string source_edge_id = {}, std::string line_id = {});

  std::string line_id;
  PointPtr p1;
  PointPtr p2;
  bool is_construction;
  bool is_projected;
  std::string source_edge_id;  // "<body>:<edge or face index>" for a projected line
  RectLink _parent_rect;
  std::weak_ptr<SketchPolygon> _parent_poly;

  double length() const;
  SketchEntity parent_rect() const { return lock_rect_link(_parent_rect); }
  void set_parent_rect(const SketchEntity& owner) { _parent_rect = make_rect_link(owner); }
  void translate(double du, double dv);
};

struct SketchCircle {
  SketchCircle(PointPtr center, double radius, std::string circle_id = {});

  std::string circle_id;
  PointPtr center;
  double radius;
  Value record_extras = Value::object();  // keys of the record it was rebuilt from that it does not model

  void translate(double du, double dv);
};

// Two-corner axis-aligned rectangle; p1 and p2 are opposite corners.
struct SketchRect {
  SketchRect(PointPtr p1, PointPtr p2, std::string rect_id = {});

  std::string rect_id;
  PointPtr p1;
  PointPtr p2;
  Value record_extras = Value::object();  // keys of the record it was rebuilt from that it does not model
  std::vector<PointPtr> points;  // corners pa, pb, pc, pd once the manager fills them
  std::vector<LinePtr> lines;    // edges pa-pb, pb-pc, pc-pd, pd-pa

  double u_min() const;
  double u_max() const;
  double v_min() const;
  double v_max() const;
  double width() const;
  double height() const;
  UV center() const;
  void set_width(double new_width) { update_dimensions(new_width, height()); }
  void set_height(double new_height) { update_dimensions(width(), new_height); }
  // Keeps p1 and the quadrant p2 lies in; sizes are raised to at least 0.1.
  void update_dimensions(double new_width, double new_height);
  void translate(double du, double dv);
};

// Centre-and-corner rectangle; its four corner points are separate from corner_pt.
struct SketchCenterRect {
  SketchCenterRect(PointPtr center, PointPtr corner, std::string rect_id = {});

  std::string rect_id;
  PointPtr center_pt;
  PointPtr corner_pt;
  Value record_extras = Value::object();  // keys of the record it was rebuilt from that it does not model
  std::vector<PointPtr> points;
  std::vector<LinePtr> lines;

  double u_min() const;
  double u_max() const;
  double v_min() const;
  double v_max() const;
  double width() const;
  double height() const;
  UV center() const;
  void set_width(double new_width) { update_dimensions(new_width, height()); }
  void set_height(double new_height) { update_dimensions(width(), new_height); }
  // Keeps the centre; sizes are raised to at least 0.1.
  void update_dimensions(double new_width, double new_height);
  void translate(double du, double dv);
};

struct SketchSlot {
  SketchSlot(PointPtr p1, PointPtr p2, double height, std::string slot_id = {});

  std::string slot_id;
  PointPtr p1;  // end-arc centres
  PointPtr p2;
  double height;  // full width across the centre line

  double center_separation() const;
  UV center() const;
  double angle_rad() const;
  void translate(double du, double dv);
};

struct SketchPolygon {
  SketchPolygon(PointPtr center, double radius, int sides = 6, double angle = 0.0, std::string polygon_id = {});

  std::string polygon_id;
  PointPtr center;
  double radius;  // circumradius
  int sides;
  double angle;  // degrees of the first vertex from +u
  std::vector<PointPtr> points;
  std::vector<LinePtr> lines;

  // Computed from centre, radius and angle, counter-clockwise.
  std::vector<UV> get_vertices() const;
  void translate(double du, double dv);
};

struct SketchEllipse {
  SketchEllipse(PointPtr center, double radius_x, double radius_y, double angle = 0.0, std::string ellipse_id = {});

  std::string ellipse_id;
  PointPtr center;
  double radius_x;
  double radius_y;
  double angle;  // degrees of the first axis from +u

  void translate(double du, double dv);
};

// Construction of a fillet arc, kept so that its radius can be changed later.
struct FilletData {
  PointPtr pv;  // the corner the two lines met at
  LinePtr l1;
  LinePtr l2;
  bool l1_is_p1 = false;
  bool l2_is_p1 = false;
  double uax = 0.0, uay = 0.0;
  double ubx = 0.0, uby = 0.0;
  double la = 0.0, lb = 0.0;
  double tan_half = 0.0, sin_half = 0.0;
  double bx = 0.0, by = 0.0;
  double radius = 0.0;
};

struct ArcCircle {
  double cx = 0.0;
  double cy = 0.0;
  double r = 0.0;
};

// Three-point arc: start p1, a point p2 between, end p3.
struct SketchArc {
  SketchArc(PointPtr p1, PointPtr p2, PointPtr p3, std::string arc_id = {});

  std::string arc_id;
  PointPtr p1;
  PointPtr p2;
  PointPtr p3;
  bool is_fillet = false;
  std::optional<FilletData> fillet_data;

  // Circle through the three points; nearly collinear points give the circle on the p1-p3 chord.
  ArcCircle circle_params() const;
  double radius() const { return circle_params().r; }
  UV center() const;
  // Point at fraction t of the sweep from p1 through p2 to p3.
  UV point_at(double t) const;
  void translate(double du, double dv);
};

struct SketchText {
  SketchText(std::string text, PointPtr center, double font_size = 15.0, std::string font = "Arial",
             std::string text_id = {});

  std::string text_id;
  std::string text;
  PointPtr center;  // anchor
  double font_size;
  std::string font;

  void translate(double du, double dv);
};

// Flags of any entity; kinds that do not carry a flag give false.
bool entity_is_fixed(const SketchEntity& entity);
bool entity_is_projected(const SketchEntity& entity);
bool entity_is_construction(const SketchEntity& entity);

// The entity's own id field, empty for no entity.
const std::string& entity_id(const SketchEntity& entity);

void translate_entity(const SketchEntity& entity, double du, double dv);

// The pointer when the entity is of that kind, else null.
template <class T>
std::shared_ptr<T> entity_as(const SketchEntity& entity) {
  const auto* held = std::get_if<std::shared_ptr<T>>(&entity);
  return held ? *held : nullptr;
}

// No entity, or a null pointer of some kind.
bool is_empty(const SketchEntity& entity);

}  // namespace corvalen
