// Viewport3D's verbs for the sketch session and the solid-command previews.
#include "ui/viewport/sketch_face_outline.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// Drops whatever the sketch session holds by hover or selection. Entering and leaving a sketch
// call it, and so do undo and redo, after which a held entity may no longer be part of the sketch.
void Viewport3D::clear_sketch_handles() {
  picks_.hovered_face.reset();
  picks_.hovered_edge.reset();
  sketch_.dimension_first_entity = {};
  sketch_.dimension_second_entity = {};
  sketch_.dimension_placement_active = false;
  // The flag sits on the dimension itself, so it is lowered while the pointer is still held. After
  // the reset below, this code could no longer reach it and the dimension would stay marked as
  // hovered.
  if (sketch_.dimension_hovered) sketch_.dimension_hovered->is_hovered = false;
  sketch_.dimension_hovered.reset();
  sketch_.dimension_hovered_entity = {};
  sketch_.hovered_sketch_entity = {};
  sketch_.pattern_selected_entities.clear();
  hide_dimension_entry();
}

// Starts a new session: old handles go first, then the plane record is stored, the manager is made
// for it, a face outline is projected in, and the camera is turned to the plane. The order
// matters, since each later step reads what an earlier one stored.
void Viewport3D::enter_sketch_mode(const Value& plane_info) {
  sketch_.is_sketch_mode = true;
  picks_.selection_mode = SelectionMode::sketch;
  // Must run before the manager is replaced below: it releases the entry frame, which
  // open_dimension_entry hands the old manager.
  clear_sketch_handles();
  preview_.extrude_gizmo.set_active(false);
  setCursor(Qt::CrossCursor);

  sketch_.active_plane_info =
      plane_info.is_object() && !plane_info.empty() ? plane_info : default_sketch_plane_record();
  const Value& name = sketch_.active_plane_info.value("name", Value());
  // A record without a name gives a null here and takes the same fallback as a name that is not a
  // string.
  sketch_.sketch_manager = std::make_unique<SketchManager>(name.is_string() ? name.get<std::string>() : "Sketch Plane");

  const PlaneFrame frame = plane_frame_of(sketch_.active_plane_info);
  // With no document, or no outline found for the plane, the sketch simply starts empty.
  if (document_) {
    FaceOutline outline = face_outline_for_sketch(sketch_.active_plane_info, document_->body_meshes);
    if (!outline.polylines.empty()) {
      // The axes are written out from the computed frame, so the projected edges get the same u
      // and v as clicks and drawing, which also go through plane_frame_of.
      const Value frame_record = {{"origin", Value::array({frame.origin[0], frame.origin[1], frame.origin[2]})},
                                  {"normal", Value::array({frame.normal[0], frame.normal[1], frame.normal[2]})},
                                  {"x_dir", Value::array({frame.x_dir[0], frame.x_dir[1], frame.x_dir[2]})},
                                  {"y_dir", Value::array({frame.y_dir[0], frame.y_dir[1], frame.y_dir[2]})}};
      for (const Polyline& polyline : outline.polylines)
        sketch_.sketch_manager->project_3d_edge(polyline, frame_record, outline.source_edge_id);
    }
  }

  // The camera looks at the plane's origin from a fixed distance, whatever the zoom was before.
  for (int i = 0; i < 3; ++i) camera_.target[i] = static_cast<float>(frame.origin[i]);
  camera_.distance = 150.0;
  CameraAngles angles = angles_facing_normal(frame.normal);
  camera_.azimuth = angles.azimuth;
  camera_.elevation = angles.elevation;
  sync_view_cube();
  update();
}

// Only the two angles return to a standard view; camera target and distance stay as the sketch
// left them. The manager and the plane record are kept too, so a non-null manager does not mean
// that a sketch is open; is_sketch_mode tells that.
void Viewport3D::exit_sketch_mode() {
  sketch_.is_sketch_mode = false;
  picks_.selection_mode = SelectionMode::automatic;
  picks_.hovered_construction_plane.clear();
  clear_sketch_handles();
  setCursor(Qt::ArrowCursor);
  camera_.azimuth = 45.0;
  camera_.elevation = 30.0;
  sync_view_cube();
  update();
}

// Narrower than clear_sketch_handles: the hovered face, the hovered dimension, the selected
// pattern shapes and the entry frame are left alone, so changing tools does not disturb them.
void Viewport3D::clear_tool_picks() {
  clear_dimension_pick();
  picks_.hovered_edge.reset();
  sketch_.dimension_hovered_entity = {};
  sketch_.hovered_sketch_entity = {};
  sketch_.pattern_picking_center = false;
}

void Viewport3D::clear_dimension_pick() {
  sketch_.dimension_first_entity = {};
  sketch_.dimension_second_entity = {};
  sketch_.dimension_placement_active = false;
  update();
}

// Needs the manager made by enter_sketch_mode, as do the edit, undo, redo and tool methods below.
void Viewport3D::remove_hovered_dimension() {
  // The manager finds the dimension by this pointer, so it can be cleared only afterwards.
  sketch_.sketch_manager->remove_dimension(sketch_.dimension_hovered);
  sketch_.dimension_hovered = nullptr;
  update();
}

void Viewport3D::end_solid_command() {
  set_selection_mode(SelectionMode::automatic);
  clear_edge_selection();
  // A null record means that there is no hole to preview.
  preview_.hole_preview_params = Value();
  if (preview_.extrude_gizmo.visible) preview_.extrude_gizmo.set_active(false);
  update();
}

// Callers get the manager only for the length of the call. They should not keep the reference,
// because enter_sketch_mode destroys the old manager when it makes a new one.
void Viewport3D::edit_sketch(const std::function<void(SketchManager&)>& change) {
  change(*sketch_.sketch_manager);
  update();
}

bool Viewport3D::undo_sketch_step() {
  const bool undone = sketch_.sketch_manager->undo();
  // Handles are cleared even when there was nothing to undo, so a failed undo still ends a
  // half-placed dimension and closes the entry frame.
  clear_sketch_handles();
  update();
  return undone;
}

bool Viewport3D::redo_sketch_step() {
  const bool redone = sketch_.sketch_manager->redo();
  clear_sketch_handles();
  update();
  return redone;
}

// Without a tool the active one stays, but its pending clicks and picks are dropped all the same.
// This lets a caller restart the current tool.
void Viewport3D::use_sketch_tool(std::optional<SketchTool> tool, Qt::CursorShape cursor) {
  if (tool) sketch_.sketch_manager->active_tool = *tool;
  sketch_.sketch_manager->clear_pending_clicks();
  clear_tool_picks();
  setCursor(cursor);
  update();
}

void Viewport3D::set_pattern_preview(const Value& pattern_params) {
  sketch_.pattern_preview_params = pattern_params;
  update();
}

void Viewport3D::select_pattern_shapes(std::vector<SketchEntity> shapes) {
  sketch_.pattern_selected_entities = std::move(shapes);
  update();
}

void Viewport3D::pick_pattern_center(bool on) {
  sketch_.pattern_picking_center = on;
  // Switching off gives the pointing hand, not the arrow that exit_sketch_mode restores.
  setCursor(on ? Qt::CrossCursor : Qt::PointingHandCursor);
  update();
}

void Viewport3D::drop_sketch_pattern() {
  sketch_.pattern_preview_params = Value();
  sketch_.pattern_selected_entities.clear();
  sketch_.pattern_picking_center = false;
  update();
}

void Viewport3D::_on_dimension_applied() {
  clear_dimension_pick();
  sketch_.dimension_hovered_entity = {};
  update();
}

void Viewport3D::show_extrude_arrow(const ArrowPlacement& at, double distance) {
  // The direction is set first, so the gizmo already has it when it becomes active.
  preview_.extrude_gizmo.direction = at.direction;
  preview_.extrude_gizmo.set_active(true, at.base, distance);
  update();
}

void Viewport3D::hide_extrude_arrow() {
  preview_.extrude_gizmo.set_active(false);
  update();
}

// Changes the length alone; base and direction stay as show_extrude_arrow last set them.
void Viewport3D::set_extrude_arrow_distance(double distance) {
  preview_.extrude_gizmo.distance = distance;
  update();
}

void Viewport3D::set_hole_preview(const Value& hole_params) {
  preview_.hole_preview_params = hole_params;
  update();
}

}  // namespace corvalen::ui
