#pragma once
// The faces of one artwork shape: its outlines filled together by its rule.
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Trsf2d.hxx>

#include "core/kernel/artwork.h"
#include "core/kernel/artwork_polygons.h"

namespace corvalen::kernel {

// What shape_faces left out beyond its notes, for the refusal when nothing is built.
struct LeftOut {
  bool unfillable = false;  // a shape left out because the kernel cannot build its faces
};

struct ShapeFill {
  TopoDS_Shape faces;      // null when nothing is filled
  FilledPolygons filled;   // what the polygons fill, which the faces' area agrees with
  double slack = 0;        // by how much the areas may differ
};

// One shape's faces in millimetres: `placement` maps its curves there, `factor` is millimetres per
// file unit. Which areas are filled is decided on fine polylines under the shape's rule; the faces
// are built from the exact curves when their area agrees, else from the polylines (with a note
// where they approximate curves). Outlines too busy for the kernel's cut along the exact curves
// (more than 4000 segments in one, or more than 5000 crossings) are built from the polylines at
// once; a region of more than 4000 corners is simplified first. Throws ArtworkError for outlines
// that cross each other at more than 100000 points (the polygon library too would take more than a
// few seconds) and for a region that keeps more than 4000 corners (so would the kernel's check).
ShapeFill shape_faces(const ArtworkShape& shape, const gp_Trsf2d& placement, double factor, const std::string& path,
                         std::vector<std::string>& notes, LeftOut& left_out_shapes);

// The area of planar faces.
double area_of(const TopoDS_Shape& faces);

// The note for what a file's reading left out.
std::string left_out(const std::string& path, const std::string& what, const std::string& why);

}  // namespace corvalen::kernel
