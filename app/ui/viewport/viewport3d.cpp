#include "ui/viewport/viewport3d.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "core/records.h"
#include "ui/selection_modes.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/model_bounds.h"
#include "ui/viewport/render_quality.h"
#include "ui/viewport/sketch_face_outline.h"
#include "ui/viewport/view_cube.h"

namespace corvalen::ui {

Value default_sketch_plane_record() { return origin_plane_record("XY Plane", false); }

Viewport3D::Viewport3D(Document* doc, QWidget* parent)
    : QOpenGLWidget(parent),
      document(doc),
      sketch_manager(std::make_unique<SketchManager>("XY Plane")),
      active_plane_info(default_sketch_plane_record()),
      alive_token_(std::make_shared<Viewport3D*>(this)) {
  setFormat(viewport_surface_format());
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  viewcube = new ViewCubeOverlay(this);
  connect(viewcube, &ViewCubeOverlay::view_requested, this,
          [this](float cube_azimuth, float cube_elevation) { set_camera_orientation(cube_azimuth, cube_elevation); });
  sync_view_cube();
  create_dimension_entry();
  register_change_callback();
}

Viewport3D::~Viewport3D() {
  if (!isValid()) return;
  makeCurrent();
  body_renderer_.release();
  doneCurrent();
}

void Viewport3D::register_change_callback() {
  if (!document) return;
  std::weak_ptr<Viewport3D*> token = alive_token_;
  document->add_change_callback([token] {
    if (std::shared_ptr<Viewport3D*> alive = token.lock()) (*alive)->on_document_changed();
  });
}

void Viewport3D::set_document(Document* new_document) {
  document = new_document;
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
  selected_face = refreshed(selected_face, document);
  hovered_face = refreshed(hovered_face, document);
  if (!body_exists(selected_body, document)) selected_body.clear();
  if (!body_exists(hovered_body, document)) hovered_body.clear();
  std::erase_if(selected_edges, [this](const EdgeRef& edge) { return !edge_exists(edge, document); });
  if (hovered_edge && !edge_exists(*hovered_edge, document)) hovered_edge.reset();
  body_renderer_.invalidate();
  pick_index_.invalidate();
  hole_preview_.invalidate();
  sketch_wireframes_.invalidate();
  update();
}

void Viewport3D::activate_plane_picker(PlanePickedCallback callback) {
  set_selection_mode(selection_modes::PLANE_PICKER);
  on_plane_picked_callback = std::move(callback);
}

void Viewport3D::set_selection_mode(const std::string& mode) {
  if (!selection_modes::is_known(mode)) qWarning("Unknown selection mode '%s'", mode.c_str());
  selection_mode = mode;
  hovered_face.reset();
  hovered_edge.reset();
  hovered_origin_plane.clear();
  hovered_construction_plane.clear();
  on_plane_picked_callback = nullptr;
  update_cursor_for_mode();
  update();
}

void Viewport3D::update_cursor_for_mode() {
  if (selection_mode == selection_modes::EDGE_PICKER || selection_mode == selection_modes::PLANE_PICKER)
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(is_sketch_mode ? Qt::CrossCursor : Qt::ArrowCursor);
}

void Viewport3D::clear_edge_selection() {
  selected_edges.clear();
  hovered_edge.reset();
  update();
}

void Viewport3D::set_camera_orientation(double new_azimuth, double new_elevation) {
  azimuth = new_azimuth;
  elevation = new_elevation;
  sync_view_cube();
  update();
}

void Viewport3D::zoom_to_fit() {
  CameraFit fit = fit_box(document ? fit_bounds(*document) : std::nullopt);
  for (int i = 0; i < 3; ++i) target[i] = static_cast<float>(fit.target[i]);
  distance = fit.distance;
  update();
}

void Viewport3D::clear_sketch_handles() {
  hovered_face.reset();
  hovered_edge.reset();
  dimension_first_entity = {};
  dimension_second_entity = {};
  dimension_placement_active = false;
  if (dimension_hovered) dimension_hovered->is_hovered = false;
  dimension_hovered.reset();
  dimension_hovered_entity = {};
  hovered_sketch_entity = {};
  pattern_selected_entities.clear();
  hide_dimension_entry();
}

void Viewport3D::enter_sketch_mode(const Value& plane_info) {
  is_sketch_mode = true;
  selection_mode = selection_modes::SKETCH;
  clear_sketch_handles();
  extrude_gizmo.set_active(false);
  setCursor(Qt::CrossCursor);

  active_plane_info = plane_info.is_object() && !plane_info.empty() ? plane_info : default_sketch_plane_record();
  const Value& name = active_plane_info.value("name", Value());
  sketch_manager = std::make_unique<SketchManager>(name.is_string() ? name.get<std::string>() : "Sketch Plane");

  const PlaneFrame frame = plane_frame_of(active_plane_info);
  if (document) {
    FaceOutline outline = face_outline_for_sketch(active_plane_info, document->body_meshes);
    if (!outline.polylines.empty()) {
      const Value frame_record = {{"origin", Value::array({frame.origin[0], frame.origin[1], frame.origin[2]})},
                                  {"normal", Value::array({frame.normal[0], frame.normal[1], frame.normal[2]})},
                                  {"x_dir", Value::array({frame.x_dir[0], frame.x_dir[1], frame.x_dir[2]})},
                                  {"y_dir", Value::array({frame.y_dir[0], frame.y_dir[1], frame.y_dir[2]})}};
      for (const Polyline& polyline : outline.polylines)
        sketch_manager->project_3d_edge(polyline, frame_record, outline.source_edge_id);
    }
  }

  for (int i = 0; i < 3; ++i) target[i] = static_cast<float>(frame.origin[i]);
  distance = 150.0;
  CameraAngles angles = angles_facing_normal(frame.normal);
  azimuth = angles.azimuth;
  elevation = angles.elevation;
  sync_view_cube();
  update();
}

void Viewport3D::exit_sketch_mode() {
  is_sketch_mode = false;
  selection_mode = selection_modes::AUTO;
  hovered_construction_plane.clear();
  clear_sketch_handles();
  setCursor(Qt::ArrowCursor);
  azimuth = 45.0;
  elevation = 30.0;
  sync_view_cube();
  update();
}

void Viewport3D::clear_tool_picks() {
  clear_dimension_pick();
  hovered_edge.reset();
  dimension_hovered_entity = {};
  hovered_sketch_entity = {};
  pattern_picking_center = false;
}

void Viewport3D::clear_dimension_pick() {
  dimension_first_entity = {};
  dimension_second_entity = {};
  dimension_placement_active = false;
}

void Viewport3D::remove_hovered_dimension() {
  if (sketch_manager) sketch_manager->remove_dimension(dimension_hovered);
  dimension_hovered = nullptr;
}

void Viewport3D::drop_sketch_pattern() {
  pattern_preview_params = Value();
  pattern_selected_entities.clear();
  pattern_picking_center = false;
}

void Viewport3D::end_solid_command() {
  set_selection_mode(selection_modes::AUTO);
  clear_edge_selection();
  hole_preview_params = Value();
  if (extrude_gizmo.visible) extrude_gizmo.set_active(false);
}

void Viewport3D::clear_selection() {
  selected_face.reset();
  selected_body.clear();
}

Viewport3D::PlanePickedCallback Viewport3D::take_plane_pick_callback() {
  PlanePickedCallback callback = std::move(on_plane_picked_callback);
  on_plane_picked_callback = nullptr;
  set_selection_mode(selection_modes::AUTO);
  return callback;
}

void Viewport3D::_on_dimension_applied() {
  clear_dimension_pick();
  dimension_hovered_entity = {};
  update();
}

double Viewport3D::model_reach() const {
  std::optional<Box3> box = document ? mesh_bounds(document->body_meshes) : std::nullopt;
  if (!box) return 0.0;
  Vec3 lo{(*box)[0], (*box)[1], (*box)[2]}, hi{(*box)[3], (*box)[4], (*box)[5]};
  return length(0.5 * (lo + hi) - to_vec3(target)) + 0.5 * length(hi - lo);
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

  const double aspect = static_cast<double>(std::max(1, width())) / std::max(1, height());
  const ClipPlanes clip = clip_planes(distance, model_reach());
  const Mat4 projection = perspective_matrix(kFieldOfViewDeg, aspect, clip.z_near, clip.z_far);
  const Mat4 modelview = camera_modelview(to_vec3(target), distance, azimuth, elevation);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview.data());

  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  cached_viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
  cached_modelview = modelview;
  cached_projection = projection;

  render_grid_and_triad();
  render_bodies();
  render_construction_planes();
  render_origin_planes_for_picker();
  if (is_sketch_mode) {
    render_sketch_canvas();
  } else {
    render_document_sketches_3d();
    render_hole_preview();
    extrude_gizmo.draw();
  }
  render_hovered_edge();
  // Qt flushes only when it composes the window; flushing here lets the renderer draw the frame
  // while the view cube and the rest of the window paint.
  glFlush();
}

}  // namespace corvalen::ui
