/*
 * Turns a mouse position into a world ray or a window point and finds what lies under it. Faces
 * and planes are met by the ray and compared by t, where the strict comparison leaves ties with
 * the earlier candidate. Edges are instead projected to the window and measured in device pixels,
 * with EdgePickSearch holding the best one between calls to consider. Mouse positions are logical
 * pixels counted from the top, window positions device pixels counted from the bottom;
 * window_position and world_to_screen convert between them.
 */
#include "ui/viewport/picking.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/sketcher/sketch_geometry.h"

namespace corvalen::ui {
namespace {

constexpr double kNoHit = std::numeric_limits<double>::infinity();

// Measured from the tile's centre each way, so a tile is 110 across.
constexpr double kOriginTileReach = 55.0;

// The ray parameter where it meets the plane through `origin`, or empty when nearly parallel.
std::optional<double> plane_hit_t(const Ray& ray, const Vec3& origin, const Vec3& normal, double parallel_limit) {
  // A ray going straight down from z = 10 to the plane z = 0 has a denominator of -1 and a
  // numerator of -10, so t is 10. A plane behind the ray's origin gives a negative t, which is
  // left to the caller to judge.
  Vec3 o = to_vec3(ray.origin), d = to_vec3(ray.direction);
  double denom = dot(d, normal);
  if (std::abs(denom) < parallel_limit) return std::nullopt;
  return dot(origin - o, normal) / denom;
}

Vec3 along(const Ray& ray, double t) { return to_vec3(ray.origin) + t * to_vec3(ray.direction); }

}  // namespace

std::array<double, 2> window_position(const PickFrame& frame, double x, double y) {
  // With a dpr of 2 and a viewport 1200 high, a mouse y of 100 becomes 1200 - 200 = 1000. Without
  // a viewport the height counts as 0.
  double height = frame.viewport ? (*frame.viewport)[3] : 0.0;
  return {x * frame.dpr, height - y * frame.dpr};
}

std::optional<Ray> ray_from_window(double device_x, double window_y, const Mat4& modelview, const Mat4& projection,
                                   const GlViewport& viewport) {
  // Window depth 0 lies on the near plane and 1 on the far plane; the ray starts at the first and
  // runs towards the second.
  std::optional<Vec3> near_point = unproject_point({device_x, window_y, 0.0}, modelview, projection, viewport);
  std::optional<Vec3> far_point = unproject_point({device_x, window_y, 1.0}, modelview, projection, viewport);
  if (!near_point || !far_point) return std::nullopt;
  Vec3 direction = *far_point - *near_point;
  double len = length(direction);
  // The negated test also refuses a NaN length, and points that nearly coincide give no usable
  // direction.
  if (!(len >= 1e-6) || !std::isfinite(len)) return std::nullopt;
  // At unit length, t along the ray is a distance in world units, which the fixed 1e-4 limits of
  // the hit tests rely on.
  direction = (1.0 / len) * direction;
  Ray ray;
  for (int i = 0; i < 3; ++i) {
    ray.origin[i] = static_cast<float>((*near_point)[i]);
    ray.direction[i] = static_cast<float>(direction[i]);
  }
  return ray;
}

std::optional<Ray> screen_to_ray(const PickFrame& frame, double x, double y) {
  if (!frame.modelview || !frame.projection || !frame.viewport) return std::nullopt;
  auto [wx, wy] = window_position(frame, x, y);
  return ray_from_window(wx, wy, *frame.modelview, *frame.projection, *frame.viewport);
}

std::optional<double> triangle_hit_t(const Vec3& o, const Vec3& d, const Vec3f& a_f, const Vec3f& b_f,
                                     const Vec3f& c_f) {
  // The Möller-Trumbore test: it solves for t and the weights u and v of the two edges leaving a.
  // For the triangle (0,0,0), (4,0,0), (0,4,0) and a ray going down from (1,1,5), det is 16, u and
  // v are 0.25 and t is 5.
  const Vec3 a = to_vec3(a_f), b = to_vec3(b_f), c = to_vec3(c_f);
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 h = cross(d, e2);
  const double det = dot(e1, h);
  // Near zero the ray runs along the triangle's plane or the triangle has almost no area. Taking
  // the absolute value lets either winding be hit.
  if (std::abs(det) <= 1e-7) return std::nullopt;
  const double f = 1.0 / det;
  const Vec3 s = o - a;
  const double u = f * dot(s, h);
  if (u < 0.0 || u > 1.0) return std::nullopt;
  const Vec3 q = cross(s, e1);
  const double v = f * dot(d, q);
  if (v < 0.0 || u + v > 1.0) return std::nullopt;
  const double t = f * dot(e2, q);
  // Drops hits behind the ray's origin or practically at it, and NaN as well.
  if (!(t > 1e-4)) return std::nullopt;
  return t;
}

std::optional<double> face_hit_distance(const Ray& ray, const FaceInfo& face) {
  const Vec3 o = to_vec3(ray.origin), d = to_vec3(ray.direction);
  double best = kNoHit;
  const std::size_t vertex_count = face.vertices.size();
  for (const auto& tri : face.triangles) {
    // An index past the vertices would read out of range, so that triangle is passed over.
    if (tri[0] >= vertex_count || tri[1] >= vertex_count || tri[2] >= vertex_count) continue;
    std::optional<double> t = triangle_hit_t(o, d, face.vertices[tri[0]], face.vertices[tri[1]], face.vertices[tri[2]]);
    if (t && *t < best) best = *t;
  }
  if (best == kNoHit) return std::nullopt;
  return best;
}

std::optional<FaceHit> pick_face(const std::optional<Ray>& ray, const OrderedMap<MeshData>& meshes) {
  if (!ray) return std::nullopt;
  std::optional<FaceHit> best;
  for (const auto& [body_name, mesh] : meshes) {
    for (const FaceInfo& face : mesh.faces_info) {
      if (!face.is_planar || face.triangles.empty()) continue;
      std::optional<double> t = face_hit_distance(*ray, face);
      // Points at the face inside meshes, so the hit is valid only while that mesh stays in place.
      if (t && (!best || *t < best->t)) best = FaceHit{body_name, &face, *t};
    }
  }
  return best;
}

EdgePickSearch::EdgePickSearch(const PickFrame& frame, double x, double y, double max_dist_px)
    : frame_(frame), best_dist_(kNoHit), best_depth_(kNoHit) {
  const auto [mx, my] = window_position(frame, x, y);
  mouse_x_ = mx;
  mouse_y_ = my;
  // Distances are measured in device pixels, so the limit is scaled too: 24 logical pixels at a
  // dpr of 2 become 48.
  threshold_ = max_dist_px * frame.dpr;
}

// Measures one edge and keeps it if it beats the best so far. The frame's pointers are
// dereferenced unchecked, so callers must test them before starting a search.
void EdgePickSearch::consider(const std::string& body_name, int edge_idx, const Vec3f* points, std::size_t count) {
  if (count < 2) return;
  // The buffer is a member, so its memory is reused from edge to edge.
  projected_.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (auto w = project_point(to_vec3(points[i]), *frame_.modelview, *frame_.projection, *frame_.viewport))
      projected_.push_back(*w);
  if (projected_.size() < 2) return;
  for (std::size_t i = 0; i + 1 < projected_.size(); ++i) {
    const Vec3& a = projected_[i];
    const Vec3& b = projected_[i + 1];
    const UV mouse{mouse_x_, mouse_y_}, a_xy{a[0], a[1]}, b_xy{b[0], b[1]};
    // A segment that yields no parameter is measured from its start point.
    const double param = nearest_segment_parameter(mouse, a_xy, b_xy, 1e-6).value_or(0.0);
    const double dist = distance(mouse, point_on_segment(a_xy, b_xy, param));
    // Window depth at the nearest point, interpolated between the segment's ends; smaller is
    // closer to the eye.
    const double depth = a[2] + param * (b[2] - a[2]);
    if (dist > threshold_) continue;
    // Distances within two pixels count as equal and depth decides. With a best of 10, a segment
    // at 7.5 wins at any depth, while one at 9 or 11.5 wins only if it lies in front. The first
    // segment within the threshold always wins, since the best starts at infinity.
    bool clearly_nearer = dist < best_dist_ - 2.0;
    bool tie_in_front = std::abs(dist - best_dist_) <= 2.0 && depth < best_depth_;
    if (clearly_nearer || tie_in_front) {
      best_dist_ = dist;
      best_depth_ = depth;
      best_ = EdgeRef{body_name, edge_idx};
    }
  }
}

std::optional<EdgeRef> pick_edge(const PickFrame& frame, double x, double y, const OrderedMap<MeshData>& meshes,
                                 double max_dist_px) {
  if (!frame.modelview || !frame.projection || !frame.viewport) return std::nullopt;
  EdgePickSearch search(frame, x, y, max_dist_px);
  // The order of bodies and edges matters, because the two-pixel tie is judged against the best
  // found so far.
  for (const auto& [body_name, mesh] : meshes)
    for (const EdgeInfo& edge : mesh.edge_infos) search.consider(body_name, edge);
  return search.result();
}

std::optional<PlaneHit> pick_construction_plane(const std::optional<Ray>& ray, const OrderedMap<Value>& planes) {
  if (planes.empty() || !ray) return std::nullopt;
  std::optional<PlaneHit> best;
  for (const auto& [name, record] : planes) {
    // Used unless the record holds a size of exactly two numbers; one bad entry discards both.
    double width = 120.0, height = 120.0;
    if (record.is_object()) {
      auto size = record.find("size");
      if (size != record.end() && size->is_array() && size->size() == 2 && is_number((*size)[0]) &&
          is_number((*size)[1])) {
        width = (*size)[0].get<double>();
        height = (*size)[1].get<double>();
      }
    }
    const PlaneFrame plane = stored_plane_frame(record);
    std::optional<double> t = plane_hit_t(*ray, plane.origin, plane.normal, 1e-6);
    // Rejects planes behind or at the ray's origin, and those no nearer than the best, before
    // working out coordinates.
    if (!t || *t < 1e-4 || (best && *t >= best->t)) continue;
    const UV at = plane.uv_of(along(*ray, *t));
    // The size is centred on the plane's origin, so a width of 120 accepts u from -60 to 60. The
    // best changes only here, so a near plane met outside its rectangle does not hide one farther
    // off.
    if (std::abs(at.u) <= width / 2 && std::abs(at.v) <= height / 2) best = PlaneHit{name, *t};
  }
  return best;
}

std::optional<PlaneHit> pick_origin_plane(const std::optional<Ray>& ray) {
  if (!ray) return std::nullopt;
  std::optional<PlaneHit> best;
  for (const OriginPlane& tile : kOriginPlanes) {
    std::optional<double> t = plane_hit_t(*ray, tile.frame.origin, tile.frame.normal, 1e-5);
    // The same rule as for construction planes: in front of the origin and strictly nearer than
    // the best.
    if (!t || *t < 1e-4 || (best && *t >= best->t)) continue;
    const UV at = tile.frame.uv_of(along(*ray, *t));
    if (std::abs(at.u) <= kOriginTileReach && std::abs(at.v) <= kOriginTileReach) best = PlaneHit{tile.name, *t};
  }
  return best;
}

PlaneOrSurface nearest_plane_or_surface(const std::optional<PlaneHit>& origin_tile,
                                        const std::optional<PlaneHit>& construction_plane,
                                        const std::optional<FaceHit>& face) {
  PlaneOrSurface out;
  // Strictly smaller t replaces, so equal t keeps the earlier kind.
  double best = kNoHit;
  // With the tile and the construction plane both at 40 the tile stays, and a face at 35 then
  // replaces it. Clearing out before each replacement leaves at most one kind set.
  if (origin_tile) {
    out.origin_plane = origin_tile->name;
    best = origin_tile->t;
  }
  if (construction_plane && construction_plane->t < best) {
    out = {};
    out.construction_plane = construction_plane->name;
    best = construction_plane->t;
  }
  if (face && face->t < best) {
    out = {};
    out.face = face;
  }
  return out;
}

std::array<double, 2> ray_plane_coords(const std::optional<Ray>& ray, const PlaneFrame& plane) {
  // No ray and a ray nearly parallel to the plane both give the plane's own origin, so callers
  // cannot tell these from a real hit there.
  if (!ray) return {0.0, 0.0};
  std::optional<double> t = plane_hit_t(*ray, plane.origin, plane.normal, 1e-6);
  if (!t) return {0.0, 0.0};
  // The sign of t is not tested, so a plane behind the ray's origin gives coordinates too.
  const UV at = plane.uv_of(along(*ray, *t));
  return {at.u, at.v};
}

std::optional<std::array<double, 2>> world_to_screen(const PickFrame& frame, const Vec3& world) {
  if (!frame.modelview || !frame.projection || !frame.viewport) return std::nullopt;
  std::optional<Vec3> w = project_point(world, *frame.modelview, *frame.projection, *frame.viewport);
  if (!w || !std::isfinite((*w)[0]) || !std::isfinite((*w)[1])) return std::nullopt;
  // Reverses window_position: with a dpr of 2 and a logical height of 600, a window y of 1000
  // becomes 600 - 500 = 100.
  return std::array<double, 2>{(*w)[0] / frame.dpr, frame.logical_height - (*w)[1] / frame.dpr};
}

}  // namespace corvalen::ui
