#pragma once
// Ray picking as plain functions over the matrices and viewport cached by the last frame: the ray
// under a screen position, planar faces, body edges on screen, construction planes, origin plane
// tiles, and sketch-plane coordinates both ways. Screen positions are logical pixels, origin top-left.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "core/tessellation/mesh_data.h"
#include "core/value.h"
#include "ui/viewport/camera.h"
#include "ui/viewport/plane_frame.h"

namespace corvalen::ui {

// What a pick reads of the last frame; a missing matrix or viewport makes every pick empty.
struct PickFrame {
  std::optional<Mat4> modelview;
  std::optional<Mat4> projection;
  std::optional<GlViewport> viewport;
  double dpr = 1.0;
  double logical_height = 600.0;  // widget height in logical pixels
};

using Vec3f = std::array<float, 3>;

// Origin on the near plane under the mouse, unit direction; t along it is in mm.
struct Ray {
  Vec3f origin{};
  Vec3f direction{};
};

// Window coordinates: device x, and y counted from the bottom of the GL viewport.
std::array<double, 2> window_position(const PickFrame& frame, double x, double y);

std::optional<Ray> ray_from_window(double device_x, double window_y, const Mat4& modelview, const Mat4& projection,
                                   const GlViewport& viewport);
std::optional<Ray> screen_to_ray(const PickFrame& frame, double x, double y);

// The t > 1e-4 at which the ray meets the triangle (Moller-Trumbore, either winding), or empty.
std::optional<double> triangle_hit_t(const Vec3& origin, const Vec3& direction, const Vec3f& a, const Vec3f& b,
                                     const Vec3f& c);

// Smallest t > 1e-4 at which the ray meets one of the face's triangles (either winding).
std::optional<double> face_hit_distance(const Ray& ray, const FaceInfo& face);

struct FaceHit {
  std::string body_name;
  const FaceInfo* face = nullptr;  // points into the meshes searched
  double t = 0.0;
};
// Nearest planar face; on equal t the first in body and face order.
std::optional<FaceHit> pick_face(const std::optional<Ray>& ray, const OrderedMap<MeshData>& meshes);

struct EdgeRef {
  std::string body_name;
  int edge_idx = 0;
  auto operator<=>(const EdgeRef&) const = default;
};
// Body edge nearest on screen within max_dist_px logical pixels; within 2 device pixels of the best
// the nearer one to the eye wins.
std::optional<EdgeRef> pick_edge(const PickFrame& frame, double x, double y, const OrderedMap<MeshData>& meshes,
                                 double max_dist_px = 24.0);

// The running best of pick_edge: each edge offered in body and edge order. An edge with no segment
// within the threshold changes nothing, so a search may leave such edges out. The frame must hold its
// matrices and viewport.
class EdgePickSearch {
 public:
  EdgePickSearch(const PickFrame& frame, double x, double y, double max_dist_px);
  void consider(const std::string& body_name, const EdgeInfo& edge) {
    consider(body_name, edge.edge_idx, edge.polyline.data(), edge.polyline.size());
  }
  // The edge of that index with the polyline's points.
  void consider(const std::string& body_name, int edge_idx, const Vec3f* points, std::size_t count);
  std::optional<EdgeRef> result() const { return best_; }
  // The mouse in window coordinates and the threshold, in device pixels.
  double mouse_x() const { return mouse_x_; }
  double mouse_y() const { return mouse_y_; }
  double threshold() const { return threshold_; }

 private:
  const PickFrame& frame_;
  double mouse_x_ = 0.0, mouse_y_ = 0.0, threshold_ = 0.0;
  double best_dist_, best_depth_;
  std::optional<EdgeRef> best_;
  std::vector<Vec3> projected_;
};

struct PlaneHit {
  std::string name;
  double t = 0.0;
};
std::optional<PlaneHit> pick_construction_plane(const std::optional<Ray>& ray, const OrderedMap<Value>& planes);
// The three origin tiles, reaching 55 mm from the origin along both axes.
std::optional<PlaneHit> pick_origin_plane(const std::optional<Ray>& ray);

// Only the nearest of the three is set; on equal t origin tile, then construction plane, then face.
struct PlaneOrSurface {
  std::string origin_plane;
  std::string construction_plane;
  std::optional<FaceHit> face;
};
PlaneOrSurface nearest_plane_or_surface(const std::optional<PlaneHit>& origin_tile,
                                        const std::optional<PlaneHit>& construction_plane,
                                        const std::optional<FaceHit>& face);

// (u, v) where the ray's line meets the plane; (0, 0) without a ray or for a parallel ray.
std::array<double, 2> ray_plane_coords(const std::optional<Ray>& ray, const PlaneFrame& plane);
// Logical screen position of a world point, or empty.
std::optional<std::array<double, 2>> world_to_screen(const PickFrame& frame, const Vec3& world);

}  // namespace corvalen::ui
