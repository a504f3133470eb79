// Viewport3D's picks and coordinate conversions over the matrices cached by the last frame.
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// The matrices and viewport come from the last drawn frame, while the pixel ratio and height are
// read at the time of the call. A camera change therefore affects picks only once a frame has been
// drawn with it.
PickFrame Viewport3D::pick_frame() const {
  return {camera_.cached_modelview, camera_.cached_projection, camera_.cached_viewport, devicePixelRatioF(),
          static_cast<double>(height())};
}

std::optional<Ray> Viewport3D::screen_to_ray(double x, double y) const { return ui::screen_to_ray(pick_frame(), x, y); }

std::optional<Ray> Viewport3D::_screen_to_ray(double x, double y) const { return screen_to_ray(x, y); }

// Takes its matrices and viewport from the caller and never reads the cached frame. The position
// goes to ray_from_window as given, without the pixel ratio and height that pick_frame supplies to
// the other overload.
std::optional<Ray> Viewport3D::_screen_to_ray(double device_x, double window_y, const Mat4& modelview,
                                              const Mat4& projection, const GlViewport& viewport) const {
  return ray_from_window(device_x, window_y, modelview, projection, viewport);
}

std::optional<FaceHit> Viewport3D::pick_face_at_screen_with_depth(double x, double y) const {
  if (!document_) return std::nullopt;
  // The ray is passed on as an optional, so the case where no ray could be formed is left to
  // pick_face.
  return pick_index_.pick_face(screen_to_ray(x, y), document_->body_meshes);
}

std::optional<BodyFace> Viewport3D::pick_face_at_screen(double x, double y) const {
  std::optional<FaceHit> hit = pick_face_at_screen_with_depth(x, y);
  if (!hit) return std::nullopt;
  // Drops the depth and keeps only body and face. Reading face this way relies on pick_face
  // filling it in for every hit it returns.
  return BodyFace{hit->body_name, *hit->face};
}

std::optional<Viewport3D::FacePointPick> Viewport3D::pick_face_and_point_at_screen(double x, double y) const {
  // The ray is kept here, instead of calling pick_face_at_screen_with_depth, because the hit point
  // is rebuilt from it: origin + t * direction. With origin (0, 0, 100), direction (0, 0, -1) and
  // t = 40 the point is (0, 0, 60). The t of one ray must not be combined with another ray.
  std::optional<Ray> ray = screen_to_ray(x, y);
  if (!ray || !document_) return std::nullopt;
  std::optional<FaceHit> hit = pick_index_.pick_face(ray, document_->body_meshes);
  if (!hit) return std::nullopt;
  return FacePointPick{{hit->body_name, *hit->face}, to_vec3(ray->origin) + hit->t * to_vec3(ray->direction)};
}

std::optional<EdgeRef> Viewport3D::pick_edge_at_screen(double x, double y, double max_dist_px) const {
  if (!document_) return std::nullopt;
  return pick_index_.pick_edge(pick_frame(), x, y, document_->body_meshes, max_dist_px);
}

UV Viewport3D::screen_to_plane_coords(double x, double y) const {
  // Runs the opposite way to plane_uv_to_3d and must use the same plane record, or a point sent to
  // the screen and back would land elsewhere.
  auto [u, v] = ray_plane_coords(screen_to_ray(x, y), plane_frame_of(sketch_.active_plane_info));
  return {u, v};
}

Vec3 Viewport3D::plane_uv_to_3d(double u, double v, const Value& plane_record) const {
  // A null or empty record stands for the active sketch plane, so callers need to pass one only
  // for some other plane.
  const bool given = plane_record.is_object() && !plane_record.empty();
  Vec3 p = plane_frame_of(given ? plane_record : sketch_.active_plane_info).point_at(u, v);
  // Single precision, as the points are drawn.
  for (double& c : p) c = static_cast<float>(c);
  return p;
}

std::optional<QPointF> Viewport3D::plane_uv_to_screen(double u, double v) const {
  std::optional<std::array<double, 2>> p = world_to_screen(pick_frame(), plane_uv_to_3d(u, v));
  // An empty result means the point has no position on screen, so callers must skip it rather than
  // draw it at a default place.
  if (!p) return std::nullopt;
  return QPointF((*p)[0], (*p)[1]);
}

std::optional<PlaneHit> Viewport3D::pick_construction_plane_with_depth(double x, double y) const {
  if (!document_) return std::nullopt;
  return pick_construction_plane(screen_to_ray(x, y), document_->construction_planes);
}

std::string Viewport3D::pick_construction_plane_at_screen(double x, double y) const {
  std::optional<PlaneHit> hit = pick_construction_plane_with_depth(x, y);
  // An empty string means that nothing was hit.
  return hit ? hit->name : std::string();
}

std::optional<PlaneHit> Viewport3D::pick_origin_plane_with_depth(double x, double y) const {
  // Origin planes can be picked only in plane_picker mode. In the other modes
  // pick_plane_or_surface_at_screen is left to choose between construction planes and faces.
  if (picks_.selection_mode != SelectionMode::plane_picker) return std::nullopt;
  return pick_origin_plane(screen_to_ray(x, y));
}

std::string Viewport3D::pick_origin_plane_at_screen(double x, double y) const {
  std::optional<PlaneHit> hit = pick_origin_plane_with_depth(x, y);
  return hit ? hit->name : std::string();
}

PickedPlaneOrSurface Viewport3D::pick_plane_or_surface_at_screen(double x, double y) const {
  // All three picks use the same screen point and so the same ray, which is what makes their
  // depths comparable.
  PlaneOrSurface nearest = nearest_plane_or_surface(
      pick_origin_plane_with_depth(x, y), pick_construction_plane_with_depth(x, y), pick_face_at_screen_with_depth(x, y));
  PickedPlaneOrSurface out{nearest.origin_plane, nearest.construction_plane, std::nullopt};
  if (nearest.face) out.face = BodyFace{nearest.face->body_name, *nearest.face->face};
  return out;
}

}  // namespace corvalen::ui
