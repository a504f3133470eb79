/*
 * Builds plane frames from an origin and directions; when no x direction is given, face_frame
 * derives one from the normal.
 */
#include "core/kernel/planes.h"

namespace corvalen::kernel {

gp_Ax3 make_plane(const gp_XYZ& origin, const gp_XYZ& x_dir, const gp_XYZ& normal) {
  return gp_Ax3(gp_Pnt(origin), gp_Dir(normal), gp_Dir(x_dir));
}

gp_Ax3 make_plane(const gp_XYZ& origin, const gp_XYZ& normal) {
  gp_Dir n(normal);
  return make_plane(origin, face_frame(n.XYZ()).x_dir, n.XYZ());
}

gp_Ax3 xy_plane() { return make_plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}); }
// The normal is -Y so that the y axis, normal x X, comes out as +Z and sketches stand upright.
gp_Ax3 xz_plane() { return make_plane({0, 0, 0}, {1, 0, 0}, {0, -1, 0}); }
gp_Ax3 yz_plane() { return make_plane({0, 0, 0}, {0, 1, 0}, {1, 0, 0}); }

FaceFrame face_frame(const gp_XYZ& n) {
  // The reference must stay well away from the normal, or the cross product shrinks towards zero.
  gp_XYZ reference = std::abs(n.Z()) > 0.85 ? gp_XYZ(0, 1, 0) : gp_XYZ(0, 0, 1);
  gp_XYZ x = reference.Crossed(n);
  x = x.Modulus() > 1e-4 ? x / x.Modulus() : gp_XYZ(1, 0, 0);
  gp_XYZ y = n.Crossed(x);
  if (y.Modulus() > 1e-4) y /= y.Modulus();
  return {x, y};
}

gp_Pnt plane_point(const gp_Ax3& plane, double u, double v) {
  return gp_Pnt(plane.Location().XYZ() + u * plane.XDirection().XYZ() + v * plane.YDirection().XYZ());
}

}  // namespace corvalen::kernel
