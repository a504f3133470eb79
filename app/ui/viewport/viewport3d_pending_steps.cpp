// Frame steps and sketch-editor operations whose modules are still to come. Each definition moves
// to its own module (body, plane, grid, sketch and hole renderers; sketch picking and tool clicks;
// view cube; dimension entry frame) when that module is written, and this file then goes away.
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// Ground grid, then the axis triad with axis length 25.
void Viewport3D::render_grid_and_triad() {}

void Viewport3D::render_bodies() {}

void Viewport3D::render_construction_planes() {}

void Viewport3D::render_origin_planes_for_picker() {}

void Viewport3D::render_sketch_canvas() {}

void Viewport3D::render_document_sketches_3d() {}

void Viewport3D::render_hole_preview() {}

void Viewport3D::handle_sketch_click(std::optional<double>, std::optional<double>) {}

SketchEntity Viewport3D::pick_sketch_entity_at_screen(double, double, double) const { return {}; }

DimensionPtr Viewport3D::pick_dimension_at_screen(double, double, double) const { return nullptr; }

// The view cube shows azimuth and elevation.
void Viewport3D::sync_view_cube() {}

// The view cube sits at x = w - its width - 12, y = 12.
void Viewport3D::place_view_cube(int, int) {}

void Viewport3D::hide_dimension_entry() {}

void Viewport3D::open_dimension_entry(const DimensionPtr&, const QPoint&) {}

}  // namespace corvalen::ui
