#pragma once
// Which polylines of a body face are projected into a sketch drawn on that face.
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "core/tessellation/mesh_data.h"
#include "core/value.h"

namespace corvalen::ui {

struct FaceOutline {
  std::vector<Polyline> polylines;
  std::string source_edge_id;  // "<body>:<face index>"
};

// For a face record (is_surface true): its own boundary_polys, else those of the body mesh's face
// whose face_idx is the record's face_index. Nothing for other records.
FaceOutline face_outline_for_sketch(const Value& plane_record, const OrderedMap<MeshData>& meshes);

}  // namespace corvalen::ui
