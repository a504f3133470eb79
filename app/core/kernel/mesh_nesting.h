#pragma once
// The solids that the closed parts of a mesh bound. A part inside an odd number of others is a cavity
// of the part just around it; any other part is the outer shell of a solid. Each part faces the way
// its place asks (outer shells outward, cavities inward), whichever way the file runs its facets.
#include <vector>

#include "core/kernel/mesh_edges.h"

namespace corvalen::kernel {

struct MeshSolids {
  std::vector<bool> reversed;      // per part: built the other way round from the file's facets
  std::vector<int> solid_of_part;  // per part: the solid it is the outer shell or a cavity of
  std::vector<std::size_t> order;  // the parts, larger volumes first: each outer shell before its cavities
  int count = 0;                   // solids
  double volume = 0.0;             // the outer shells' volumes less their cavities'
};

// Parts of a closed manifold mesh that do not cross one another.
MeshSolids mesh_solids(const StlMesh& mesh, const MeshParts& parts);

}  // namespace corvalen::kernel
