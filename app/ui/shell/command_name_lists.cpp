#include "ui/shell/command_name_lists.h"

#include <unordered_set>

#include "core/features/plane_feature.h"

namespace corvalen::ui {

std::string face_profile_name(const std::string& body_name, const FaceInfo& face) {
  const auto name = face.plane_data.find("name");  // end() for a record that is not an object
  if (name != face.plane_data.end() && name->is_string()) return name->get<std::string>();
  return face_number_name(body_name, face.face_idx);
}

std::vector<std::string> profile_and_surface_names(const Document& document) {
  std::vector<std::string> names = document.sketches.keys();
  std::unordered_set<std::string> listed(names.begin(), names.end());
  for (const auto& [body, mesh] : document.body_meshes) {
    for (const FaceInfo& face : mesh.faces_info) {
      if (!face.is_planar) continue;
      std::string name = face_profile_name(body, face);
      if (listed.insert(name).second) names.push_back(std::move(name));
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
