#pragma once
// Non-throwing readers for plane records that may come from files: the plane frame, the face
// index and the boundary polylines of a body face's record.
#include <optional>
#include <vector>

#include <gp_Ax3.hxx>

#include "core/tessellation/mesh_data.h"
#include "core/value.h"

namespace corvalen {

// The frame a sketch feature builds from the record: origin, normal and x_dir (defaults (0, 0, 0),
// (0, 0, 1), (1, 0, 0)), x made perpendicular to the normal, both of unit length; the face frame
// rule replaces an x_dir parallel to the normal. Empty for a non-object record, non-finite numbers
// or a zero normal.
std::optional<gp_Ax3> plane_of_record(const Value& record);

// `face_index` when it is a whole number of at least 0, else empty.
std::optional<int> read_face_index(const Value& record);

// The record's `boundary_polys` as polylines: points that are not three finite numbers are left
// out, and polylines with fewer than two points are dropped; anything not a list gives none.
std::vector<Polyline> read_boundary_polys(const Value& record);

}  // namespace corvalen
