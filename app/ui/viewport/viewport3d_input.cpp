// Viewport3D's mouse, wheel and key handlers.
#include <algorithm>

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/records.h"
#include "ui/viewport/dimension_context_menu.h"
#include "ui/viewport/sketch_tools/sketch_tool_row.h"
#include "ui/viewport/viewport3d.h"
#include "ui/viewport/viewport_navigation.h"

namespace corvalen::ui {
namespace {

// Whether the hit names the face already held, so the record need not be copied again.
bool same_face(const std::optional<FaceHit>& hit, const std::optional<BodyFace>& held) {
  // Two empty values count as the same face and an empty one never equals a held one, so moving
  // over the background changes nothing.
  if (!hit || !held) return !hit && !held;
  return hit->body_name == held->body_name && hit->face->face_idx == held->face.face_idx;
}

std::optional<BodyFace> body_face_of(const std::optional<FaceHit>& hit) {
  if (!hit) return std::nullopt;
  return BodyFace{hit->body_name, *hit->face};
}

}  // namespace

// An origin plane comes before a construction plane, and that before a face. A construction plane
// name the document does not know falls through to the face, and with nothing left the empty value
// makes press_plane_picker refuse the click.
Value Viewport3D::picked_plane_record(const PickedPlaneOrSurface& pick) const {
  if (!pick.origin_plane.empty()) return origin_plane_record(pick.origin_plane);
  if (!pick.construction_plane.empty() && document_)
    if (const Value* record = document_->construction_planes.find(pick.construction_plane)) return *record;
  if (pick.face) return pick.face->face.plane_data;
  return Value();
}

bool Viewport3D::press_plane_picker(double x, double y) {
  // The hovered item is taken first, so the click picks what is highlighted. The position is
  // searched only when nothing is hovered, as when no mouse move came before the press.
  PickedPlaneOrSurface pick{picks_.hovered_origin_plane, picks_.hovered_construction_plane, picks_.hovered_face};
  if (pick.origin_plane.empty() && pick.construction_plane.empty() && !pick.face)
    pick = pick_plane_or_surface_at_screen(x, y);
  Value record = picked_plane_record(pick);
  // Returning false lets mousePressEvent go on with the click, so outside a sketch a miss ends in
  // press_select_face.
  if (!record.is_object() || record.empty()) return false;
  if (picks_.on_plane_picked_callback) {
    // Taken out of picks_ before it runs, so the callback does not find itself still waiting. The
    // signal is sent only when no callback waits.
    PlanePickedCallback callback = std::move(picks_.on_plane_picked_callback);
    picks_.on_plane_picked_callback = nullptr;
    callback(record);
  } else {
    Q_EMIT plane_picked(record);
  }
  set_selection_mode(SelectionMode::automatic);
  return true;
}

// Needs a hovered edge, which the caller has checked. The signal lists only the edges of the
// toggled edge's body: with edges 3 and 7 of body A and edge 2 of body B picked, toggling 7 off
// sends A with 3 alone. Taking off a body's last edge sends an empty list.
void Viewport3D::toggle_hovered_edge() {
  const EdgeRef edge = *picks_.hovered_edge;
  if (!picks_.selected_edges.erase(edge)) picks_.selected_edges.insert(edge);
  QList<int> indices;
  for (const EdgeRef& selected : picks_.selected_edges)
    if (selected.body_name == edge.body_name) indices.append(selected.edge_idx);
  Q_EMIT edge_selection_changed(QString::fromStdString(edge.body_name), indices);
  update();
}

void Viewport3D::update_sketch_mouse(double x, double y) {
  sketch_.sketch_mouse_uv = screen_to_plane_coords(x, y);
  SnapResult snapped = sketch_.sketch_manager->snap_coordinates(sketch_.sketch_mouse_uv.u, sketch_.sketch_mouse_uv.v);
  sketch_.snapped_uv = {snapped.u, snapped.v};
}

void Viewport3D::cancel_pending_sketch_picks() {
  sketch_.sketch_manager->clear_pending_clicks();
  sketch_.dimension_first_entity = {};
  sketch_.dimension_second_entity = {};
  sketch_.dimension_placement_active = false;
}

QAction* Viewport3D::exec_menu(QMenu& menu, const QPoint& global_pos) {
  return run_menu ? run_menu(menu, global_pos) : menu.exec(global_pos);
}

// The first case that fits decides: a dimension under the mouse opens its menu, otherwise a pick
// in progress is cancelled, and only an idle sketch gets the constraint menu. A right click on a
// dimension therefore does not cancel a pending pick.
void Viewport3D::press_sketch_right(const QMouseEvent& event) {
  const double x = event.position().x(), y = event.position().y();
  UV raw = screen_to_plane_coords(x, y);
  DimensionPtr dimension = sketch_.sketch_manager->find_dimension_at(raw.u, raw.v, 14.0);
  if (dimension) {
    QMenu menu(this);
    DimensionMenuActions actions = build_dimension_context_menu(menu, *sketch_.sketch_manager, *dimension);
    QAction* chosen = exec_menu(menu, event.globalPosition().toPoint());
    // chosen is null when the menu closes without a choice, so it is tested before the comparison.
    // The toggle is checked again because run_menu may answer with an action that a click could
    // not have chosen.
    if (chosen && chosen == actions.toggle && dimension_toggle_enabled(*sketch_.sketch_manager, *dimension)) {
      dimension->is_driven = !dimension->is_driven;
      sketch_.sketch_manager->recalculate_driven_dimensions();
    } else if (chosen && chosen == actions.remove) {
      if (sketch_.dimension_hovered == dimension) sketch_.dimension_hovered.reset();
      sketch_.sketch_manager->remove_dimension(dimension);
    }
  } else if (sketch_.sketch_manager->temp_start_point || sketch_.dimension_first_entity != SketchEntity{} ||
             sketch_.dimension_placement_active) {
    cancel_pending_sketch_picks();
  } else {
    QMenu menu(this);
    const SketchMenuActions actions = build_sketch_context_menu(menu);
    QAction* chosen = exec_menu(menu, event.globalPosition().toPoint());
    if (chosen && chosen == actions.horizontal) Q_EMIT constraint_requested(QStringLiteral("horizontal"));
    if (chosen && chosen == actions.vertical) Q_EMIT constraint_requested(QStringLiteral("vertical"));
  }
  update();
}

// The picks and the document are updated before the signals, so a slot reads the new selection.
// The signals pass data from the local pick, which stays valid even if a slot clears the
// selection. A miss clears the selection without sending a signal.
void Viewport3D::press_select_face(double x, double y) {
  std::optional<FacePointPick> pick = pick_face_and_point_at_screen(x, y);
  if (pick) {
    picks_.selected_body = pick->face.body_name;
    picks_.selected_face = pick->face;
    if (document_) document_->selected_body = picks_.selected_body;
    const QString body = QString::fromStdString(pick->face.body_name);
    Q_EMIT body_selected(body);
    Q_EMIT face_selected(body, pick->face.face, pick->point);
  } else {
    picks_.selected_body.clear();
    picks_.selected_face.reset();
    if (document_) document_->selected_body.reset();
  }
  update();
}

// The cases run from the most specific to the most general: extrude arrow, plane picker, edge
// picker, sketch, then camera and face selection. The first one that handles the press returns,
// and a picker that finds nothing lets it pass on. The position is stored first so that the next
// move measures its step from here.
void Viewport3D::mousePressEvent(QMouseEvent* event) {
  const double x = event->position().x(), y = event->position().y();
  camera_.last_mouse_pos = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;

  if (left && preview_.extrude_gizmo.visible && !sketch_.is_sketch_mode &&
      (preview_.extrude_gizmo.is_hovered ||
       preview_.extrude_gizmo.hit_test(x, y, camera_.cached_modelview, camera_.cached_projection,
                                       camera_.cached_viewport, devicePixelRatioF()))) {
    preview_.extrude_gizmo.start_drag(x, y, camera_.cached_modelview, camera_.cached_projection,
                                      camera_.cached_viewport, devicePixelRatioF());
    update();
    return;
  }
  if (left && picks_.selection_mode == SelectionMode::plane_picker && press_plane_picker(x, y)) return;
  if (left && picks_.selection_mode == SelectionMode::edge_picker && picks_.hovered_edge) {
    toggle_hovered_edge();
    return;
  }
  if (sketch_.is_sketch_mode && left) {
    update_sketch_mouse(x, y);
    handle_sketch_click();
    update();
    return;
  }
  if (sketch_.is_sketch_mode && event->button() == Qt::RightButton) {
    press_sketch_right(*event);
    return;
  }
  const Qt::MouseButtons buttons = event->buttons();
  // buttons() holds every button now down, not just the one pressed, so a left press with the
  // right button held still orbits. Right, or Shift with middle, orbits; middle alone pans; left
  // selects only when neither of the others is down.
  if (((buttons & Qt::MiddleButton) && (event->modifiers() & Qt::ShiftModifier)) || (buttons & Qt::RightButton)) {
    camera_.is_orbiting = true;
  } else if (buttons & Qt::MiddleButton) {
    camera_.is_panning = true;
  } else if (buttons & Qt::LeftButton) {
    press_select_face(x, y);
  }
}

void Viewport3D::mouseDoubleClickEvent(QMouseEvent* event) {
  if (sketch_.is_sketch_mode && event->button() == Qt::LeftButton) {
    UV raw = screen_to_plane_coords(event->position().x(), event->position().y());
    if (DimensionPtr dimension = sketch_.sketch_manager->find_dimension_at(raw.u, raw.v, 14.0)) {
      open_dimension_entry(dimension, event->position().toPoint());
      update();
      return;
    }
  }
  // Qt's default handler treats a double click as another press, so away from a dimension this
  // runs mousePressEvent again.
  QOpenGLWidget::mouseDoubleClickEvent(event);
}

void Viewport3D::mouseReleaseEvent(QMouseEvent*) {
  if (camera_.is_orbiting || camera_.is_panning) update();  // the next frame picks the hover under the mouse again
  // Releasing one button ends the orbit or pan, even if another is still down.
  camera_.is_orbiting = false;
  camera_.is_panning = false;
  if (preview_.extrude_gizmo.is_dragging) {
    preview_.extrude_gizmo.end_drag();
    Q_EMIT extrude_distance_changed(preview_.extrude_gizmo.distance);
    update();
  }
}

void Viewport3D::move_in_sketch(double x, double y) {
  update_sketch_mouse(x, y);
  Q_EMIT coords_changed(sketch_.snapped_uv.u, sketch_.snapped_uv.v);

  DimensionPtr dimension = pick_dimension_at_screen(x, y);
  if (!dimension)
    dimension = sketch_.sketch_manager->find_dimension_at(sketch_.sketch_mouse_uv.u, sketch_.sketch_mouse_uv.v, 14.0);
  if (dimension != sketch_.dimension_hovered) {
    // The hover mark sits on the dimension itself, so the old one must be unmarked before the
    // pointer moves on, or it would stay marked.
    if (sketch_.dimension_hovered) sketch_.dimension_hovered->is_hovered = false;
    sketch_.dimension_hovered = dimension;
    if (sketch_.dimension_hovered) sketch_.dimension_hovered->is_hovered = true;
  }
  const SketchToolRow& tool = sketch_tool_row(sketch_.sketch_manager->active_tool);
  picks_.hovered_edge = tool.picks_body_edges ? pick_edge_at_screen(x, y) : std::nullopt;
  SketchEntity entity = sketch_.dimension_placement_active ? SketchEntity{} : pick_sketch_entity_at_screen(x, y);
  if (entity != sketch_.hovered_sketch_entity) {
    sketch_.dimension_hovered_entity = entity;
    sketch_.hovered_sketch_entity = entity;
  }
  const bool over_something = dimension || picks_.hovered_edge || !std::holds_alternative<std::monostate>(entity);
  if (over_something || sketch_.dimension_placement_active)
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(tool.idle_cursor);
  // Repaints on each move even when no hover changed, because the snapped point follows the mouse.
  update();
}

void Viewport3D::hover_plane_picker(double x, double y) {
  const PlaneOrSurface pick = nearest_plane_or_surface(
      pick_origin_plane_with_depth(x, y), pick_construction_plane_with_depth(x, y), pick_face_at_screen_with_depth(x, y));
  const bool face_changed = !same_face(pick.face, picks_.hovered_face);
  const bool changed = pick.origin_plane != picks_.hovered_origin_plane ||
                       pick.construction_plane != picks_.hovered_construction_plane || face_changed;
  picks_.hovered_origin_plane = pick.origin_plane;
  picks_.hovered_construction_plane = pick.construction_plane;
  if (face_changed) picks_.hovered_face = body_face_of(pick.face);
  const bool any = !pick.origin_plane.empty() || !pick.construction_plane.empty() || pick.face;
  setCursor(any ? Qt::PointingHandCursor : Qt::CrossCursor);
  if (changed) update();
}

void Viewport3D::hover_at(double x, double y) {
  if (picks_.selection_mode == SelectionMode::plane_picker) {
    hover_plane_picker(x, y);
  } else if (picks_.selection_mode == SelectionMode::edge_picker) {
    std::optional<EdgeRef> edge = pick_edge_at_screen(x, y);
    if (edge != picks_.hovered_edge) {
      picks_.hovered_edge = edge;
      update();
    }
  } else if (picks_.selection_mode == SelectionMode::automatic && !camera_.is_orbiting && !camera_.is_panning) {
    const std::optional<FaceHit> hit = pick_face_at_screen_with_depth(x, y);
    std::string body = hit ? hit->body_name : std::string();
    if (body != picks_.hovered_body || !same_face(hit, picks_.hovered_face)) {
      picks_.hovered_body = std::move(body);
      picks_.hovered_face = body_face_of(hit);
      update();
    }
  } else {
    // Reached in automatic mode during an orbit or pan, among other cases. The view is not
    // recorded, so once the button is released the frame differs from the stored one and the hover
    // is picked again.
    return;
  }
  // Recorded even when the hover stayed the same; otherwise hover_again_after_view_change would
  // pick again at each paint.
  hover_view_ = PickView{camera_.cached_modelview, camera_.cached_projection, camera_.cached_viewport};
}

// A wheel step, for example, changes the camera distance: the next frame caches a new modelview,
// which differs from hover_view_, and whatever now lies under the resting mouse is picked. With
// hover_view_ empty there is no mouse position to trust, so nothing is picked.
void Viewport3D::hover_again_after_view_change() {
  if (!hover_view_ || camera_.is_orbiting || camera_.is_panning || sketch_.is_sketch_mode) return;
  if (*hover_view_ == PickView{camera_.cached_modelview, camera_.cached_projection, camera_.cached_viewport}) return;
  hover_at(camera_.last_mouse_pos.x(), camera_.last_mouse_pos.y());
}

void Viewport3D::clear_hover() {
  hover_view_.reset();  // the mouse is elsewhere: a later view change picks nothing under it
  picks_.hovered_body.clear();
  picks_.hovered_face.reset();
  picks_.hovered_edge.reset();
  picks_.hovered_origin_plane.clear();
  picks_.hovered_construction_plane.clear();
  sketch_.hovered_sketch_entity = {};
  sketch_.dimension_hovered_entity = {};
  if (sketch_.dimension_hovered) sketch_.dimension_hovered->is_hovered = false;
  sketch_.dimension_hovered.reset();
  preview_.extrude_gizmo.is_hovered = false;
  update();
}

void Viewport3D::leaveEvent(QEvent* event) {
  clear_hover();
  QOpenGLWidget::leaveEvent(event);
}

void Viewport3D::childEvent(QChildEvent* event) {
  // The child may still be under construction when this event comes, so it is asked only whether
  // it is a widget.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  QOpenGLWidget::childEvent(event);
}

bool Viewport3D::eventFilter(QObject* watched, QEvent* event) {
  // A child moved to another parent can keep the filter, so its parent is checked on each event.
  // Events are only observed here: the result is the base class's, and the child still gets them.
  if (watched->parent() == this && watched->isWidgetType()) {
    switch (event->type()) {
      case QEvent::Enter:  // the pointer went from the view onto a frame over it
        clear_hover();
        break;
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:  // the overlay's boxes keep clear of the frames over the view
        update();
        break;
      default:
        break;
    }
  }
  return QOpenGLWidget::eventFilter(watched, event);
}

void Viewport3D::mouseMoveEvent(QMouseEvent* event) {
  const double x = event->position().x(), y = event->position().y();
  const QPoint pos = event->position().toPoint();
  // Measured before last_mouse_pos is overwritten: a move from (100, 50) to (107, 46) gives dx 7
  // and dy -4, the step that orbit and pan use.
  const int dx = pos.x() - camera_.last_mouse_pos.x(), dy = pos.y() - camera_.last_mouse_pos.y();
  camera_.last_mouse_pos = pos;

  if (preview_.extrude_gizmo.is_dragging) {
    Q_EMIT extrude_distance_changed(preview_.extrude_gizmo.update_drag(x, y));
    update();
    return;
  }
  if (preview_.extrude_gizmo.visible && !sketch_.is_sketch_mode) {
    bool over = preview_.extrude_gizmo.hit_test(x, y, camera_.cached_modelview, camera_.cached_projection,
                                                camera_.cached_viewport, devicePixelRatioF());
    if (over != preview_.extrude_gizmo.is_hovered) {
      preview_.extrude_gizmo.is_hovered = over;
      update();
    }
    // In automatic mode hover_at sets no cursor, so the normal pointer is put back here once the
    // mouse is off the extrude arrow.
    if (over)
      setCursor(Qt::SizeVerCursor);
    else if (picks_.selection_mode == SelectionMode::automatic)
      setCursor(Qt::ArrowCursor);
  }
  if (sketch_.is_sketch_mode) {
    move_in_sketch(x, y);
    return;
  }
  hover_at(x, y);
  if (camera_.is_orbiting) {
    CameraAngles angles = orbit_angles({camera_.azimuth, camera_.elevation}, dx, dy);
    camera_.azimuth = angles.azimuth;
    camera_.elevation = angles.elevation;
    sync_view_cube();
    update();
  } else if (camera_.is_panning) {
    Vec3 moved = panned_target(to_vec3(camera_.target), camera_.distance, camera_.azimuth, camera_.elevation, dx, dy);
    for (int i = 0; i < 3; ++i) camera_.target[i] = static_cast<float>(moved[i]);
    update();
  }
}

void Viewport3D::wheelEvent(QWheelEvent* event) {
  camera_.distance = zoomed_distance(camera_.distance, event->angleDelta().y());
  event->accept();
  update();
}

void Viewport3D::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F) zoom_to_fit();
  // The three tests are independent, so one Escape can leave a picker, cancel the sketch tool's
  // picks and switch off the extrude arrow together.
  if (event->key() == Qt::Key_Escape) {
    if (picks_.selection_mode == SelectionMode::plane_picker || picks_.selection_mode == SelectionMode::edge_picker) {
      // The mode changes before the signal, so a slot sees automatic selection. The change also
      // drops a waiting plane callback, which is then not called for the cancelled pick.
      set_selection_mode(SelectionMode::automatic);
      Q_EMIT mode_cancelled();
    }
    if (sketch_.is_sketch_mode) {
      hide_dimension_entry();
      cancel_pending_sketch_picks();
      picks_.hovered_edge.reset();
      sketch_.dimension_hovered_entity = {};
      sketch_.hovered_sketch_entity = {};
      setCursor(Qt::ArrowCursor);
      Q_EMIT tool_cancelled();
      update();
    }
    if (preview_.extrude_gizmo.visible) {
      preview_.extrude_gizmo.set_active(false);
      update();
    }
  }
  // Left unaccepted, so the window's own key handling sees every key too.
  QOpenGLWidget::keyPressEvent(event);
}

}  // namespace corvalen::ui
