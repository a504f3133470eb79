#pragma once
// The kernel's part of a body's display mesh, done ahead beside other work (an import's validity check).
#include <TopoDS_Shape.hxx>

namespace corvalen {

// Meshes the shape's faces as tessellate_solid does at the display's tolerance, so that it finds them
// meshed and gives the same mesh; a shape of planar triangles, drawn as its facets, is left alone.
// Kernel work: run it guarded.
void mesh_ahead_for_display(const TopoDS_Shape& shape);

}  // namespace corvalen
