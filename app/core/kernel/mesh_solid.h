#pragma once
// A solid straight from a closed manifold triangle mesh: one vertex per node, one straight edge per mesh
// edge shared by its two triangles, one planar face per triangle, one closed shell per connected part.
// No sewing and no validity analysis: the mesh check (mesh_edges) has already shown that each shell
// closes. The shells make the solids of mesh_solids (outer shells with their cavities): one solid, or
// a compound when there are several.
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include "core/kernel/mesh_nesting.h"

namespace corvalen::kernel {

// The shapes the build makes along the way. The caller holds them outside its guard, so that a signal's
// jump out of the kernel leaves nothing of ours behind.
struct MeshShapes {
  std::vector<TopoDS_Vertex> vertices;
  std::vector<TopoDS_Edge> edges;
  std::vector<TopoDS_Shell> shells;
  std::vector<TopoDS_Solid> solids;
};

// The solids of a closed manifold mesh, each part built the way `solids` faces it. Kernel work: run it
// guarded. Reports progress from `from` to 1.
TopoDS_Shape mesh_solid(const StlMesh& mesh, const MeshEdges& edges, const MeshParts& parts,
                        const MeshSolids& solids, MeshShapes& made, double from);

}  // namespace corvalen::kernel
