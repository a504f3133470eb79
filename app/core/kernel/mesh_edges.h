#pragma once
// The edges of an indexed triangle mesh and whether it bounds a solid: a closed manifold mesh uses
// each edge in exactly two triangles, which run along it in opposite directions.
#include <array>
#include <cstddef>
#include <vector>

#include "core/kernel/stl_mesh.h"

namespace corvalen::kernel {

struct MeshEdges {
  std::vector<std::array<int, 2>> ends;          // the nodes of each edge, the lower first
  std::vector<std::array<int, 3>> of_triangle;   // each triangle's edges: sides ab, bc, ca
  std::size_t open = 0;                          // edges of one triangle only
  std::size_t crowded = 0;                       // edges of three or more triangles
  std::size_t same_way = 0;                      // edges that both their triangles run the same way

  bool closed_manifold() const { return open == 0 && crowded == 0 && same_way == 0; }
};

MeshEdges mesh_edges(const StlMesh& mesh);

// The connected parts of the mesh (triangles joined by shared edges) and the signed volume of each.
struct MeshParts {
  std::vector<int> of_triangle;
  std::vector<double> volume;
};
MeshParts mesh_parts(const StlMesh& mesh, const MeshEdges& edges);

}  // namespace corvalen::kernel
