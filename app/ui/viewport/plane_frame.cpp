/*
 * Builds PlaneFrame values from a kernel gp_Ax3 or from a plane record, and evaluates points on
 * circles lying in the plane. The two record readings differ in who fills the gaps: one takes the
 * whole plane or the XY default, the other decides key by key.
 */
#include "ui/viewport/plane_frame.h"

#include <cmath>

#include "core/plane_record_reader.h"

namespace corvalen::ui {
Vec3 PlaneFrame::circle_point(double radius, double angle) const {
  return origin + radius * (std::cos(angle) * x_dir + std::sin(angle) * y_dir);
}

PlaneFrame plane_frame_of(const gp_Ax3& plane) {
  return {to_vec3(plane.Location().XYZ()), to_vec3(plane.Direction().XYZ()), to_vec3(plane.XDirection().XYZ()),
          to_vec3(plane.YDirection().XYZ())};
}

PlaneFrame plane_frame_of(const Value& record) {
  const std::optional<gp_Ax3> plane = plane_of_record(record);
  return plane ? plane_frame_of(*plane) : PlaneFrame{};
}

PlaneFrame stored_plane_frame(const Value& record) {
  PlaneFrame frame;
  if (!record.is_object()) return frame;
  // A failed read leaves that axis at its default and the others untouched, so the result may mix
  // stored and default axes.
  const auto read = [&record](const char* key, Vec3& axis) {
    if (const std::optional<gp_XYZ> v = get_vec3(record, key)) axis = to_vec3(*v);
  };
  read("origin", frame.origin);
  read("normal", frame.normal);
  read("x_dir", frame.x_dir);
  read("y_dir", frame.y_dir);
  return frame;
}

}  // namespace corvalen::ui
