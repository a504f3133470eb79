#pragma once
// The one drawing vocabulary of the viewport's GL steps: plain point, line and fill lists that the
// draw steps build and a short GL emitter replays, so what is drawn can be checked without a display.
// World primitives hold 3D points; the sketch canvas builds the same primitives in plane coordinates
// and places them on its plane before they are drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/sketcher/sketch_entities.h"
#include "ui/viewport/plane_frame.h"

namespace corvalen::ui {

using Vec3f = std::array<float, 3>;

inline Vec3f to_vec3f(const Vec3& p) {
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  bool operator==(const Rgba&) const = default;
};

enum class PrimitiveKind { points, lines, line_strip, line_loop, triangles, triangle_fan, quads };

// glLineStipple's repeat factor and bit pattern.
struct LineStipple {
  int factor = 1;
  std::uint16_t pattern = 0xFFFF;
  bool operator==(const LineStipple&) const = default;
};

template <class Point>
struct BasicPrimitive {
  BasicPrimitive() = default;
  BasicPrimitive(PrimitiveKind kind, float width, Rgba colour, std::vector<Point> points = {},
                 std::vector<Rgba> colours = {}, std::optional<LineStipple> stipple = std::nullopt)
      : kind(kind), width(width), colour(colour), points(std::move(points)), colours(std::move(colours)),
        stipple(stipple) {}

  PrimitiveKind kind = PrimitiveKind::lines;
  float width = 1.0f;  // line width, or point size for points; unused for fills
  Rgba colour;         // used when `colours` is empty
  std::vector<Point> points;
  std::vector<Rgba> colours;          // one per point, or empty for one colour
  std::optional<LineStipple> stipple;  // dashes lines
};

using Primitive3D = BasicPrimitive<Vec3f>;

// The primitive with each plane point (u, v) placed at plane.point_at(u, v).
Primitive3D on_plane(const BasicPrimitive<UV>& primitive, const PlaneFrame& plane);

// Draws each primitive with one array draw call, in list order, setting its line width or point size,
// colour and stipple; the caller sets every other state.
void draw_primitives(const std::vector<Primitive3D>& primitives);

// Outlines over the frame: the fixed-function pipeline with lighting off, blending on (source alpha,
// one minus source alpha) and depth writes off; afterwards depth writes and lighting are on and
// blending off. Needs a current context.
void draw_unlit_blended_lines(const std::vector<Primitive3D>& primitives);

}  // namespace corvalen::ui
