/*
 * Builds the name strings and the records by which planes are passed around: the three origin
 * planes, planar body faces and construction planes. The records share the keys name, origin,
 * normal, x_dir and y_dir, from which plane_of_record can rebuild a frame, while extra keys such
 * as is_surface or is_construction tell the kinds apart.
 */
#include "core/records.h"

#include <cmath>

#include "core/kernel/planes.h"
#include "core/number_format.h"

namespace corvalen {
namespace {

// For a unit normal, a component above 0.9 means a tilt of less than about 26 degrees from that
// axis.
bool near(double value, double target) { return std::fabs(value - target) < 0.1; }

}  // namespace

std::string surface_description(const gp_XYZ& n, const gp_XYZ& c, int face_index) {
  auto f = [](double v) { return format_fixed(v, 1); };
  // Two axes cannot both match a unit normal, as 0.9 squared twice exceeds 1, so the order of the
  // tests does not matter. The sign in the label is the normal's and the number is the centre's
  // coordinate: normal (0, -1, 0) at y = -27 gives "Front Face (-Y = -27.0 mm)".
  if (near(n.Z(), 1)) return "Top Face (+Z = " + f(c.Z()) + " mm)";
  if (near(n.Z(), -1)) return "Bottom Face (-Z = " + f(c.Z()) + " mm)";
  if (near(n.Y(), 1)) return "Back Face (+Y = " + f(c.Y()) + " mm)";
  if (near(n.Y(), -1)) return "Front Face (-Y = " + f(c.Y()) + " mm)";
  if (near(n.X(), 1)) return "Right Face (+X = " + f(c.X()) + " mm)";
  if (near(n.X(), -1)) return "Left Face (-X = " + f(c.X()) + " mm)";
  return "Planar Face " + std::to_string(face_index + 1) + " (" + f(c.X()) + ", " + f(c.Y()) + ", " +
         f(c.Z()) + ")";
}

std::string face_record_name(const std::string& body_name, const std::string& desc) {
  return body_name + ": " + desc;
}

std::string face_display_name(const std::string& body_name, const std::string& desc) {
  return "\U0001F9CA " + body_name + " \u2014 " + desc;
}

std::string face_number_name(const std::string& body_name, int face_index) {
  return body_name + ": Face " + std::to_string(face_index + 1);
}

bool is_origin_plane_name(const std::string& name) {
  return name == "XY Plane" || name == "XZ Plane" || name == "YZ Plane";
}

Value origin_plane_record(const std::string& name, bool with_display_name) {
  struct Row {
    const char* name;
    const char* display;
    gp_XYZ normal, x, y;
  };
  // In each row normal cross x equals y; for XZ, (0, -1, 0) cross (1, 0, 0) is (0, 0, 1). Keep
  // this when editing a row, or the stored y_dir will disagree with a right-handed frame built
  // from the other two.
  static const Row rows[] = {
      {"XY Plane", "\U0001F310 XY Plane (Top / Default)", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"XZ Plane", "\U0001F310 XZ Plane (Front)", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"YZ Plane", "\U0001F310 YZ Plane (Right)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Row& row : rows) {
    if (name != row.name) continue;
    Value record = Value::object();
    record["name"] = row.name;
    if (with_display_name) record["display_name"] = row.display;
    record["origin"] = vec3_value({0, 0, 0});
    record["normal"] = vec3_value(row.normal);
    record["x_dir"] = vec3_value(row.x);
    record["y_dir"] = vec3_value(row.y);
    return record;
  }
  // An unknown name gives a null value, not an empty object.
  return Value();
}

Value face_plane_record(const std::string& body_name, int face_index, const gp_XYZ& center,
                        const gp_XYZ& normal, const std::string& desc, Value boundary_polys) {
  // The in-plane axes follow from the normal alone; the centre and the boundary have no say in
  // them.
  kernel::FaceFrame frame = kernel::face_frame(normal);
  Value record = Value::object();
  record["display_name"] = face_display_name(body_name, desc);
  record["name"] = face_record_name(body_name, desc);
  record["origin"] = vec3_value(center);
  record["normal"] = vec3_value(normal);
  record["x_dir"] = vec3_value(frame.x_dir);
  record["y_dir"] = vec3_value(frame.y_dir);
  record["is_surface"] = true;
  record["body_name"] = body_name;
  record["face_index"] = face_index;
  record["desc"] = desc;
  record["boundary_polys"] = std::move(boundary_polys);
  return record;
}

Value construction_plane_record(const std::string& name, const std::string& display_name,
                                const gp_Ax3& plane) {
  Value record = Value::object();
  record["name"] = name;
  record["display_name"] = display_name;
  record["origin"] = vec3_value(plane.Location().XYZ());
  record["normal"] = vec3_value(plane.Direction().XYZ());
  record["x_dir"] = vec3_value(plane.XDirection().XYZ());
  // Y is taken from the frame and not computed from the other two axes, so a left-handed gp_Ax3
  // keeps its own direction.
  record["y_dir"] = vec3_value(plane.YDirection().XYZ());
  record["is_construction"] = true;
  record["size"] = Value::array({120.0, 120.0});
  return record;
}

}  // namespace corvalen
