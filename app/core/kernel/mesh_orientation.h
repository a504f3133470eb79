#pragma once
// Facets turned to agree with their neighbours. In a closed mesh every edge belongs to two facets, which
// run it in opposite directions when both face the same side of their shell; a writer that turned some
// facets round breaks that. Within each connected part the facets fewer in number are turned to agree
// with the others; which side of the part is its outside is left to the nesting (mesh_nesting).
#include <cstddef>

#include "core/kernel/mesh_edges.h"

namespace corvalen::kernel {

// For a mesh whose every edge belongs to exactly two facets: turns facets so that each edge is run both
// ways, keeping `edges` in step (its triangles' sides and its count of edges run the same way, which stays
// above zero only where a part has no consistent side at all). Gives the number of facets turned.
std::size_t turn_facets_to_agree(StlMesh& mesh, MeshEdges& edges);

}  // namespace corvalen::kernel
