/*
 * Builds 2D affine maps and carries curves through them, keeping conics exact. transformed() picks
 * a route by the curve under any trimming: segments are rebuilt from mapped ends, conics pass
 * their mapped semi-axes to elliptic_arc(), and the rest become B-splines with mapped poles.
 * elliptic_arc() recovers perpendicular axes from the two vectors, which a shear or unequal scale
 * may have skewed.
 */
#include "core/kernel/affine_curves.h"

#include <GCE2d_MakeSegment.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax22d.hxx>

#include <algorithm>
#include <cmath>

namespace corvalen::kernel {

Affine2d Affine2d::translation(const gp_XY& by) { return {1, 0, 0, 1, by.X(), by.Y()}; }

Affine2d Affine2d::rotation(double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {c, -s, s, c, 0, 0};
}

Affine2d Affine2d::scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

gp_XY Affine2d::point(const gp_XY& p) const { return vector(p) + gp_XY(dx, dy); }

// Leaves out the translation, as directions and semi-axes need; point() adds it.
gp_XY Affine2d::vector(const gp_XY& v) const { return {xx * v.X() + xy * v.Y(), yx * v.X() + yy * v.Y()}; }

double Affine2d::determinant() const { return xx * yy - xy * yx; }

// The columns are the images of inner's axes. Order matters: translation (5, 0) * scaling (2, 2)
// sends (1, 0) to (7, 0), the reverse product to (12, 0).
Affine2d operator*(const Affine2d& outer, const Affine2d& inner) {
  const gp_XY column_x = outer.vector({inner.xx, inner.yx});
  const gp_XY column_y = outer.vector({inner.xy, inner.yy});
  const gp_XY moved = outer.point({inner.dx, inner.dy});
  return {column_x.X(), column_y.X(), column_x.Y(), column_y.Y(), moved.X(), moved.Y()};
}

Curve2d elliptic_arc(const gp_XY& centre, const gp_XY& u, const gp_XY& v, double first, double last, bool whole) {
  // At t0 the point lies farthest from the centre: c + cos(t - t0) * p + sin(t - t0) * q with p the
  // major and q the minor semi-axis, perpendicular to each other.
  const double t0 = 0.5 * std::atan2(2 * u.Dot(v), u.SquareModulus() - v.SquareModulus());
  const gp_XY p = std::cos(t0) * u + std::sin(t0) * v;
  const gp_XY q = -std::sin(t0) * u + std::cos(t0) * v;
  const double major = p.Modulus();
  // Rounding can leave q a hair longer than p on a near circle, and an ellipse needs major >=
  // minor.
  const double minor = std::min(q.Modulus(), major);
  // Written as negated comparisons so that zero vectors and NaN are refused too.
  if (!(minor > 1e-12 * major) || !(std::fabs(u.Crossed(v)) > 1e-12 * u.SquareModulus()))
    throw Standard_Failure("The ellipse's axes are parallel.");
  // Taking both directions keeps the handedness of p and q, and so the running sense of a mirrored
  // curve.
  const gp_Ax22d axes{gp_Pnt2d(centre), gp_Dir2d(p), gp_Dir2d(q)};
  Curve2d basis;
  if (major - minor <= 1e-12 * major)
    basis = new Geom2d_Circle(axes, major);
  else
    basis = new Geom2d_Ellipse(axes, major, minor);
  if (whole) return basis;
  // The basis curve's zero lies at t0, so both ends shift by it. A whole curve is returned
  // unshifted and starts at the major axis.
  return new Geom2d_TrimmedCurve(basis, first - t0, last - t0);
}

Curve2d transformed(const Curve2d& curve, const Affine2d& map) {
  Curve2d basis = curve;
  double first = curve->FirstParameter();
  double last = curve->LastParameter();
  const bool trimmed = curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve));
  if (trimmed) basis = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
  if (trimmed && basis->IsKind(STANDARD_TYPE(Geom2d_Line))) {
    const gp_XY a = map.point(curve->Value(first).XY());
    const gp_XY b = map.point(curve->Value(last).XY());
    return Curve2d(GCE2d_MakeSegment(gp_Pnt2d(a), gp_Pnt2d(b)).Value());
  }
  if (basis->IsKind(STANDARD_TYPE(Geom2d_Circle)) || basis->IsKind(STANDARD_TYPE(Geom2d_Ellipse))) {
    const Handle(Geom2d_Conic) conic = Handle(Geom2d_Conic)::DownCast(basis);
    double a = 0, b = 0;
    if (const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(basis); !circle.IsNull()) {
      a = b = circle->Radius();
    } else {
      const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(basis);
      a = ellipse->MajorRadius();
      b = ellipse->MinorRadius();
    }
    // A conic is centre + cos t * a * X + sin t * b * Y, so mapping the centre and the two scaled
    // axes maps every point at an unchanged t.
    const gp_Ax22d& axes = conic->Position();
    return elliptic_arc(map.point(axes.Location().XY()), map.vector(a * axes.XDirection().XY()),
                        map.vector(b * axes.YDirection().XY()), first, last, !trimmed);
  }
  Handle(Geom2d_BSplineCurve) spline = Geom2dConvert::CurveToBSplineCurve(curve);
  // The conversion may hand back the caller's own spline, and SetPole would then change it.
  if (spline == curve) spline = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
  // An affine map of a B-spline is the same spline with mapped poles; knots and weights stay as
  // they are.
  for (int i = 1; i <= spline->NbPoles(); ++i) spline->SetPole(i, gp_Pnt2d(map.point(spline->Pole(i).XY())));
  return spline;
}

}  // namespace corvalen::kernel
