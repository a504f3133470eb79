#pragma once
// The OpenGL model view: orbit camera, mouse modes, hover and selection state, the active sketch,
// and the frame. Its state is its own (viewport_state.h): others read it and change it by verbs.
// Picking runs over the matrices cached by the last frame (picking.h); input handlers are in
// viewport3d_input.cpp, the sketch session's and previews' verbs in viewport3d_session.cpp.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QList>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>

#include "core/document/document.h"
#include "core/sketcher/sketch_manager.h"
#include "core/value.h"
#include "ui/selection_modes.h"
#include "ui/viewport/body_renderer.h"
#include "ui/viewport/camera.h"
#include "ui/viewport/extrude_gizmo.h"
#include "ui/viewport/grid_triad_renderer.h"
#include "ui/viewport/hole_preview.h"
#include "ui/viewport/overlay_painter.h"
#include "ui/viewport/pick_index.h"
#include "ui/viewport/picking.h"
#include "ui/viewport/sketch_wireframe_renderer.h"
#include "ui/viewport/solid_command_placement.h"
#include "ui/viewport/viewport_state.h"

class QAction;
class QMenu;
class QPainter;

namespace corvalen::ui {

class DimensionHUDOverlay;
class ViewCubeOverlay;

// The plane, construction plane or body face a plane-picker position finds (only one is set).
struct PickedPlaneOrSurface {
  std::string origin_plane;
  std::string construction_plane;
  std::optional<BodyFace> face;
};

// The "XY Plane" record without display name, used when no sketch plane is given.
Value default_sketch_plane_record();

class Viewport3D : public QOpenGLWidget {
  Q_OBJECT

 public:
  using PlanePickedCallback = ui::PlanePickedCallback;

  Viewport3D(Document* document, QWidget* parent = nullptr);
  ~Viewport3D() override;

  // The state, group by group (viewport_state.h), read only: the verbs below change it.
  const ViewCamera& camera() const { return camera_; }
  const HoverAndSelection& picks() const { return picks_; }
  const SketchSession& sketch_session() const { return sketch_; }
  const SolidCommandPreview& solid_preview() const { return preview_; }
  SelectionMode selection_mode() const { return picks_.selection_mode; }
  bool in_sketch() const { return sketch_.is_sketch_mode; }
  // The sketch being edited, or the idle one before the first.
  const SketchManager& sketch() const { return *sketch_.sketch_manager; }
  ViewCubeOverlay* view_cube() const { return viewcube_; }
  DimensionHUDOverlay* dimension_entry() const { return dimension_hud_; }

  // The verbs; each repaints.

  // Shows another document (a new design): registers the repaint callback with it.
  void set_document(Document* new_document);
  // The document change callback: looks the selection up again and repaints.
  void on_document_changed();
  void zoom_to_fit();

  // Selection.
  void set_selection_mode(SelectionMode mode);
  // The mode by its name; a name the design does not give is refused with a warning.
  void set_selection_mode(std::string_view mode_name);
  // The plane picker, handing the next picked plane record to the callback (else to plane_picked).
  void activate_plane_picker(PlanePickedCallback callback = {});
  // Gives the waiting plane-pick callback (empty when none) and returns to automatic selection.
  PlanePickedCallback take_plane_pick_callback();
  void select_body(const std::string& body_name);
  void hover_construction_plane(const std::string& plane_name);
  void clear_edge_selection();
  // Forgets the picked face and body.
  void clear_selection();

  // Solid-command previews.
  void show_extrude_arrow(const ArrowPlacement& at, double distance);
  void hide_extrude_arrow();
  void set_extrude_arrow_distance(double distance);
  // A hole form's parameters, or null for none.
  void set_hole_preview(const Value& hole_params);
  // Ends a solid command's picking: automatic selection, no picked edges, no hole preview, no extrude arrow.
  void end_solid_command();

  // The sketch session.
  void enter_sketch_mode(const Value& plane_info = Value());
  void exit_sketch_mode();
  // Runs the change on the sketch and repaints.
  void edit_sketch(const std::function<void(SketchManager&)>& change);
  // One step back or forward in the sketch's history; false when there was none. Drops the handles
  // the step may have removed.
  bool undo_sketch_step();
  bool redo_sketch_step();
  // Makes the tool active with its cursor, dropping the picks and hovers of the tool before; none (a name no
  // tool carries) keeps the current tool.
  void use_sketch_tool(std::optional<SketchTool> tool, Qt::CursorShape cursor);
  // Forgets a dimension pick in progress.
  void clear_dimension_pick();
  // Removes the dimension under the mouse from the sketch.
  void remove_hovered_dimension();
  // Hides the dimension entry frame and lets go of the sketch it was opened on.
  void hide_dimension_entry();
  // Drops every hover, pick and selection that refers to the sketch being edited, and hides the
  // dimension entry frame: on entering and leaving a sketch and after each undo or redo step.
  void clear_sketch_handles();
  // A sketch pattern form's parameters, or null for none.
  void set_pattern_preview(const Value& pattern_params);
  void select_pattern_shapes(std::vector<SketchEntity> shapes);
  // While on, the next sketch click picks the circular pattern's centre.
  void pick_pattern_center(bool on);
  // Drops the sketch pattern's preview, its picked shapes and a pending centre pick.
  void drop_sketch_pattern();

  // Picking and coordinates (viewport3d_picking.cpp); positions in logical pixels.
  PickFrame pick_frame() const;
  std::optional<Ray> screen_to_ray(double x, double y) const;
  std::optional<FaceHit> pick_face_at_screen_with_depth(double x, double y) const;
  std::optional<BodyFace> pick_face_at_screen(double x, double y) const;
  struct FacePointPick {
    BodyFace face;
    Vec3 point;
  };
  std::optional<FacePointPick> pick_face_and_point_at_screen(double x, double y) const;
  std::optional<EdgeRef> pick_edge_at_screen(double x, double y, double max_dist_px = 24.0) const;
  UV screen_to_plane_coords(double x, double y) const;
  // World point of (u, v) on the given plane record, or on the active plane when none is given.
  Vec3 plane_uv_to_3d(double u, double v, const Value& plane_record = Value()) const;
  std::optional<QPointF> plane_uv_to_screen(double u, double v) const;
  std::optional<PlaneHit> pick_construction_plane_with_depth(double x, double y) const;
  std::string pick_construction_plane_at_screen(double x, double y) const;
  std::optional<PlaneHit> pick_origin_plane_with_depth(double x, double y) const;
  std::string pick_origin_plane_at_screen(double x, double y) const;
  PickedPlaneOrSurface pick_plane_or_surface_at_screen(double x, double y) const;

  // Sketch editor operations (their own modules).
  void handle_sketch_click(std::optional<double> u = std::nullopt, std::optional<double> v = std::nullopt);
  SketchEntity pick_sketch_entity_at_screen(double x, double y, double tol_px = 14.0) const;
  DimensionPtr pick_dimension_at_screen(double x, double y, double tol_px = 16.0) const;
  // Answers modal menus opened by the input handlers; tests install one so no menu runs.
  using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& global_pos)>;
  MenuRunner run_menu;

 public Q_SLOTS:
  void set_camera_orientation(double new_azimuth, double new_elevation);

 Q_SIGNALS:
  void body_selected(const QString& body_name);
  void face_selected(const QString& body_name, const corvalen::FaceInfo& face, const corvalen::ui::Vec3& hit_point);
  void extrude_distance_changed(double distance);
  void coords_changed(double u, double v);
  void dimension_edit_requested(const corvalen::SketchEntity& entity);
  void plane_picked(const corvalen::Value& plane_record);
  void edge_selection_changed(const QString& body_name, const QList<int>& edge_indices);
  void mode_cancelled();
  void tool_cancelled();
  void sketch_error_occurred(const QString& title, const QString& message);
  // Why a sketch click made nothing, for the status line.
  void sketch_note(const QString& message);
  void pattern_selection_changed(int selected_count, int total_count);
  void pattern_center_picked(double u, double v);
  void constraint_requested(const QString& constraint_kind);

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  // The frame, then the 2D overlay over it.
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The pointer left the view, or went onto a frame over it: nothing stays hovered.
  void leaveEvent(QEvent* event) override;
  // Child frames (the view cube, the coach, the entry frame) are watched: see eventFilter.
  void childEvent(QChildEvent* event) override;
  // A child frame shown, hidden, moved or resized repaints the overlay, which keeps clear of it; the
  // pointer entering one clears the hover.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // Frame steps, in paintGL's order; each sets the GL state it needs.
  void render_grid_and_triad();
  void render_bodies();
  void render_construction_planes();
  void render_origin_planes_for_picker();
  void render_sketch_canvas();
  void render_document_sketches_3d();
  void render_hole_preview();
  void render_hovered_edge();
  // What the body step and the overlay read from the viewport's fields.
  BodyView body_view() const;
  OverlayState overlay_state() const;

 private:
  // Passes the camera angles on to the view cube.
  void sync_view_cube();
  // Keeps the view cube 12 px from the top-right corner of a w x h viewport.
  void place_view_cube(int w, int h);
  // Opens the dimension entry frame on an existing dimension next to the position.
  void open_dimension_entry(const DimensionPtr& dimension, const QPoint& pos);
  void update_cursor_for_mode();
  // Forgets every hovered face, edge, plane, sketch entity and dimension and repaints.
  void clear_hover();
  // The dimension entry frame, its commit and its refusals wired to this viewport.
  void create_dimension_entry();
  // Radius about the target that the model reaches, for the clip planes.
  double model_reach() const;
  void register_change_callback();

  // Forgets the picks and hovers of the previous sketch tool (a dimension pick, a centre pick).
  void clear_tool_picks();
  // After the dimension entry frame applied its value: drops the dimension pick and hover.
  void _on_dimension_applied();
  std::optional<Ray> _screen_to_ray(double x, double y) const;
  std::optional<Ray> _screen_to_ray(double device_x, double window_y, const Mat4& modelview, const Mat4& projection,
                                    const GlViewport& viewport) const;
  // Every dimension of the sketch, and the one being placed, painted over the frame; a valid
  // label_area keeps their labels inside it.
  void _paint_sketch_dimensions(QPainter& painter, const QRectF& label_area = QRectF()) const;

  friend class ViewportProbe;  // tests/ui/support: sets state up without the mouse

  Document* document_;
  GridAndTriadRenderer grid_{160.0, 10.0};
  ViewCamera camera_;
  HoverAndSelection picks_;
  SketchSession sketch_;
  SolidCommandPreview preview_;
  ViewCubeOverlay* viewcube_ = nullptr;           // child widget
  DimensionHUDOverlay* dimension_hud_ = nullptr;  // child frame

  BodyRenderer body_renderer_;
  mutable PickIndex pick_index_;  // trees over the meshes, built by the first pick after they change
  HolePreviewRenderer hole_preview_;
  SketchWireframeRenderer sketch_wireframes_;

  // Input steps (viewport3d_input.cpp).
  Value picked_plane_record(const PickedPlaneOrSurface& pick) const;
  bool press_plane_picker(double x, double y);
  void toggle_hovered_edge();
  void update_sketch_mouse(double x, double y);
  void cancel_pending_sketch_picks();
  QAction* exec_menu(QMenu& menu, const QPoint& global_pos);
  void press_sketch_right(const QMouseEvent& event);
  void press_select_face(double x, double y);
  void move_in_sketch(double x, double y);
  void hover_plane_picker(double x, double y);
  // The hover of the current mode (plane, edge or face) under the position; repaints when it changed.
  void hover_at(double x, double y);
  // After a frame whose camera or viewport differs from the one the hover was picked in (an orbit,
  // pan, zoom or named view), picks the hover under the mouse again.
  void hover_again_after_view_change();
  struct PickView {
    Mat4 modelview, projection;
    GlViewport viewport;
    bool operator==(const PickView&) const = default;
  };
  std::optional<PickView> hover_view_;  // the frame of the last hover pick; empty once the mouse left

  // Lets a callback registered with a document outlive this viewport harmlessly.
  std::shared_ptr<Viewport3D*> alive_token_;
};

}  // namespace corvalen::ui
