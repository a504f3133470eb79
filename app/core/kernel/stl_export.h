#pragma once
// The triangles an STL export writes: one watertight mesh without facets of zero area.
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/kernel/stl_mesh.h"

namespace corvalen::kernel {

// Every face's triangles of the shape's current mesh over shared nodes (corners at the same place
// are one node). A facet without area (the mesher leaves some where a fillet meets a corner) is
// removed by collapsing its shortest edge, which keeps the surface closed.
StlMesh export_triangles(const TopoDS_Shape& shape);

// Writes the shape's triangles as binary STL: a body made from a mesh (every face a planar triangle)
// gives its facets as they are, any other shape is meshed and gives export_triangles(). Whether the
// file was written; false also when the work was asked to stop (core/progress.h), which it looks at
// while meshing and writing.
bool write_stl(const TopoDS_Shape& shape, const std::string& path, double deflection, double angle);

}  // namespace corvalen::kernel
