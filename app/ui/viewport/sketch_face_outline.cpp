/*
 * Collects the outline a sketch takes over from the body face it lies on. Polylines stored in the
 * plane record win, and the body's mesh is searched only when the record has none and gives a face
 * index.
 */
#include "ui/viewport/sketch_face_outline.h"

#include "core/plane_record_reader.h"

namespace corvalen::ui {

FaceOutline face_outline_for_sketch(const Value& plane_record, const OrderedMap<MeshData>& meshes) {
  FaceOutline out;
  if (!plane_record.is_object() || !truthy(plane_record.value("is_surface", Value()))) return out;
  const Value& body = plane_record.value("body_name", Value());
  std::string body_name = body.is_string() ? body.get<std::string>() : std::string();
  std::optional<int> face_index = read_face_index(plane_record);
  // Body "Box" with face 3 gives "Box:3"; without a face index the id ends at the colon, "Box:".
  out.source_edge_id = body_name + ":" + (face_index ? std::to_string(*face_index) : std::string());
  out.polylines = read_boundary_polys(plane_record);
  if (!out.polylines.empty() || !face_index) return out;
  if (const MeshData* mesh = meshes.find(body_name))
    if (const FaceInfo* face = find_face_info(*mesh, *face_index)) out.polylines = face->boundary_polys;
  return out;
}

}  // namespace corvalen::ui
