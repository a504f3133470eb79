#pragma once
// The display meshes of several bodies at once.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/tessellation/mesh_data.h"

namespace corvalen {

// One body to mesh: its name and its shape.
using NamedShape = std::pair<std::string, TopoDS_Shape>;

// tessellate_solid of each body at the tolerance, one result per body in the same order (nullopt
// where the body gives no mesh); the same results and log lines, in the same order, as meshing them
// one after another. Bodies that share no face or edge with another are meshed side by side; the
// mesher keeps its triangles on the faces, so bodies that share some are meshed one after another.
std::vector<std::optional<MeshData>> tessellate_bodies(const std::vector<NamedShape>& bodies, double deflection);

}  // namespace corvalen
