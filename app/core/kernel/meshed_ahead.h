#pragma once
// Shapes meshed ahead of their display (triangulate_ahead), so that the display's triangulate()
// takes their faces' triangles as they are.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// Records the triangulations the shape's faces hold now, meshed at this tolerance. Safe from any thread.
void remember_meshed_ahead(const TopoDS_Shape& shape, double deflection);

// Whether the shape was recorded at this tolerance and every face still holds the triangulation it
// held then; the record is let go either way. Safe from any thread.
bool take_meshed_ahead(const TopoDS_Shape& shape, double deflection);

}  // namespace corvalen::kernel
