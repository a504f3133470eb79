#pragma once
// Kernel planes: the origin planes, planes from records, and the face frame rule.
#include <string>

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "core/value.h"

namespace corvalen::kernel {

// A plane frame from origin, x direction and normal; x is made perpendicular to the normal.
// Throws Standard_ConstructionError when the directions are degenerate or parallel.
gp_Ax3 make_plane(const gp_XYZ& origin, const gp_XYZ& x_dir, const gp_XYZ& normal);

// A plane from origin and normal only, its x axis by the face frame rule.
gp_Ax3 make_plane(const gp_XYZ& origin, const gp_XYZ& normal);

gp_Ax3 xy_plane();
gp_Ax3 xz_plane();
gp_Ax3 yz_plane();

struct FaceFrame {
  gp_XYZ x_dir;
  gp_XYZ y_dir;
};

// In-plane axes of a face from its unit normal: reference +Y when |n_z| > 0.85, else +Z;
// x = reference x n (normalised, +X when degenerate), y = n x x.
FaceFrame face_frame(const gp_XYZ& normal);

// World point of sketch coordinates (u, v) on a plane.
gp_Pnt plane_point(const gp_Ax3& plane, double u, double v);

}  // namespace corvalen::kernel
