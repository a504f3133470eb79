#pragma once
// A shape whose every face is a planar triangle (a body made from a mesh), read back as an indexed
// mesh in the shape's own face and edge order, so that the display can draw the facets as they are.
#include <array>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/kernel/stl_mesh.h"

namespace corvalen::kernel {

struct FacetedShape {
  StlMesh mesh;  // triangle t is face t (indexed_faces), counter-clockwise seen from outside
  // The faces of each edge (indexed_edges order): up to two, -1 where there is none; `faces` counts all.
  struct EdgeFaces {
    std::array<int, 2> ends{};
    std::array<int, 2> face{-1, -1};
    int faces = 0;
  };
  std::vector<EdgeFaces> edges;
};

// Fills `out` (held by the caller, outside its guard: this is kernel work); false when the shape has no
// face or a face that is not a planar triangle.
bool faceted_shape(const TopoDS_Shape& shape, FacetedShape& out);

}  // namespace corvalen::kernel
