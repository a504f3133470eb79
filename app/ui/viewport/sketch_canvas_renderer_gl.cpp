// The GL emitter of the sketch canvas: each (u, v) primitive drawn on the plane record.
#include <GL/gl.h>

#include "ui/viewport/gl_state.h"
#include "ui/viewport/sketch_canvas_renderer.h"

namespace corvalen::ui {
namespace {

GLenum gl_mode(CanvasShape shape) {
  switch (shape) {
    case CanvasShape::points: return GL_POINTS;
    case CanvasShape::segments: return GL_LINES;
    case CanvasShape::strip: return GL_LINE_STRIP;
    case CanvasShape::loop: return GL_LINE_LOOP;
    case CanvasShape::fan: return GL_TRIANGLE_FAN;
    case CanvasShape::quad: return GL_QUADS;
  }
  return GL_LINES;
}

struct PlaneAxes {
  gp_XYZ origin, x_dir, y_dir;
};

PlaneAxes plane_axes(const Value& record) {
  return {get_vec3(record, "origin", gp_XYZ(0, 0, 0)), get_vec3(record, "x_dir", gp_XYZ(1, 0, 0)),
          get_vec3(record, "y_dir", gp_XYZ(0, 1, 0))};
}

void draw_primitive(const CanvasPrimitive& p, const PlaneAxes& plane) {
  if (p.shape == CanvasShape::points)
    glPointSize(p.size);
  else
    glLineWidth(p.size);
  if (p.stipple) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(p.stipple->factor, p.stipple->pattern);
  }
  glColor4f(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
  glBegin(gl_mode(p.shape));
  for (const UV& uv : p.points) {
    const gp_XYZ w = plane.origin + plane.x_dir * uv.u + plane.y_dir * uv.v;
    glVertex3f(static_cast<float>(w.X()), static_cast<float>(w.Y()), static_cast<float>(w.Z()));
  }
  glEnd();
  if (p.stipple) glDisable(GL_LINE_STIPPLE);
}

}  // namespace

void render_sketch_canvas(const SketchCanvasState& state, const Value& plane_record) {
  const std::vector<CanvasPrimitive> primitives = build_sketch_canvas(state);
  const PlaneAxes plane = plane_axes(plane_record.is_object() ? plane_record : Value::object());
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  use_source_over_blending();
  for (const CanvasPrimitive& p : primitives) draw_primitive(p, plane);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

}  // namespace corvalen::ui
