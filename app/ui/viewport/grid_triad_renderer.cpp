/*
 * Builds the ground grid and the axis triad as coloured line lists and draws both under the same
 * line state. The grid's list is kept between draws and built again when size or step differs from
 * the values it was built with; the triad's is built at each draw.
 */
#include "ui/viewport/grid_triad_renderer.h"

#include <GL/gl.h>

#include <cmath>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

void set_line_state() {
  use_fixed_function_pipeline();
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
}

}  // namespace

std::vector<Primitive3D> GridAndTriadRenderer::grid_primitives() const {
  Primitive3D lines{PrimitiveKind::lines, 1.0f, {}, {}, {}};
  // A step of zero or less, or a quotient that is infinite or NaN, gives a primitive without
  // points, which draw_primitives skips.
  if (step <= 0.0 || !std::isfinite(size / step)) return {lines};
  // The quotient is cut to a whole number: size 25 and step 10 give n = 2, so the outermost lines
  // stand at 20 while every line still runs to 25.
  const int n = static_cast<int>(size / step);
  const float s = static_cast<float>(size);
  for (int i = -n; i <= n; ++i) {
    const float pos = static_cast<float>(i * step);
    const Rgba colour = i == 0 ? Rgba{0.35f, 0.35f, 0.38f, 0.8f} : Rgba{0.22f, 0.23f, 0.25f, 0.5f};
    lines.points.insert(lines.points.end(), {{pos, -s, 0.0f}, {pos, s, 0.0f}, {-s, pos, 0.0f}, {s, pos, 0.0f}});
    // Four points were added, so four colours are; the counts must stay equal for the colours to
    // be used.
    lines.colours.insert(lines.colours.end(), 4, colour);
  }
  return {lines};
}

std::vector<Primitive3D> GridAndTriadRenderer::triad_primitives(float axis_length) {
  const float l = axis_length;
  const Rgba x{0.9f, 0.2f, 0.2f, 1.0f}, y{0.2f, 0.8f, 0.2f, 1.0f}, z{0.2f, 0.5f, 0.95f, 1.0f};
  return {{PrimitiveKind::lines, 2.5f, {},
           {{0, 0, 0}, {l, 0, 0}, {0, 0, 0}, {0, l, 0}, {0, 0, 0}, {0, 0, l}},
           {x, x, y, y, z, z}}};
}

void GridAndTriadRenderer::draw_grid() {
  if (!visible) return;
  // The cached values start at -1, so a grid of positive size is built at its first draw.
  if (cached_size_ != size || cached_step_ != step) {
    cached_grid_ = grid_primitives();
    cached_size_ = size;
    cached_step_ = step;
  }
  set_line_state();
  draw_primitives(cached_grid_);
}

void GridAndTriadRenderer::draw_triad(float axis_length) {
  set_line_state();
  draw_primitives(triad_primitives(axis_length));
}

}  // namespace corvalen::ui
