#pragma once
// Thickening of an open curve into a flat band.
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

namespace corvalen::kernel {

// One planar face in the plane covering everything within width / 2 of the curve's wires (or,
// without wires, its edges): the curve offset to both sides with rounded ends, closed into a
// face. A null face when the curve is empty or the offset fails.
TopoDS_Face curve_band(const TopoDS_Shape& curve, const gp_Ax3& plane, double width);

}  // namespace corvalen::kernel
