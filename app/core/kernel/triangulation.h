#pragma once
// Triangle meshes of shapes and faces at a linear tolerance.
#include <array>
#include <vector>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace corvalen::kernel {

// One face's triangles: world-space nodes and 0-based index triples, counter-clockwise seen from
// outside the solid (a reversed face's triangles are flipped).
struct FaceMesh {
  std::vector<gp_Pnt> nodes;
  std::vector<std::array<int, 3>> triangles;
};

// Meshes every face of the shape at the linear tolerance (mm). The mesh is kept on the shape's
// faces; an existing mesh of another tolerance is replaced, so the result never depends on
// earlier meshing. Shapes over 500 mm across are meshed at 1e-4 of their diagonal instead, so that
// the mesh stays bounded. Throws Standard_Failure when the mesher fails.
void triangulate(const TopoDS_Shape& shape, double deflection);

// triangulate() ahead of the display: the next triangulate() of the same shape at the same tolerance
// keeps the faces' triangles while they are the ones made here, so it gives the same mesh at no cost.
void triangulate_ahead(const TopoDS_Shape& shape, double deflection);

// The face's mesh from the last triangulate(); empty when the face has none.
FaceMesh face_mesh(const TopoDS_Face& face);

}  // namespace corvalen::kernel
