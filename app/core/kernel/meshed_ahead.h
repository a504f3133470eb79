#pragma once
// Shapes meshed ahead of their display (triangulate_ahead), so that the display's triangulate()
// takes their faces' triangles as they are.
#include <Poly_Triangulation.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace corvalen::kernel {

// The triangulations of the shape's faces in the explorer's order (handles, so that a replaced one
// is never mistaken for a new one at the same address).
std::vector<Handle(Poly_Triangulation)> face_triangulations(const TopoDS_Shape& shape);

// Records the triangulations the shape's faces hold now, meshed at this tolerance. Safe from any thread.
void remember_meshed_ahead(const TopoDS_Shape& shape, double deflection);

// Whether the shape was recorded at this tolerance and every face still holds the triangulation it
// held then; the record is let go either way. Safe from any thread.
bool take_meshed_ahead(const TopoDS_Shape& shape, double deflection);

}  // namespace corvalen::kernel
