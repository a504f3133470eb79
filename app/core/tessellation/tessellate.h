#pragma once
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/tessellation/mesh_data.h"

namespace corvalen {

// The body's display and picking mesh, or nullopt when the shape gives no triangles.
std::optional<MeshData> tessellate_solid(const TopoDS_Shape& shape, double deflection = 0.05,
                                         const std::string& body_name = "Body");

}  // namespace corvalen
