/*
 * Replays lists of primitives as fixed-function array draws. draw_primitives maps each kind to its
 * GL mode and sets size, stipple and colour just before the draw call; on_plane turns primitives
 * in plane coordinates into the world ones it takes. draw_unlit_blended_lines wraps that replay in
 * the state for outlines and afterwards sets fixed values, not the ones it found.
 */
#include "ui/viewport/gl_primitives.h"

#include <GL/gl.h>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

GLenum gl_mode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::points: return GL_POINTS;
    case PrimitiveKind::lines: return GL_LINES;
    case PrimitiveKind::line_strip: return GL_LINE_STRIP;
    case PrimitiveKind::line_loop: return GL_LINE_LOOP;
    case PrimitiveKind::triangles: return GL_TRIANGLES;
    case PrimitiveKind::triangle_fan: return GL_TRIANGLE_FAN;
    case PrimitiveKind::quads: return GL_QUADS;
  }
  return GL_LINES;
}

bool is_line(PrimitiveKind kind) {
  return kind == PrimitiveKind::lines || kind == PrimitiveKind::line_strip || kind == PrimitiveKind::line_loop;
}

void set_colour(const Rgba& c) { glColor4f(c.r, c.g, c.b, c.a); }

}  // namespace

Primitive3D on_plane(const BasicPrimitive<UV>& primitive, const PlaneFrame& plane) {
  // Points keep their number and order, so colours given per point still match by index.
  Primitive3D placed(primitive.kind, primitive.width, primitive.colour, {}, primitive.colours, primitive.stipple);
  placed.points.reserve(primitive.points.size());
  for (const UV& uv : primitive.points) placed.points.push_back(to_vec3f(plane.point_at(uv.u, uv.v)));
  return placed;
}

void draw_primitives(const std::vector<Primitive3D>& primitives) {
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const Primitive3D& p : primitives) {
    // An empty primitive would pass the size comparison below as 0 == 0 and then call back() on an
    // empty colour list.
    if (p.points.empty()) continue;
    if (p.kind == PrimitiveKind::points) glPointSize(p.width);
    if (is_line(p.kind)) glLineWidth(p.width);
    if (p.stipple) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(p.stipple->factor, p.stipple->pattern);
    }
    // A colour list of another length is ignored in favour of the single colour, so GL does not
    // read past its end.
    const bool per_point = p.colours.size() == p.points.size();
    if (per_point) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, 0, p.colours.data());
    } else {
      set_colour(p.colour);
    }
    // GL takes this as a memory address only while no buffer is bound to GL_ARRAY_BUFFER; with one
    // bound it would be an offset into that buffer.
    glVertexPointer(3, GL_FLOAT, 0, p.points.data());
    glDrawArrays(gl_mode(p.kind), 0, static_cast<GLsizei>(p.points.size()));
    if (per_point) {
      glDisableClientState(GL_COLOR_ARRAY);
      // The colour array leaves the current colour undefined; the draws after set their own.
      set_colour(p.colours.back());
    }
    if (p.stipple) glDisable(GL_LINE_STIPPLE);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void draw_unlit_blended_lines(const std::vector<Primitive3D>& primitives) {
  use_fixed_function_pipeline();
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // Only depth writes stop; whether the outlines are depth-tested is left to the state found here.
  glDepthMask(GL_FALSE);
  draw_primitives(primitives);
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

}  // namespace corvalen::ui
