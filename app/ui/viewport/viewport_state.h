#pragma once
// The viewport's state in its four groups: the camera, what is hovered and picked, the open
// sketch, and the previews of a solid command. Viewport3D holds them and changes them by its verbs.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPoint>

#include "core/sketcher/sketch_manager.h"
#include "core/tessellation/mesh_data.h"
#include "core/value.h"
#include "ui/selection_modes.h"
#include "ui/viewport/camera.h"
#include "ui/viewport/extrude_gizmo.h"
#include "ui/viewport/picking.h"

namespace corvalen::ui {

// A body face under the mouse or selected: the body's name and a copy of the face's record.
struct BodyFace {
  std::string body_name;
  FaceInfo face;
};

using PlanePickedCallback = std::function<void(const Value&)>;

// The orbit camera, the mouse drag that moves it, and the matrices the last frame drew with.
struct ViewCamera {
  double azimuth = 45.0;
  double elevation = 30.0;
  double distance = 160.0;
  std::array<float, 3> target{0, 0, 0};
  GlViewport cached_viewport{0, 0, 800, 600};
  Mat4 cached_modelview = identity_matrix();
  Mat4 cached_projection = identity_matrix();
  QPoint last_mouse_pos{0, 0};
  bool is_orbiting = false;
  bool is_panning = false;
};

// What the mouse is over and what is picked, in the current selection mode.
struct HoverAndSelection {
  SelectionMode selection_mode = SelectionMode::automatic;
  std::string hovered_body;
  std::string selected_body;
  std::optional<BodyFace> hovered_face;
  std::optional<BodyFace> selected_face;
  std::optional<EdgeRef> hovered_edge;
  std::set<EdgeRef> selected_edges;
  std::string hovered_construction_plane;
  std::string hovered_origin_plane;
  PlanePickedCallback on_plane_picked_callback;  // the plane picker's waiting caller; empty when none
};

// The sketch being edited (or the idle one before the first): its plane, the mouse on it, and
// the picks and previews of its tools.
struct SketchSession {
  bool is_sketch_mode = false;
  std::unique_ptr<SketchManager> sketch_manager;
  Value active_plane_info;
  UV sketch_mouse_uv;
  UV snapped_uv;
  SketchEntity dimension_first_entity;
  SketchEntity dimension_second_entity;
  bool dimension_placement_active = false;
  DimensionPtr dimension_hovered;
  SketchEntity dimension_hovered_entity;
  SketchEntity hovered_sketch_entity;
  std::vector<SketchEntity> pattern_selected_entities;
  Value pattern_preview_params;  // null when none
  bool pattern_picking_center = false;
};

// The previews of the solid command whose form is open.
struct SolidCommandPreview {
  ExtrudeArrowGizmo extrude_gizmo;
  Value hole_preview_params;  // null when none
};

}  // namespace corvalen::ui
