#pragma once
// The sketch being edited, drawn on its plane over everything else: backdrop and grid, filled and
// outlined shapes, construction lines, hover and dimension-tool highlights, pattern selection and
// preview, points, the active tool's preview of a pending click and the cursor marker. The layers are built as
// plain (u, v) primitives first, then a short GL emitter draws them on the plane.
#include <optional>
#include <utility>
#include <vector>

#include "core/sketcher/sketch_manager.h"
#include "core/value.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

// Layers in drawing order.
enum class CanvasLayer {
  backdrop, minor_grid, major_grid, axes, fills, outlines, construction, hover, dimension_picks,
  pattern_selection, pattern_preview, pattern_center, points, rubber_band, cursor
};

// A primitive in plane coordinates and the layer it draws in.
struct CanvasPrimitive : BasicPrimitive<UV> {
  CanvasPrimitive(CanvasLayer layer, PrimitiveKind kind, float width, Rgba colour, std::vector<UV> points,
                  std::optional<LineStipple> stipple = std::nullopt)
      : BasicPrimitive<UV>(kind, width, colour, std::move(points), {}, stipple), layer(layer) {}

  CanvasLayer layer;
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

// Draws the canvas on the plane record as stored (origin + u x_dir + v y_dir) with the GL context current and
// the camera matrices set. Lighting, depth test and depth writes are off while it draws, blending on;
// afterwards depth writes, depth test and lighting are on and blending off.
void render_sketch_canvas(const SketchCanvasState& state, const Value& plane_record);

}  // namespace corvalen::ui
