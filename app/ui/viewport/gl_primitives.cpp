#include "ui/viewport/gl_primitives.h"

#include <GL/gl.h>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

GLenum gl_mode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::lines: return GL_LINES;
    case PrimitiveKind::line_strip: return GL_LINE_STRIP;
    case PrimitiveKind::line_loop: return GL_LINE_LOOP;
    case PrimitiveKind::quads: return GL_QUADS;
  }
  return GL_LINES;
}

}  // namespace

void draw_primitives(const std::vector<Primitive3D>& primitives) {
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const Primitive3D& p : primitives) {
    if (p.points.empty()) continue;
    if (p.kind != PrimitiveKind::quads) glLineWidth(p.width);
    const bool per_point = p.colours.size() == p.points.size();
    if (per_point) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, 0, p.colours.data());
    } else {
      glColor4f(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
    }
    glVertexPointer(3, GL_FLOAT, 0, p.points.data());
    glDrawArrays(gl_mode(p.kind), 0, static_cast<GLsizei>(p.points.size()));
    if (per_point) {
      glDisableClientState(GL_COLOR_ARRAY);
      // The colour array leaves the current colour undefined; later immediate draws set their own.
      const Rgba& last = p.colours.back();
      glColor4f(last.r, last.g, last.b, last.a);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void draw_unlit_blended_lines(const std::vector<Primitive3D>& primitives) {
  use_fixed_function_pipeline();
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  draw_primitives(primitives);
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

}  // namespace corvalen::ui
