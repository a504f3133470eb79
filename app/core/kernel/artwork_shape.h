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
  std::string too_slow;     // why the first outline or shape left out for its size was
  bool unfillable = false;  // a shape left out because the kernel cannot build its faces
};

struct ShapeFill {
  TopoDS_Shape faces;      // null when nothing is filled
  FilledPolygons filled;   // what the polygons fill, which the faces' area agrees with
  double slack = 0;        // by how much the areas may differ
};

// One shape's faces in millimetres: `placement` maps its curves there, `factor` is millimetres per
// file unit. Which areas are filled is decided on fine polylines under the shape's rule; the faces
// are built from the exact curves when their area agrees, else from the polylines (with a note).
// An outline of too many segments, or a shape whose outlines cross too often, is left out with a
// note before any kernel work.
ShapeFill shape_faces(const ArtworkShape& shape, const gp_Trsf2d& placement, double factor, const std::string& path,
                         std::vector<std::string>& notes, LeftOut& left_out_shapes);

// The area of planar faces.
double area_of(const TopoDS_Shape& faces);

// The note for what a file's reading left out.
std::string left_out(const std::string& path, const std::string& what, const std::string& why);

}  // namespace corvalen::kernel
