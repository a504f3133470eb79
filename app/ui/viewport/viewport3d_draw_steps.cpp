// The viewport's grid, body, plane, sketch wireframe and hole preview steps, the view cube's
// placement and the painter overlay: each hands the viewport's fields to its renderer.
#include <QPainter>

#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/plane_renderer.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

BodyView Viewport3D::body_view() const {
  BodyView view;
  view.is_sketch_mode = is_sketch_mode;
  view.selection_mode = selection_mode;
  view.selected_body = selected_body;
  view.hovered_body = hovered_body;
  view.selected_face = selected_face ? &selected_face->face : nullptr;
  view.hovered_face = hovered_face ? &hovered_face->face : nullptr;
  view.selected_edges = selected_edges;
  view.hovered_edge = hovered_edge;
  // The hole preview marks its face itself: no selection or face tint under its outline.
  if (hole_preview_params.is_object() && !hole_preview_params.empty()) {
    view.selected_body.clear();
    view.selected_face = nullptr;
    view.hovered_face = nullptr;
  }
  return view;
}

OverlayState Viewport3D::overlay_state() const {
  OverlayState s;
  s.size = size();
  s.mouse = last_mouse_pos;
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow() && child->isVisible()) s.covered.push_back(QRectF(child->geometry()));
  s.is_sketch_mode = is_sketch_mode;
  s.selection_mode = selection_mode;
  s.plane_name = active_plane_info.is_object() ? get_string(active_plane_info, "name", "XY Plane") : "XY Plane";
  s.sketch = sketch_manager.get();
  s.snapped_uv = snapped_uv;
  s.dimension_placement_active = dimension_placement_active;
  s.dimension_first_entity = dimension_first_entity;
  s.hovered_edge_body = hovered_edge ? hovered_edge->body_name : std::string();
  s.dimension_hovered = dimension_hovered;
  s.hovered_entity = is_empty(dimension_hovered_entity) ? hovered_sketch_entity : dimension_hovered_entity;
  s.dimension_entry_open = dimension_hud && dimension_hud->isVisible();
  s.hovered_origin_plane = hovered_origin_plane;
  s.hovered_construction_plane = hovered_construction_plane;
  s.face_hovered = hovered_face.has_value();
  s.hovered_face_plane = hovered_face ? &hovered_face->face.plane_data : nullptr;
  s.selected_edge_count = static_cast<int>(selected_edges.size());
  s.edge_hovered = hovered_edge.has_value();
  s.hovered_edge_selected = hovered_edge && selected_edges.count(*hovered_edge) != 0;
  s.extrude_visible = extrude_gizmo.visible;
  s.extrude_distance = extrude_gizmo.distance;
  return s;
}

void Viewport3D::render_grid_and_triad() {
  grid.draw_grid();
  grid.draw_triad(25.0f);
}

void Viewport3D::render_bodies() {
  if (document) body_renderer_.render_bodies(document->body_meshes, body_view());
}

void Viewport3D::render_hovered_edge() {
  if (document) body_renderer_.render_hovered_edge(document->body_meshes, body_view());
}

void Viewport3D::render_construction_planes() {
  if (document) ::corvalen::ui::render_construction_planes(document->construction_planes, hovered_construction_plane);
}

void Viewport3D::render_origin_planes_for_picker() {
  ::corvalen::ui::render_origin_planes_for_picker(selection_mode, hovered_origin_plane);
}

void Viewport3D::render_document_sketches_3d() {
  if (document) sketch_wireframes_.render_document_sketches_3d(document->sketches);
}

void Viewport3D::render_hole_preview() {
  if (document) hole_preview_.render_hole_preview(hole_preview_params, document->bodies, document->sketches);
}

void Viewport3D::sync_view_cube() {
  if (viewcube) viewcube->set_camera_angles(azimuth, elevation);
}

void Viewport3D::place_view_cube(int w, int h) {
  if (viewcube) viewcube->move(view_cube_geometry({w, h}).topLeft());
}

void Viewport3D::paintEvent(QPaintEvent* event) {
  QOpenGLWidget::paintEvent(event);
  hover_again_after_view_change();
  const std::vector<OverlayItem> items = overlay_items(overlay_state());
  if (items.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paint_overlay(painter, items, [this](QPainter& layer, const SketchDimensionsLayer& dimensions) {
    _paint_sketch_dimensions(layer, dimensions.label_area);
  });
}

}  // namespace corvalen::ui
