// The plane-geometry helpers that sketch picks, dimensions and screen picks share.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/sketcher/sketch_geometry.h"

namespace corvalen {
namespace {

// Runs the plane-geometry helpers on fixed points and segments and compares the results with
// values worked out by hand. Parameter and distance are checked on the same inputs, including
// segments too short to have a direction.
TEST(SketchGeometry, DistancesToSegments) {
  const struct Case {
    const char* what;
    UV p, a, b;
    // This limit is a squared length: 0.0001 means 0.01, so a segment 0.001 long counts as a point
    // and one 0.02 long does not.
    double min_length_sq;
    std::optional<double> t;
    double distance;
  } cases[] = {
      {"beside the middle", {5, 3}, {0, 0}, {10, 0}, 0.0, 0.5, 3.0},
      {"beyond the far end", {13, 4}, {0, 0}, {10, 0}, 0.0, 1.0, 5.0},
      {"before the near end", {-3, -4}, {0, 0}, {10, 0}, 0.0, 0.0, 5.0},
      {"on a slanted segment", {0, 2}, {0, 0}, {2, 2}, 0.0, 0.5, std::sqrt(2.0)},
      {"a zero-length segment is its point", {3, 4}, {0, 0}, {0, 0}, 0.0, std::nullopt, 5.0},
      {"shorter than the limit", {3, 4}, {0, 0}, {0.001, 0}, 0.0001, std::nullopt, 5.0},
      {"longer than the limit", {0.001, 1}, {0, 0}, {0.02, 0}, 0.0001, 0.05, 1.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> t = nearest_segment_parameter(c.p, c.a, c.b, c.min_length_sq);
    // Stops before the parameters are compared, so *c.t is read only when it holds a value.
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.what;
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-12) << c.what;
    }
    EXPECT_NEAR(distance_to_segment(c.p, c.a, c.b, c.min_length_sq), c.distance, 1e-12) << c.what;
  }
}

TEST(SketchGeometry, PointsAndDistancesOnAPlane) {
  EXPECT_EQ(distance({1, 2}, {4, 6}), 5.0);
  EXPECT_EQ(distance({4, 6}, {1, 2}), 5.0);
  // A quarter of the way: 2 + 0.25 * 4 = 3 and 0 + 0.25 * 8 = 2.
  const UV quarter = point_on_segment({2, 0}, {6, 8}, 0.25);
  EXPECT_EQ(quarter.u, 3.0);
  EXPECT_EQ(quarter.v, 2.0);
  const UV end = point_on_segment({2, 0}, {6, 8}, 1.0);
  EXPECT_EQ(end.u, 6.0);
  EXPECT_EQ(end.v, 8.0);
}

}  // namespace
}  // namespace corvalen
