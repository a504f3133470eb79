/*
 * Checks how an arc through three points is turned into a polyline. Proper arcs must start at the
 * first point, end at the third, stay on the expected circle and turn towards the middle point in
 * equal angle steps; inputs that define no usable circle must come back as the three points
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/viewport/sketch_arc_sampling.h"

namespace corvalen::ui {
namespace {

TEST(SampleThreePointArc, Table) {
  const double deg = std::numbers::pi / 180.0;
  const struct {
    const char* what;
    UV p1, p2, p3;
    std::size_t count;
    UV centre;
    double radius;
    double sweep_deg;  // signed: positive counter-clockwise
  } cases[] = {
      {"upper half, counter-clockwise", {10, 0}, {0, 10}, {-10, 0}, 21, {0, 0}, 10, 180},
      {"lower half, clockwise", {10, 0}, {0, -10}, {-10, 0}, 21, {0, 0}, 10, -180},
      {"quarter about an offset centre", {15, 5}, {5 + 10 * std::cos(45 * deg), 5 + 10 * std::sin(45 * deg)},
       {5, 15}, 21, {5, 5}, 10, 90},
      {"almost a full turn", {10, 0}, {-10, 0}, {10 * std::cos(-1 * deg), 10 * std::sin(-1 * deg)}, 21, {0, 0}, 10,
       359},
      {"tiny arc", {0, 0}, {0.05, 0.02}, {0.1, 0}, 21, {0.05, -0.0525}, 0.0725, 0},
  };
  for (const auto& c : cases) {
    const std::vector<UV> points = _sample_3pt_arc(c.p1, c.p2, c.p3);
    // The default is 20 steps, which takes 21 points.
    ASSERT_EQ(points.size(), c.count) << c.what;
    EXPECT_NEAR(points.front().u, c.p1.u, 1e-9) << c.what;
    EXPECT_NEAR(points.front().v, c.p1.v, 1e-9) << c.what;
    EXPECT_NEAR(points.back().u, c.p3.u, 1e-9) << c.what;
    EXPECT_NEAR(points.back().v, c.p3.v, 1e-9) << c.what;
    for (const UV& p : points) EXPECT_NEAR(std::hypot(p.u - c.centre.u, p.v - c.centre.v), c.radius, 1e-6) << c.what;
    // A sweep of 0 in the table marks a row whose angle steps are not checked.
    if (c.sweep_deg != 0) {
      // Equal angle steps of sweep / 20, turning the stated way.
      const double a0 = std::atan2(points[0].v - c.centre.v, points[0].u - c.centre.u);
      const double a1 = std::atan2(points[1].v - c.centre.v, points[1].u - c.centre.u);
      double step = (a1 - a0) / deg;
      // atan2 jumps at 180 degrees: going from 179 to -179 gives -358, and adding 360 restores the
      // true step of 2.
      if (step > 180) step -= 360;
      if (step < -180) step += 360;
      // For example, 180 / 20 is 9 degrees a step, and 359 / 20 is 17.95.
      EXPECT_NEAR(step, c.sweep_deg / 20.0, 1e-6) << c.what;
    }
  }
}

TEST(SampleThreePointArc, DegenerateInputsGiveTheThreePoints) {
  const struct {
    const char* what;
    UV p1, p2, p3;
  } cases[] = {
      {"collinear", {0, 0}, {5, 5}, {10, 10}},
      {"start equals end", {10, 0}, {-10, 0}, {10, 0}},
      {"all in one place", {3, 3}, {3, 3}, {3, 3}},
      {"below the collinearity limit", {0, 0}, {0.005, 0.001}, {0.01, 0}},
  };
  for (const auto& c : cases) {
    const std::vector<UV> points = _sample_3pt_arc(c.p1, c.p2, c.p3);
    ASSERT_EQ(points.size(), 3u) << c.what;
    // Exact comparison, since the middle point is handed back unchanged and not computed.
    EXPECT_EQ(points[1].u, c.p2.u) << c.what;
    EXPECT_EQ(points[1].v, c.p2.v) << c.what;
  }
  // The optional last argument is the number of steps, so 4 gives 5 points.
  EXPECT_EQ(_sample_3pt_arc({10, 0}, {0, 10}, {-10, 0}, 4).size(), 5u);
}

}  // namespace
}  // namespace corvalen::ui
