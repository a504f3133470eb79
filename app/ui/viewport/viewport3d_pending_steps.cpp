// Frame steps and sketch-editor operations whose modules are still to come. Each definition moves
// to its own module (body, plane, grid, sketch and hole renderers; sketch picking and tool clicks;
// view cube; dimension entry frame) when that module is written, and this file then goes away.
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

void Viewport3D::render_sketch_canvas() {}

void Viewport3D::render_document_sketches_3d() {}

void Viewport3D::handle_sketch_click(std::optional<double>, std::optional<double>) {}

SketchEntity Viewport3D::pick_sketch_entity_at_screen(double, double, double) const { return {}; }

DimensionPtr Viewport3D::pick_dimension_at_screen(double, double, double) const { return nullptr; }

void Viewport3D::hide_dimension_entry() {}

void Viewport3D::open_dimension_entry(const DimensionPtr&, const QPoint&) {}

}  // namespace corvalen::ui
