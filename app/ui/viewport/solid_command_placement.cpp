/*
 * Works out where an extrude arrow stands and where a click falls within a face's plane. Points
 * and directions become gp_XYZ for the arithmetic, then leave as float arrays for arrow bases or
 * as Vec3.
 */
#include "ui/viewport/solid_command_placement.h"

namespace corvalen::ui {
namespace {

gp_XYZ to_xyz(const std::array<double, 3>& v) { return {v[0], v[1], v[2]}; }
Vec3 to_vec(const gp_XYZ& v) { return {v.X(), v.Y(), v.Z()}; }

std::array<float, 3> to_float3(const gp_XYZ& v) {
  return {static_cast<float>(v.X()), static_cast<float>(v.Y()), static_cast<float>(v.Z())};
}

}  // namespace

ArrowPlacement arrow_on_face(const FaceInfo& face) {
  // Only the base comes from the plane record; the direction stays the face's own normal, even if
  // the record holds another.
  return {to_float3(get_vec3(face.plane_data, "origin", to_xyz(face.center))), face.normal};
}

ArrowPlacement arrow_at_face_centre(const FaceInfo& face) { return {to_float3(to_xyz(face.center)), face.normal}; }

ArrowPlacement arrow_on_plane(const Value& plane_record) {
  return {to_float3(get_vec3(plane_record, "origin").value_or(gp_XYZ(0, 0, 0))),
          to_vec(get_vec3(plane_record, "normal").value_or(gp_XYZ(0, 0, 1)))};
}

FaceHitPlacement place_face_hit(const FaceInfo& face, const Vec3& hit_point) {
  const Value& record = face.plane_data;
  const gp_XYZ origin = get_vec3(record, "origin", to_xyz(face.center));
  const gp_XYZ normal = get_vec3(record, "normal", to_xyz(face.normal));
  // With origin (10, 0, 5), a hit at (13, 4, 5) and the default axes, the offset (3, 4, 0) gives u
  // = 3, v = 4. The axes are not normalised here, so u and v are lengths only for unit axes.
  const gp_XYZ offset = to_xyz(hit_point) - origin;
  return {to_vec(origin), to_vec(normal), static_cast<float>(offset.Dot(get_vec3(record, "x_dir", gp_XYZ(1, 0, 0)))),
          static_cast<float>(offset.Dot(get_vec3(record, "y_dir", gp_XYZ(0, 1, 0))))};
}

std::string arrow_operation(double distance) { return distance < 0 ? "Cut" : "Join"; }

}  // namespace corvalen::ui
