// The viewport's grid, body, plane, sketch wireframe and hole preview steps, the view cube's
// placement and the painter overlay: each hands the viewport's fields to its renderer.
#include <QPainter>

#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/plane_renderer.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// The view is built anew for each body step. Its face pointers aim into picks_, so it is valid
// only until a face pick changes or is reset and must not be kept past the call.
BodyView Viewport3D::body_view() const {
  BodyView view;
  view.is_sketch_mode = sketch_.is_sketch_mode;
  view.selection_mode = picks_.selection_mode;
  view.selected_body = picks_.selected_body;
  view.hovered_body = picks_.hovered_body;
  view.selected_face = picks_.selected_face ? &picks_.selected_face->face : nullptr;
  view.hovered_face = picks_.hovered_face ? &picks_.hovered_face->face : nullptr;
  view.selected_edges = picks_.selected_edges;
  view.hovered_edge = picks_.hovered_edge;
  // The hole preview marks its face itself: no selection or face tint under its outline.
  if (preview_.hole_preview_params.is_object() && !preview_.hole_preview_params.empty()) {
    // The hovered body and the edge picks stay in the view; only the selected body and the two
    // faces are taken out.
    view.selected_body.clear();
    view.selected_face = nullptr;
    view.hovered_face = nullptr;
  }
  return view;
}

OverlayState Viewport3D::overlay_state() const {
  OverlayState s;
  s.size = size();
  s.mouse = camera_.last_mouse_pos;
  // A child that is a window, such as an open context menu, is left out: its geometry is in screen
  // coordinates, not in those of this widget.
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow() && child->isVisible()) s.covered.push_back(QRectF(child->geometry()));
  s.is_sketch_mode = sketch_.is_sketch_mode;
  s.selection_mode = picks_.selection_mode;
  s.plane_name =
      sketch_.active_plane_info.is_object() ? get_string(sketch_.active_plane_info, "name", "XY Plane") : "XY Plane";
  s.sketch = sketch_.sketch_manager.get();
  s.snapped_uv = sketch_.snapped_uv;
  s.dimension_placement_active = sketch_.dimension_placement_active;
  s.dimension_first_entity = sketch_.dimension_first_entity;
  s.hovered_edge_body = picks_.hovered_edge ? picks_.hovered_edge->body_name : std::string();
  s.dimension_hovered = sketch_.dimension_hovered;
  // The entity hovered for a dimension wins; the plain sketch hover is used only when there is
  // none.
  s.hovered_entity =
      is_empty(sketch_.dimension_hovered_entity) ? sketch_.hovered_sketch_entity : sketch_.dimension_hovered_entity;
  s.dimension_entry_open = dimension_hud_ && dimension_hud_->isVisible();
  s.hovered_origin_plane = picks_.hovered_origin_plane;
  s.hovered_construction_plane = picks_.hovered_construction_plane;
  s.face_hovered = picks_.hovered_face.has_value();
  // Points into picks_, as s.sketch points to the viewport's own sketch, so the state serves one
  // paint and is not kept.
  s.hovered_face_plane = picks_.hovered_face ? &picks_.hovered_face->face.plane_data : nullptr;
  s.selected_edge_count = static_cast<int>(picks_.selected_edges.size());
  s.edge_hovered = picks_.hovered_edge.has_value();
  s.hovered_edge_selected = picks_.hovered_edge && picks_.selected_edges.count(*picks_.hovered_edge) != 0;
  s.extrude_visible = preview_.extrude_gizmo.visible;
  s.extrude_distance = preview_.extrude_gizmo.distance;
  return s;
}

void Viewport3D::render_grid_and_triad() {
  grid_.draw_grid();
  grid_.draw_triad(25.0f);
}

void Viewport3D::render_bodies() {
  if (document_) body_renderer_.render_bodies(document_->body_meshes, body_view());
}

void Viewport3D::render_hovered_edge() {
  if (document_) body_renderer_.render_hovered_edge(document_->body_meshes, body_view());
}

void Viewport3D::render_construction_planes() {
  // The full name is needed: inside the class the plain name finds the member function of the same
  // name, which takes no arguments.
  if (document_)
    ::corvalen::ui::render_construction_planes(document_->construction_planes, picks_.hovered_construction_plane);
}

void Viewport3D::render_origin_planes_for_picker() {
  ::corvalen::ui::render_origin_planes_for_picker(picks_.selection_mode, picks_.hovered_origin_plane);
}

void Viewport3D::render_document_sketches_3d() {
  if (document_) sketch_wireframes_.render_document_sketches_3d(document_->sketches);
}

void Viewport3D::render_hole_preview() {
  if (document_)
    hole_preview_.render_hole_preview(preview_.hole_preview_params, document_->bodies, document_->sketches);
}

void Viewport3D::sync_view_cube() {
  if (viewcube_) viewcube_->set_camera_angles(camera_.azimuth, camera_.elevation);
}

void Viewport3D::place_view_cube(int w, int h) {
  if (viewcube_) viewcube_->move(view_cube_geometry({w, h}).topLeft());
}

// The order matters. The base call draws the GL frame and caches its matrices, the hover is then
// picked again with them, and the overlay state is read last so that it matches the new hover.
// Body tints already drawn show the old hover until the repaint that hover_at asks for.
void Viewport3D::paintEvent(QPaintEvent* event) {
  QOpenGLWidget::paintEvent(event);
  // A changed hover asks for one more paint. In that one the stored view equals the current one
  // and nothing is picked, so the repaints come to an end.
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
