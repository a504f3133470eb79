#pragma once
// Facets without area whose three corners are distinct nodes on one line (slivers). Dropping a sliver
// leaves its long side against one neighbour and its two short sides against two others, which meet
// that neighbour's side at the sliver's middle corner (a T-junction). Splitting the neighbour at the
// middle corner mends the junction, so a mesh that was closed with its slivers is closed without them.
#include <vector>

#include "core/kernel/stl_mesh.h"

namespace corvalen::kernel {

struct Sliver {
  int from = 0, to = 0;  // the ends of the long side
  int middle = 0;        // the corner between them
};

// The sliver of three distinct nodes whose facet has no area: its longest side and the corner opposite.
Sliver sliver_of(const StlMesh& mesh, const std::array<int, 3>& facet);

// Slivers that share a side lie on one line (two back to back along their long side, or a chain of
// them). Splits every triangle side that is a side of a sliver at each corner of that line's slivers
// between its ends, so that the triangles on either side of the line meet at the same corners.
void split_at_slivers(StlMesh& mesh, const std::vector<Sliver>& slivers);

}  // namespace corvalen::kernel
