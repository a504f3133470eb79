/*
 * Gathers the planes a sketch can start on into one list of records. Origin and construction
 * planes are added directly, while faces come from the geometry kernel in one guarded run per
 * body, so a failure in one body is logged and the loop goes on to the next.
 */
#include "ui/shell/sketch_plane_options.h"

#include <optional>
#include <string>

#include <TopoDS_Face.hxx>

#include "core/kernel/guard.h"
#include "core/kernel/topology.h"
#include "core/records.h"

namespace corvalen::ui {
namespace {

Value construction_plane_option(const std::string& name, const Value& record) {
  Value option = Value::object();
  option["display_name"] = "\U0001F4D0 " + name + " (Construction Plane)";
  option["name"] = name;
  // Only keys the record holds are copied; a record that is not an object gives an option with its
  // names and flag but no geometry.
  for (const char* key : {"origin", "normal", "x_dir", "y_dir"})
    if (record.is_object() && record.contains(key)) option[key] = record[key];
  option["is_construction"] = true;
  return option;
}

// A face record without what ties it to the body's tessellation: body name, face index and boundary.
Value face_option(const std::string& body_name, const gp_XYZ& center, const gp_XYZ& normal, int face_index) {
  // The whole face record is built and then stripped, so the keys that stay are the ones
  // face_plane_record writes. The null boundary passed here goes with the strip.
  Value option =
      face_plane_record(body_name, face_index, center, normal, surface_description(normal, center, face_index), Value());
  for (const char* key : {"body_name", "face_index", "desc", "boundary_polys"}) option.erase(key);
  return option;
}

}  // namespace

std::vector<Value> sketch_plane_options(const Document& document, std::ostream& log) {
  std::vector<Value> options;
  for (const char* name : {"XY Plane", "XZ Plane", "YZ Plane"}) options.push_back(origin_plane_record(name));
  for (const auto& [name, record] : document.construction_planes) options.push_back(construction_plane_option(name, record));
  for (const auto& [body_name, shape] : document.bodies) {
    const std::optional<std::string> failure = kernel::run_guarded([&, &body = body_name, &solid = shape] {
      const std::vector<TopoDS_Face> faces = kernel::indexed_faces(solid);
      std::size_t listed = 0;
      // listed counts planar faces only, while i runs over every face: if face 0 is curved and
      // face 1 planar, the first option is made with index 1 and listed is 1. Curved faces
      // therefore use up none of the limit.
      for (std::size_t i = 0; i < faces.size() && listed < kMaxFaceOptionsPerBody; ++i) {
        if (!kernel::is_planar(faces[i])) continue;
        ++listed;
        const gp_Pnt center = kernel::face_center(faces[i]);
        const gp_XYZ normal = kernel::face_normal_at(faces[i], center).XYZ();
        options.push_back(face_option(body, center.XYZ(), normal, static_cast<int>(i)));
      }
    });
    if (failure) log << "Error extracting faces from " << body_name << ": " << *failure << '\n';
  }
  return options;
}

}  // namespace corvalen::ui
