#include "ui/shell/command_name_lists.h"

#include <unordered_map>
#include <unordered_set>

#include "core/features/plane_feature.h"
#include "core/records.h"

namespace corvalen::ui {

std::string face_profile_name(const std::string& body_name, const FaceInfo& face) {
  const auto name = face.plane_data.find("name");  // end() for a record that is not an object
  if (name != face.plane_data.end() && name->is_string()) return name->get<std::string>();
  return face_number_name(body_name, face.face_idx);
}

namespace {

struct ListedFace {
  std::string body;
  int face_idx;
  std::string name;
};

// The planar faces as the profile list offers them after the sketch names: a face whose record name
// another face or a listed name shares goes by its number, so that every face can be chosen, has one name,
// and that name finds this face when the design is recomputed.
std::vector<ListedFace> listed_faces(const Document& document, std::vector<std::string>& names) {
  std::unordered_map<std::string, int> record_names;
  for (const auto& [body, mesh] : document.body_meshes)
    for (const FaceInfo& face : mesh.faces_info)
      if (face.is_planar) ++record_names[face_profile_name(body, face)];
  std::vector<ListedFace> faces;
  std::unordered_set<std::string> listed(names.begin(), names.end());
  const auto taken = [&listed](const std::string& name) { return listed.count(name) > 0; };
  for (const auto& [body, mesh] : document.body_meshes) {
    for (const FaceInfo& face : mesh.faces_info) {
      if (!face.is_planar) continue;
      std::string name = face_profile_name(body, face);
      if (record_names[name] > 1 || taken(name)) name = face_number_name(body, face.face_idx);
      if (!listed.insert(name).second) continue;
      names.push_back(name);
      faces.push_back({body, face.face_idx, std::move(name)});
    }
  }
  return faces;
}

}  // namespace

std::vector<std::string> profile_and_surface_names(const Document& document) {
  std::vector<std::string> names = document.sketches.keys();
  listed_faces(document, names);
  return names;
}

std::string listed_face_name(const Document& document, const std::string& body_name, const FaceInfo& face) {
  std::vector<std::string> names = document.sketches.keys();
  for (const ListedFace& listed : listed_faces(document, names))
    if (listed.body == body_name && listed.face_idx == face.face_idx) return listed.name;
  return face_profile_name(body_name, face);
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
