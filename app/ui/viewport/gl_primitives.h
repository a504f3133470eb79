#pragma once
// Plain 3D line and quad lists that draw steps build and a short GL emitter replays, so what is drawn
// can be checked without a display.
#include <array>
#include <vector>

namespace corvalen::ui {

using Vec3f = std::array<float, 3>;

struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  bool operator==(const Rgba&) const = default;
};

enum class PrimitiveKind { lines, line_strip, line_loop, quads };

struct Primitive3D {
  PrimitiveKind kind = PrimitiveKind::lines;
  float width = 1.0f;   // line width; unused for quads
  Rgba colour;          // used when `colours` is empty
  std::vector<Vec3f> points;
  std::vector<Rgba> colours;  // one per point, or empty for one colour

  bool operator==(const Primitive3D&) const = default;
};

// Draws each primitive with one array draw call, in list order; the caller sets every other state.
void draw_primitives(const std::vector<Primitive3D>& primitives);

// Outlines over the frame: the fixed-function pipeline with lighting off, blending on (source alpha,
// one minus source alpha) and depth writes off; afterwards depth writes and lighting are on and
// blending off. Needs a current context.
void draw_unlit_blended_lines(const std::vector<Primitive3D>& primitives);

}  // namespace corvalen::ui
