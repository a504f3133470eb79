#include "ui/viewport/sketch_wireframe_renderer.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "core/kernel/sketch_profile.h"
#include "core/sketcher/entity_record_readers.h"
#include "ui/viewport/sketch_arc_sampling.h"

namespace corvalen::ui {
namespace {

constexpr Rgba kWireColour{0.0f, 0.85f, 1.0f, 1.0f};
constexpr float kWireWidth = 2.4f;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Plane points of one sketch turned into world primitives.
class Outline {
 public:
  Outline(const gp_Ax3& plane, std::vector<Primitive3D>& out) : plane_(plane_frame_of(plane)), out_(out) {}

  void add(PrimitiveKind kind, std::vector<UV> points) {
    out_.push_back(on_plane({kind, kWireWidth, kWireColour, std::move(points)}, plane_));
  }

  // A closed loop of `count` points on a circle about (cu, cv), from `start_deg` counter-clockwise.
  void ring(double cu, double cv, double radius, int count, double start_deg) {
    std::vector<UV> points;
    for (int i = 0; i < count; ++i) {
      const double a = radians(start_deg + 360.0 * i / count);
      points.push_back({cu + radius * std::cos(a), cv + radius * std::sin(a)});
    }
    add(PrimitiveKind::line_loop, std::move(points));
  }

 private:
  PlaneFrame plane_;
  std::vector<Primitive3D>& out_;
};

UV uv(const gp_XY& p) { return {p.X(), p.Y()}; }

void add_record(Outline& outline, const Value& record) {
  const std::string type = entity_record_type(record);
  if (type == "rectangle") {
    // Turned by the optional `angle` about the centre, as the sketch feature builds it.
    const RectangleRecord r = read_rectangle(record);
    const double c = std::cos(radians(r.angle)), s = std::sin(radians(r.angle));
    std::vector<UV> corners;
    for (const auto& [du, dv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      const double x = du * r.width / 2, y = dv * r.height / 2;
      corners.push_back({r.center_x + c * x - s * y, r.center_y + s * x + c * y});
    }
    outline.add(PrimitiveKind::line_loop, std::move(corners));
  } else if (type == "circle") {
    const CircleRecord r = read_circle(record);
    outline.ring(r.center_x, r.center_y, r.radius, 60, 0.0);
  } else if (type == "regular_polygon") {
    // Only what the sketch feature can build: a huge `sides` would otherwise exhaust memory.
    const RegularPolygonRecord r = read_regular_polygon(record);
    if (r.sides >= 3 && r.sides <= kernel::kMaxPolygonSides)
      outline.ring(r.center_x, r.center_y, r.radius, r.sides, r.angle);
  } else if (type == "polygon") {
    // An open chain is drawn as drawn, without the edge its profile closes it by.
    const PolygonRecord polygon = read_polygon(record);
    std::vector<UV> corners;
    for (const gp_XY& p : polygon.points) corners.push_back(uv(p));
    if (corners.size() >= 3)
      outline.add(polygon.open ? PrimitiveKind::line_strip : PrimitiveKind::line_loop, std::move(corners));
  } else if (type == "contour" || type == "line") {
    for (const ContourSegment& segment : (type == "line" ? read_line(record) : read_contour(record)).segments) {
      if (segment.is_arc)
        outline.add(PrimitiveKind::line_strip, _sample_3pt_arc(uv(segment.p1), uv(segment.p2), uv(segment.p3)));
      else
        outline.add(PrimitiveKind::lines, {uv(segment.p1), uv(segment.p2)});
    }
  }
}

}  // namespace

std::vector<Primitive3D> sketch_wireframe_primitives(const Value& entities, const gp_Ax3& plane) {
  std::vector<Primitive3D> out;
  if (!entities.is_array()) return out;
  Outline outline(plane, out);
  for (const Value& record : entities) {
    try {
      add_record(outline, record);
    } catch (const ParameterError&) {
      // A record the sketch feature cannot read either: nothing to outline.
    }
  }
  return out;
}

std::vector<Primitive3D> document_sketch_wireframes(const OrderedMap<SketchRecord>& sketches) {
  std::vector<Primitive3D> out;
  for (const auto& [name, record] : sketches) {
    if (!record.visible || record.is_body_surface) continue;
    std::vector<Primitive3D> outlines = sketch_wireframe_primitives(record.entities, record.plane);
    out.insert(out.end(), std::make_move_iterator(outlines.begin()), std::make_move_iterator(outlines.end()));
  }
  return out;
}

void SketchWireframeRenderer::render_document_sketches_3d(const OrderedMap<SketchRecord>& sketches) {
  if (dirty_) {
    cached_ = document_sketch_wireframes(sketches);
    dirty_ = false;
  }
  draw_unlit_blended_lines(cached_);
}

}  // namespace corvalen::ui
