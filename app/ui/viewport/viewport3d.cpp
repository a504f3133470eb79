/*
 * Sets up the 3D model view, keeps its picks in step with the document and draws each frame. A
 * document change calls on_document_changed, which checks the held picks against the current
 * meshes, invalidates renderers and asks for a repaint. Selection and camera methods write picks_
 * or camera_ and call update(); the drawing happens in paintGL. That builds the matrices from
 * camera_, stores them with the GL viewport for picking between frames, then runs the render
 * steps. GL calls need a current context: Qt provides it for the three GL handlers, and the
 * destructor asks for it itself.
 */
#include "ui/viewport/viewport3d.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "core/records.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/model_bounds.h"
#include "ui/viewport/render_quality.h"
#include "ui/viewport/view_cube.h"

namespace corvalen::ui {

Value default_sketch_plane_record() { return origin_plane_record("XY Plane", false); }

// The token must exist before register_change_callback, which hands out a weak reference to it,
// and the view cube before sync_view_cube passes it the starting angles. The surface format is set
// here because it must be known before Qt creates the widget's context.
Viewport3D::Viewport3D(Document* doc, QWidget* parent)
    : QOpenGLWidget(parent),
      document_(doc),
      alive_token_(std::make_shared<Viewport3D*>(this)) {
  sketch_.sketch_manager = std::make_unique<SketchManager>("XY Plane");
  sketch_.active_plane_info = default_sketch_plane_record();
  setFormat(viewport_surface_format());
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  viewcube_ = new ViewCubeOverlay(this);
  connect(viewcube_, &ViewCubeOverlay::view_requested, this,
          [this](float cube_azimuth, float cube_elevation) { set_camera_orientation(cube_azimuth, cube_elevation); });
  sync_view_cube();
  create_dimension_entry();
  register_change_callback();
}

// GL buffers can be freed only while their context is current. A widget whose GL was never
// initialised is not valid and has no buffers to free.
Viewport3D::~Viewport3D() {
  if (!isValid()) return;
  makeCurrent();
  body_renderer_.release();
  doneCurrent();
}

// The callback holds a weak_ptr and not this: once the viewport is destroyed, lock() gives null
// and a change in a longer-lived document does nothing. A null document registers nothing.
void Viewport3D::register_change_callback() {
  if (!document_) return;
  std::weak_ptr<Viewport3D*> token = alive_token_;
  document_->add_change_callback([token] {
    if (std::shared_ptr<Viewport3D*> alive = token.lock()) (*alive)->on_document_changed();
  });
}

void Viewport3D::set_document(Document* new_document) {
  document_ = new_document;
  register_change_callback();
  on_document_changed();
}

namespace {

// The face's current record, or empty when its body or face index is gone.
std::optional<BodyFace> refreshed(const std::optional<BodyFace>& face, const Document* document) {
  if (!face || !document) return std::nullopt;
  const MeshData* mesh = document->body_meshes.find(face->body_name);
  const FaceInfo* info = mesh ? find_face_info(*mesh, face->face.face_idx) : nullptr;
  if (!info) return std::nullopt;
  return BodyFace{face->body_name, *info};
}

bool edge_exists(const EdgeRef& edge, const Document* document) {
  const MeshData* mesh = document ? document->body_meshes.find(edge.body_name) : nullptr;
  return mesh && find_edge_info(*mesh, edge.edge_idx);
}

bool body_exists(const std::string& body, const Document* document) {
  return document && document->body_meshes.contains(body);
}

}  // namespace

void Viewport3D::on_document_changed() {
  picks_.selected_face = refreshed(picks_.selected_face, document_);
  picks_.hovered_face = refreshed(picks_.hovered_face, document_);
  if (!body_exists(picks_.selected_body, document_)) picks_.selected_body.clear();
  if (!body_exists(picks_.hovered_body, document_)) picks_.hovered_body.clear();
  std::erase_if(picks_.selected_edges, [this](const EdgeRef& edge) { return !edge_exists(edge, document_); });
  if (picks_.hovered_edge && !edge_exists(*picks_.hovered_edge, document_)) picks_.hovered_edge.reset();
  // The renderer and the pick index keep what they made for each body whose mesh keeps its revision.
  body_renderer_.invalidate();
  hole_preview_.invalidate();
  sketch_wireframes_.invalidate();
  update();
}

void Viewport3D::activate_plane_picker(PlanePickedCallback callback) {
  set_selection_mode(SelectionMode::plane_picker);
  // Set after the mode, because set_selection_mode clears the callback; the other way round the
  // pick would go to the plane_picked signal.
  picks_.on_plane_picked_callback = std::move(callback);
}

// The hovers of the mode before are dropped, while picked edges, the selected face and the
// selected body stay. A waiting plane callback is dropped too, so callers that need it must take
// it out first.
void Viewport3D::set_selection_mode(SelectionMode mode) {
  picks_.selection_mode = mode;
  picks_.hovered_face.reset();
  picks_.hovered_edge.reset();
  picks_.hovered_origin_plane.clear();
  picks_.hovered_construction_plane.clear();
  picks_.on_plane_picked_callback = nullptr;
  update_cursor_for_mode();
  update();
}

void Viewport3D::set_selection_mode(std::string_view mode_name) {
  if (const std::optional<SelectionMode> mode = selection_mode_named(mode_name))
    set_selection_mode(*mode);
  else
    qWarning("Unknown selection mode '%.*s'", static_cast<int>(mode_name.size()), mode_name.data());
}

void Viewport3D::update_cursor_for_mode() {
  if (picks_.selection_mode == SelectionMode::edge_picker || picks_.selection_mode == SelectionMode::plane_picker)
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(sketch_.is_sketch_mode ? Qt::CrossCursor : Qt::ArrowCursor);
}

void Viewport3D::clear_edge_selection() {
  picks_.selected_edges.clear();
  picks_.hovered_edge.reset();
  update();
}

void Viewport3D::select_body(const std::string& body_name) {
  picks_.selected_body = body_name;
  update();
}

void Viewport3D::hover_construction_plane(const std::string& plane_name) {
  picks_.hovered_construction_plane = plane_name;
  update();
}

void Viewport3D::set_camera_orientation(double new_azimuth, double new_elevation) {
  camera_.azimuth = new_azimuth;
  camera_.elevation = new_elevation;
  sync_view_cube();
  update();
}

void Viewport3D::zoom_to_fit() {
  CameraFit fit = fit_box(document_ ? fit_bounds(*document_) : std::nullopt);
  for (int i = 0; i < 3; ++i) camera_.target[i] = static_cast<float>(fit.target[i]);
  camera_.distance = fit.distance;
  update();
}

void Viewport3D::clear_selection() {
  picks_.selected_face.reset();
  picks_.selected_body.clear();
  update();
}

// The callback is moved out first because set_selection_mode clears it. The caller runs it with
// the viewport already back in automatic mode, so it may start another pick.
Viewport3D::PlanePickedCallback Viewport3D::take_plane_pick_callback() {
  PlanePickedCallback callback = std::move(picks_.on_plane_picked_callback);
  picks_.on_plane_picked_callback = nullptr;
  set_selection_mode(SelectionMode::automatic);
  return callback;
}

// Adds the distance from the target to the box centre and half the box diagonal, which gives a
// sphere about the target that holds the box. For a box from (0, 0, 0) to (6, 8, 0) and a target
// at the origin, the centre (3, 4, 0) is 5 away and the half diagonal is 5, so the reach is 10.
double Viewport3D::model_reach() const {
  std::optional<Box3> box = document_ ? mesh_bounds(document_->body_meshes) : std::nullopt;
  if (!box) return 0.0;
  Vec3 lo{(*box)[0], (*box)[1], (*box)[2]}, hi{(*box)[3], (*box)[4], (*box)[5]};
  return length(0.5 * (lo + hi) - to_vec3(camera_.target)) + 0.5 * length(hi - lo);
}

void Viewport3D::initializeGL() {
  body_renderer_.forget_context();  // buffers of an earlier context went with it
  set_up_viewport_gl();
}

void Viewport3D::resizeGL(int w, int h) {
  // w and h are logical pixels; the GL viewport is in device pixels.
  const double dpr = devicePixelRatioF();
  glViewport(0, 0, static_cast<GLsizei>(std::lround(w * dpr)), static_cast<GLsizei>(std::lround(h * dpr)));
  place_view_cube(w, h);
}

void Viewport3D::paintGL() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Both sides are held to at least 1, so a view of height 0 causes no division by zero.
  const double aspect = static_cast<double>(std::max(1, width())) / std::max(1, height());
  const ClipPlanes clip = clip_planes(camera_.distance, model_reach());
  const Mat4 projection = perspective_matrix(kFieldOfViewDeg, aspect, clip.z_near, clip.z_far);
  const Mat4 modelview =
      camera_modelview(to_vec3(camera_.target), camera_.distance, camera_.azimuth, camera_.elevation);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview.data());

  // Read back from GL, so the cached viewport is in device pixels and belongs to the same frame as
  // the two matrices. The hover picks and the extrude arrow's hit test rely on all three agreeing.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  camera_.cached_viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
  camera_.cached_modelview = modelview;
  camera_.cached_projection = projection;

  render_grid_and_triad();
  render_bodies();
  render_construction_planes();
  render_origin_planes_for_picker();
  if (sketch_.is_sketch_mode) {
    render_sketch_canvas();
  } else {
    render_document_sketches_3d();
    render_hole_preview();
    preview_.extrude_gizmo.draw();
  }
  render_hovered_edge();
  // Qt flushes only when it composes the window; flushing here lets the renderer draw the frame
  // while the view cube and the rest of the window paint.
  glFlush();
}

}  // namespace corvalen::ui
