#pragma once
// The sketch being edited, drawn on its plane over everything else: backdrop and grid, filled and
// outlined shapes, construction lines, hover and dimension-tool highlights, pattern selection and
// preview, points, the rubber band of a pending click and the cursor marker. The layers are built as
// plain (u, v) primitives first, then a short GL emitter draws them on the plane.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sketcher/sketch_manager.h"
#include "core/value.h"

namespace corvalen::ui {

struct CanvasColour {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  bool operator==(const CanvasColour&) const = default;
};

enum class CanvasShape { points, segments, strip, loop, fan, quad };

// Layers in drawing order.
enum class CanvasLayer {
  backdrop, minor_grid, major_grid, axes, fills, outlines, construction, hover, dimension_picks,
  pattern_selection, pattern_preview, pattern_center, points, rubber_band, cursor
};

struct CanvasStipple {
  int factor = 1;
  std::uint16_t pattern = 0xFFFF;
  bool operator==(const CanvasStipple&) const = default;
};

struct CanvasPrimitive {
  CanvasLayer layer = CanvasLayer::outlines;
  CanvasShape shape = CanvasShape::segments;
  float size = 1.0f;  // line width, or point size for points
  CanvasColour colour;
  std::optional<CanvasStipple> stipple;
  std::vector<UV> points;  // segments: pairs of end points
};

// What one frame of the canvas shows. Handles that the sketch no longer holds are not drawn.
struct SketchCanvasState {
  explicit SketchCanvasState(const SketchManager& sketch_manager) : sketch(sketch_manager) {}

  const SketchManager& sketch;
  bool plane_is_surface = false;
  UV snapped_uv;
  SketchEntity dimension_hovered_entity;
  SketchEntity hovered_sketch_entity;
  SketchEntity dimension_first_entity;
  SketchEntity dimension_second_entity;
  std::vector<SketchEntity> pattern_selected_entities;
  Value pattern_preview_params;  // null or an empty map: no preview
};

std::vector<CanvasPrimitive> build_sketch_canvas(const SketchCanvasState& state);

// Draws the canvas on the plane record (origin + u x_dir + v y_dir) with the GL context current and
// the camera matrices set. Lighting, depth test and depth writes are off while it draws, blending on;
// afterwards depth writes, depth test and lighting are on and blending off.
void render_sketch_canvas(const SketchCanvasState& state, const Value& plane_record);

}  // namespace corvalen::ui
