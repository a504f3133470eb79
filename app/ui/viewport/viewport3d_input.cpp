// Viewport3D's mouse, wheel and key handlers.
#include <algorithm>

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/records.h"
#include "ui/selection_modes.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/dimension_context_menu.h"
#include "ui/viewport/viewport3d.h"
#include "ui/viewport/viewport_navigation.h"

namespace corvalen::ui {
namespace {

// Whether the hit names the face already held, so the record need not be copied again.
bool same_face(const std::optional<FaceHit>& hit, const std::optional<BodyFace>& held) {
  if (!hit || !held) return !hit && !held;
  return hit->body_name == held->body_name && hit->face->face_idx == held->face.face_idx;
}

std::optional<BodyFace> body_face_of(const std::optional<FaceHit>& hit) {
  if (!hit) return std::nullopt;
  return BodyFace{hit->body_name, *hit->face};
}

}  // namespace

Value Viewport3D::picked_plane_record(const PickedPlaneOrSurface& pick) const {
  if (!pick.origin_plane.empty()) return origin_plane_record(pick.origin_plane);
  if (!pick.construction_plane.empty() && document)
    if (const Value* record = document->construction_planes.find(pick.construction_plane)) return *record;
  if (pick.face) return pick.face->face.plane_data;
  return Value();
}

bool Viewport3D::press_plane_picker(double x, double y) {
  PickedPlaneOrSurface pick{hovered_origin_plane, hovered_construction_plane, hovered_face};
  if (pick.origin_plane.empty() && pick.construction_plane.empty() && !pick.face)
    pick = pick_plane_or_surface_at_screen(x, y);
  Value record = picked_plane_record(pick);
  if (!record.is_object() || record.empty()) return false;
  if (on_plane_picked_callback) {
    PlanePickedCallback callback = std::move(on_plane_picked_callback);
    on_plane_picked_callback = nullptr;
    callback(record);
  } else {
    Q_EMIT plane_picked(record);
  }
  set_selection_mode(selection_modes::AUTO);
  return true;
}

void Viewport3D::toggle_hovered_edge() {
  const EdgeRef edge = *hovered_edge;
  if (!selected_edges.erase(edge)) selected_edges.insert(edge);
  QList<int> indices;
  for (const EdgeRef& selected : selected_edges)
    if (selected.body_name == edge.body_name) indices.append(selected.edge_idx);
  Q_EMIT edge_selection_changed(QString::fromStdString(edge.body_name), indices);
  update();
}

void Viewport3D::update_sketch_mouse(double x, double y) {
  sketch_mouse_uv = screen_to_plane_coords(x, y);
  SnapResult snapped = sketch_manager->snap_coordinates(sketch_mouse_uv.u, sketch_mouse_uv.v);
  snapped_uv = {snapped.u, snapped.v};
}

void Viewport3D::cancel_pending_sketch_picks() {
  sketch_manager->temp_start_point.reset();
  dimension_first_entity = {};
  dimension_second_entity = {};
  dimension_placement_active = false;
}

QAction* Viewport3D::exec_menu(QMenu& menu, const QPoint& global_pos) {
  return run_menu ? run_menu(menu, global_pos) : menu.exec(global_pos);
}

void Viewport3D::press_sketch_right(const QMouseEvent& event) {
  const double x = event.position().x(), y = event.position().y();
  UV raw = screen_to_plane_coords(x, y);
  DimensionPtr dimension = sketch_manager->find_dimension_at(raw.u, raw.v, 14.0);
  if (dimension) {
    QMenu menu(this);
    DimensionMenuActions actions = build_dimension_context_menu(menu, *sketch_manager, *dimension);
    QAction* chosen = exec_menu(menu, event.globalPosition().toPoint());
    if (chosen && chosen == actions.toggle && dimension_toggle_enabled(*sketch_manager, *dimension)) {
      dimension->is_driven = !dimension->is_driven;
      sketch_manager->recalculate_driven_dimensions();
    } else if (chosen && chosen == actions.remove) {
      if (dimension_hovered == dimension) dimension_hovered.reset();
      sketch_manager->remove_dimension(dimension);
    }
  } else if (sketch_manager->temp_start_point || dimension_first_entity != SketchEntity{} ||
             dimension_placement_active) {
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

void Viewport3D::press_select_face(double x, double y) {
  std::optional<FacePointPick> pick = pick_face_and_point_at_screen(x, y);
  if (pick) {
    selected_body = pick->face.body_name;
    selected_face = pick->face;
    if (document) document->selected_body = selected_body;
    const QString body = QString::fromStdString(pick->face.body_name);
    Q_EMIT body_selected(body);
    Q_EMIT face_selected(body, pick->face.face, pick->point);
  } else {
    selected_body.clear();
    selected_face.reset();
    if (document) document->selected_body.reset();
  }
  update();
}

void Viewport3D::mousePressEvent(QMouseEvent* event) {
  const double x = event->position().x(), y = event->position().y();
  last_mouse_pos = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;

  if (left && extrude_gizmo.visible && !is_sketch_mode &&
      (extrude_gizmo.is_hovered ||
       extrude_gizmo.hit_test(x, y, cached_modelview, cached_projection, cached_viewport, devicePixelRatioF()))) {
    extrude_gizmo.start_drag(x, y, cached_modelview, cached_projection, cached_viewport, devicePixelRatioF());
    update();
    return;
  }
  if (left && selection_mode == selection_modes::PLANE_PICKER && press_plane_picker(x, y)) return;
  if (left && selection_mode == selection_modes::EDGE_PICKER && hovered_edge) {
    toggle_hovered_edge();
    return;
  }
  if (is_sketch_mode && left) {
    update_sketch_mouse(x, y);
    handle_sketch_click();
    update();
    return;
  }
  if (is_sketch_mode && event->button() == Qt::RightButton) {
    press_sketch_right(*event);
    return;
  }
  const Qt::MouseButtons buttons = event->buttons();
  if (((buttons & Qt::MiddleButton) && (event->modifiers() & Qt::ShiftModifier)) || (buttons & Qt::RightButton)) {
    is_orbiting = true;
  } else if (buttons & Qt::MiddleButton) {
    is_panning = true;
  } else if (buttons & Qt::LeftButton) {
    press_select_face(x, y);
  }
}

void Viewport3D::mouseDoubleClickEvent(QMouseEvent* event) {
  if (is_sketch_mode && event->button() == Qt::LeftButton) {
    UV raw = screen_to_plane_coords(event->position().x(), event->position().y());
    if (DimensionPtr dimension = sketch_manager->find_dimension_at(raw.u, raw.v, 14.0)) {
      open_dimension_entry(dimension, event->position().toPoint());
      update();
      return;
    }
  }
  QOpenGLWidget::mouseDoubleClickEvent(event);
}

void Viewport3D::mouseReleaseEvent(QMouseEvent*) {
  if (is_orbiting || is_panning) update();  // the next frame picks the hover under the mouse again
  is_orbiting = false;
  is_panning = false;
  if (extrude_gizmo.is_dragging) {
    extrude_gizmo.end_drag();
    Q_EMIT extrude_distance_changed(extrude_gizmo.distance);
    update();
  }
}

void Viewport3D::move_in_sketch(double x, double y) {
  update_sketch_mouse(x, y);
  Q_EMIT coords_changed(snapped_uv.u, snapped_uv.v);

  DimensionPtr dimension = pick_dimension_at_screen(x, y);
  if (!dimension) dimension = sketch_manager->find_dimension_at(sketch_mouse_uv.u, sketch_mouse_uv.v, 14.0);
  if (dimension != dimension_hovered) {
    if (dimension_hovered) dimension_hovered->is_hovered = false;
    dimension_hovered = dimension;
    if (dimension_hovered) dimension_hovered->is_hovered = true;
  }
  const std::optional<SketchTool> tool = sketch_manager->active_tool;
  const bool picks_edges = tool == SketchTool::dimension || tool == SketchTool::project;
  hovered_edge = picks_edges ? pick_edge_at_screen(x, y) : std::nullopt;
  SketchEntity entity = dimension_placement_active ? SketchEntity{} : pick_sketch_entity_at_screen(x, y);
  if (entity != hovered_sketch_entity) {
    dimension_hovered_entity = entity;
    hovered_sketch_entity = entity;
  }
  const bool over_something = dimension || hovered_edge || !std::holds_alternative<std::monostate>(entity);
  if (over_something || dimension_placement_active)
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(tool == SketchTool::select ? Qt::ArrowCursor : Qt::CrossCursor);
  update();
}

void Viewport3D::hover_plane_picker(double x, double y) {
  const PlaneOrSurface pick = nearest_plane_or_surface(
      pick_origin_plane_with_depth(x, y), pick_construction_plane_with_depth(x, y), pick_face_at_screen_with_depth(x, y));
  const bool face_changed = !same_face(pick.face, hovered_face);
  const bool changed = pick.origin_plane != hovered_origin_plane ||
                       pick.construction_plane != hovered_construction_plane || face_changed;
  hovered_origin_plane = pick.origin_plane;
  hovered_construction_plane = pick.construction_plane;
  if (face_changed) hovered_face = body_face_of(pick.face);
  const bool any = !pick.origin_plane.empty() || !pick.construction_plane.empty() || pick.face;
  setCursor(any ? Qt::PointingHandCursor : Qt::CrossCursor);
  if (changed) update();
}

void Viewport3D::hover_at(double x, double y) {
  if (selection_mode == selection_modes::PLANE_PICKER) {
    hover_plane_picker(x, y);
  } else if (selection_mode == selection_modes::EDGE_PICKER) {
    std::optional<EdgeRef> edge = pick_edge_at_screen(x, y);
    if (edge != hovered_edge) {
      hovered_edge = edge;
      update();
    }
  } else if (selection_mode == selection_modes::AUTO && !is_orbiting && !is_panning) {
    const std::optional<FaceHit> hit = pick_face_at_screen_with_depth(x, y);
    std::string body = hit ? hit->body_name : std::string();
    if (body != hovered_body || !same_face(hit, hovered_face)) {
      hovered_body = std::move(body);
      hovered_face = body_face_of(hit);
      update();
    }
  } else {
    return;
  }
  hover_view_ = PickView{cached_modelview, cached_projection, cached_viewport};
}

void Viewport3D::hover_again_after_view_change() {
  if (!hover_view_ || is_orbiting || is_panning || is_sketch_mode) return;
  if (*hover_view_ == PickView{cached_modelview, cached_projection, cached_viewport}) return;
  hover_at(last_mouse_pos.x(), last_mouse_pos.y());
}

void Viewport3D::clear_hover() {
  hover_view_.reset();  // the mouse is elsewhere: a later view change picks nothing under it
  hovered_body.clear();
  hovered_face.reset();
  hovered_edge.reset();
  hovered_origin_plane.clear();
  hovered_construction_plane.clear();
  hovered_sketch_entity = {};
  dimension_hovered_entity = {};
  if (dimension_hovered) dimension_hovered->is_hovered = false;
  dimension_hovered.reset();
  extrude_gizmo.is_hovered = false;
  update();
}

void Viewport3D::leaveEvent(QEvent* event) {
  clear_hover();
  QOpenGLWidget::leaveEvent(event);
}

void Viewport3D::childEvent(QChildEvent* event) {
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  QOpenGLWidget::childEvent(event);
}

bool Viewport3D::eventFilter(QObject* watched, QEvent* event) {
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
  const int dx = pos.x() - last_mouse_pos.x(), dy = pos.y() - last_mouse_pos.y();
  last_mouse_pos = pos;

  if (extrude_gizmo.is_dragging) {
    Q_EMIT extrude_distance_changed(extrude_gizmo.update_drag(x, y));
    update();
    return;
  }
  if (extrude_gizmo.visible && !is_sketch_mode) {
    bool over = extrude_gizmo.hit_test(x, y, cached_modelview, cached_projection, cached_viewport, devicePixelRatioF());
    if (over != extrude_gizmo.is_hovered) {
      extrude_gizmo.is_hovered = over;
      update();
    }
    if (over)
      setCursor(Qt::SizeVerCursor);
    else if (selection_mode == selection_modes::AUTO)
      setCursor(Qt::ArrowCursor);
  }
  if (is_sketch_mode) {
    move_in_sketch(x, y);
    return;
  }
  hover_at(x, y);
  if (is_orbiting) {
    CameraAngles angles = orbit_angles({azimuth, elevation}, dx, dy);
    azimuth = angles.azimuth;
    elevation = angles.elevation;
    sync_view_cube();
    update();
  } else if (is_panning) {
    Vec3 moved = panned_target(to_vec3(target), distance, azimuth, elevation, dx, dy);
    for (int i = 0; i < 3; ++i) target[i] = static_cast<float>(moved[i]);
    update();
  }
}

void Viewport3D::wheelEvent(QWheelEvent* event) {
  distance = zoomed_distance(distance, event->angleDelta().y());
  event->accept();
  update();
}

void Viewport3D::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F) zoom_to_fit();
  if (event->key() == Qt::Key_Escape) {
    if (selection_mode == selection_modes::PLANE_PICKER || selection_mode == selection_modes::EDGE_PICKER) {
      set_selection_mode(selection_modes::AUTO);
      Q_EMIT mode_cancelled();
    }
    if (is_sketch_mode) {
      hide_dimension_entry();
      cancel_pending_sketch_picks();
      hovered_edge.reset();
      dimension_hovered_entity = {};
      hovered_sketch_entity = {};
      setCursor(Qt::ArrowCursor);
      Q_EMIT tool_cancelled();
      update();
    }
    if (extrude_gizmo.visible) {
      extrude_gizmo.set_active(false);
      update();
    }
  }
  // Left unaccepted, so the window's own key handling sees every key too.
  QOpenGLWidget::keyPressEvent(event);
}

}  // namespace corvalen::ui
