#include "ui/shell/command_name_lists.h"

#include <algorithm>

#include "core/features/plane_feature.h"

namespace corvalen::ui {

std::vector<std::string> profile_and_surface_names(const Document& document) {
  std::vector<std::string> names = document.sketches.keys();
  for (const auto& [body, mesh] : document.body_meshes) {
    for (const FaceInfo& face : mesh.faces_info) {
      if (!face.is_planar) continue;
      const std::string name = face.plane_data.is_object() && face.plane_data.contains("name")
                                   ? get_string(face.plane_data, "name")
                                   : face_number_name(body, face.face_idx);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> construction_reference_names(const Document& document) {
  std::vector<std::string> names = {"XY Plane", "XZ Plane", "YZ Plane"};
  for (const std::string& plane : document.construction_planes.keys()) names.push_back(plane);
  for (const auto& [body, shape] : document.bodies) {
    for (std::string& face : face_reference_names(body, shape)) names.push_back(std::move(face));
  }
  return names;
}

}  // namespace corvalen::ui
