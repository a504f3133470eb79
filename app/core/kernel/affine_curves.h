#pragma once
// Plane curves carried through any affine map of the plane (unequal scales, mirrors, shears), which
// gp_Trsf2d cannot describe. Conics stay exact: a circle under unequal scales becomes an ellipse.
#include <gp_XY.hxx>

#include "core/kernel/planar_regions.h"

namespace corvalen::kernel {

// p' = (xx * x + xy * y + dx, yx * x + yy * y + dy)
struct Affine2d {
  double xx = 1, xy = 0, yx = 0, yy = 1;
  double dx = 0, dy = 0;

  static Affine2d translation(const gp_XY& by);
  static Affine2d rotation(double radians);
  static Affine2d scaling(double sx, double sy);

  gp_XY point(const gp_XY& p) const;
  gp_XY vector(const gp_XY& v) const;
  double determinant() const;
};

// `outer` after `inner`.
Affine2d operator*(const Affine2d& outer, const Affine2d& inner);

// The ellipse centre + cos t * u + sin t * v (u and v any two vectors that are not parallel), from
// t = first to t = last, or whole when `whole` is set. It runs as t does, so a clockwise pair of u
// and v makes a clockwise curve; equal perpendicular axes make a circle. Throws Standard_Failure
// when u and v are parallel.
Curve2d elliptic_arc(const gp_XY& centre, const gp_XY& u, const gp_XY& v, double first, double last,
                     bool whole = false);

// The curve's image under the map, running the same way. Lines stay lines, circles and ellipses
// (whole or trimmed) become circles or ellipses, any other curve an equal B-spline.
Curve2d transformed(const Curve2d& curve, const Affine2d& map);

}  // namespace corvalen::kernel
