#pragma once
// Whole-shape transforms about the world origin; each returns a new shape.
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_XYZ.hxx>

namespace corvalen::kernel {

// Mirror image about the plane through the world origin with the given normal.
TopoDS_Shape mirrored(const TopoDS_Shape& shape, const gp_Dir& plane_normal);

// Rotation by the angles in degrees about the world X, then Y, then Z axis (all through the
// origin), followed by the translation.
TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_XYZ& translation, const gp_XYZ& angles_deg);

// Uniform scale about the world origin.
TopoDS_Shape scaled(const TopoDS_Shape& shape, double factor);

}  // namespace corvalen::kernel
