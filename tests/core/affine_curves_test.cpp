// Plane curves under affine maps: each point of a curve's image is the map of the matching point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include "core/kernel/affine_curves.h"

namespace corvalen {
namespace {

using kernel::Affine2d;
using kernel::Curve2d;

// Three poles of degree 2 need 3 + 2 + 1 = 6 knots, which the two end knots of multiplicity 3
// supply. That multiplicity also clamps the curve, so it starts at (0, 0) and ends at (10, 0); at
// parameter 0.5 it passes through (5, 5).
Curve2d parabola_arc() {
  TColgp_Array1OfPnt2d poles(1, 3);
  poles(1) = gp_Pnt2d(0, 0);
  poles(2) = gp_Pnt2d(5, 10);
  poles(3) = gp_Pnt2d(10, 0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger multiplicities(1, 2);
  multiplicities(1) = multiplicities(2) = 3;
  return new Geom2d_BSplineCurve(poles, knots, multiplicities, 2);
}

// The name only labels a failed check, so that one of the 25 pairs of curve and map can be told
// from the others.
struct NamedCurve {
  const char* name;
  Curve2d curve;
};

struct NamedMap {
  const char* name;
  Affine2d map;
};

TEST(AffineCurves, EveryPointOfTheImageIsTheMapOfItsOriginal) {
  // The clockwise arc has its second axis turned to -y, so a rising parameter runs the other way
  // round.
  const std::vector<NamedCurve> curves = {
      {"segment", Curve2d(GCE2d_MakeSegment(gp_Pnt2d(1, 2), gp_Pnt2d(7, -3)).Value())},
      {"arc", kernel::elliptic_arc({3, 4}, {5, 0}, {0, 5}, 0.3, 2.1)},
      {"clockwise arc", kernel::elliptic_arc({3, 4}, {5, 0}, {0, -5}, -1, 1.5)},
      {"ellipse arc", kernel::elliptic_arc({0, 0}, {6, 2}, {-1, 3}, 1, 4)},
      {"spline", parabola_arc()},
  };
  // Both mirrors have a negative determinant and so reverse the sense of turning; the shear leaves
  // the axes of an arc no longer perpendicular, so they cannot serve as the image's own axes.
  const std::vector<NamedMap> maps = {
      {"identity", {}},
      {"mirror in x", Affine2d::scaling(-1, 1)},
      {"2 by 3, turned and moved",
       Affine2d::translation({10, -4}) * Affine2d::rotation(0.5) * Affine2d::scaling(2, 3)},
      {"shear", {1, 0.7, 0, 1, 0, 0}},
      {"mirror and squash", Affine2d::rotation(1) * Affine2d::scaling(0.2, -4)},
  };
  for (const NamedCurve& c : curves) {
    for (const NamedMap& m : maps) {
      // The image may have another parameter range, so points are matched by their fraction of
      // each curve's own range. This still demands the same direction and an even pace: k = 0 must
      // map to k = 0, even under a mirror.
      const Curve2d image = kernel::transformed(c.curve, m.map);
      // the point a fraction k along the curve's parameter range
      auto along = [](const Curve2d& curve, double k) {
        return curve->Value(curve->FirstParameter() + k * (curve->LastParameter() - curve->FirstParameter())).XY();
      };
      // Nine samples, both ends included.
      for (int i = 0; i <= 8; ++i) {
        const double k = i / 8.0;
        EXPECT_LT((along(image, k) - m.map.point(along(c.curve, k))).Modulus(), 1e-9)
            << c.name << " under " << m.name << " at " << k;
      }
    }
  }
}

// Conics stay exact: a circle under unequal scales is an ellipse with the scaled radii, and under a
// mirror still a circle.
TEST(AffineCurves, CirclesBecomeEllipsesOfTheScaledRadii) {
  const Curve2d circle = kernel::elliptic_arc({1, 1}, {2, 0}, {0, 2}, 0, 0, true);
  ASSERT_TRUE(circle->IsKind(STANDARD_TYPE(Geom2d_Circle)));
  // The cast gives a null handle for any other curve type, a trimmed ellipse included. Radius 2
  // becomes 2 * 3 = 6 and 2 * 2 = 4, and the centre (1, 1) moves to (3, 2).
  const Handle(Geom2d_Ellipse) ellipse =
      Handle(Geom2d_Ellipse)::DownCast(kernel::transformed(circle, Affine2d::scaling(3, 2)));
  ASSERT_FALSE(ellipse.IsNull());
  EXPECT_NEAR(ellipse->MajorRadius(), 6, 1e-12);
  EXPECT_NEAR(ellipse->MinorRadius(), 4, 1e-12);
  EXPECT_LT((ellipse->Location().XY() - gp_XY(3, 2)).Modulus(), 1e-12);
  // The major axis may point either way along x, hence the absolute value.
  EXPECT_NEAR(std::fabs(ellipse->XAxis().Direction().X()), 1, 1e-12);

  const Curve2d mirrored = kernel::transformed(circle, Affine2d::scaling(-1, 1));
  ASSERT_TRUE(mirrored->IsKind(STANDARD_TYPE(Geom2d_Circle)));
  EXPECT_NEAR(Handle(Geom2d_Circle)::DownCast(mirrored)->Radius(), 2, 1e-12);

  // axes given minor first: the longer one becomes the major axis
  const Handle(Geom2d_Ellipse) upright =
      Handle(Geom2d_Ellipse)::DownCast(kernel::elliptic_arc({0, 0}, {1, 0}, {0, 3}, 0, 0, true));
  ASSERT_FALSE(upright.IsNull());
  EXPECT_NEAR(upright->MajorRadius(), 3, 1e-12);
  EXPECT_NEAR(upright->MinorRadius(), 1, 1e-12);
  // The first axis given was x, so the major axis has to have moved to y.
  EXPECT_NEAR(std::fabs(upright->XAxis().Direction().Y()), 1, 1e-12);
}

}  // namespace
}  // namespace corvalen
