// The one plane frame: world points and plane coordinates both ways, and the two readings of a record.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/kernel/planes.h"
#include "ui/viewport/gl_primitives.h"
#include "ui/viewport/plane_frame.h"

namespace corvalen::ui {
namespace {

// Absolute tolerance of 1e-9 on each component. The checks are EXPECT, so one call reports all the
// components that differ, and `what` tells which table row or plane failed.
void expect_near(const Vec3& actual, const Vec3& expected, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " [" << i << "]";
}

TEST(PlaneFrames, WorldAndPlaneCoordinatesRoundTrip) {
  // {r, 0, r} has length sqrt(0.5 + 0.5) = 1, which keeps the slanted frame's normal and x_dir
  // unit vectors.
  const double r = std::sqrt(0.5);
  const struct Case {
    const char* what;
    PlaneFrame frame;
    UV uv;
    // Worked by hand as origin + u * x_dir + v * y_dir. For the turned frame that is (1, 2, 3) + 2
    // * (0, 1, 0) + 5 * (-1, 0, 0) = (-4, 4, 3).
    Vec3 world;
  } cases[] = {
      {"the XY frame", {}, {3, -4}, {3, -4, 0}},
      {"lifted and turned about Z", {{1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {2, 5}, {-4, 4, 3}},
      {"the XZ plane", plane_frame_of(kernel::xz_plane()), {7, 2}, {7, 0, 2}},
      {"slanted", {{0, 0, 10}, {r, 0, r}, {r, 0, -r}, {0, 1, 0}}, {4, 1}, {4 * r, 1, 10 - 4 * r}},
  };
  for (const Case& c : cases) {
    expect_near(c.frame.point_at(c.uv.u, c.uv.v), c.world, c.what);
    const UV back = c.frame.uv_of(c.world);
    EXPECT_NEAR(back.u, c.uv.u, 1e-9) << c.what;
    EXPECT_NEAR(back.v, c.uv.v, 1e-9) << c.what;
    // A point off the plane reads as the foot of its perpendicular.
    const UV foot = c.frame.uv_of(c.world + 6.0 * c.frame.normal);
    // The normal is perpendicular to both axes, so the 6 units along it add nothing to u or v.
    EXPECT_NEAR(foot.u, c.uv.u, 1e-9) << c.what;
    EXPECT_NEAR(foot.v, c.uv.v, 1e-9) << c.what;
  }
}

TEST(PlaneFrames, OriginPlanesAreTheKernels) {
  // Same order as kOriginPlanes, since the loop pairs them by index. A plane added there needs an
  // entry here and in `names`.
  const PlaneFrame kernel_planes[] = {plane_frame_of(kernel::xy_plane()), plane_frame_of(kernel::xz_plane()),
                                      plane_frame_of(kernel::yz_plane())};
  const char* names[] = {"XY Plane", "XZ Plane", "YZ Plane"};
  for (std::size_t i = 0; i < kOriginPlanes.size(); ++i) {
    const PlaneFrame& f = kOriginPlanes[i].frame;
    EXPECT_STREQ(kOriginPlanes[i].name, names[i]);
    expect_near(f.origin, kernel_planes[i].origin, names[i]);
    expect_near(f.normal, kernel_planes[i].normal, names[i]);
    expect_near(f.x_dir, kernel_planes[i].x_dir, names[i]);
    expect_near(f.y_dir, kernel_planes[i].y_dir, names[i]);
  }
}

TEST(PlaneFrames, CirclePointsTurnFromTheXAxis) {
  // x_dir is +Y and y_dir is +Z, so a radius of 2 adds to y at angle 0 and to z at pi / 2. This
  // fixes the turning sense, from x_dir towards y_dir.
  const PlaneFrame frame{{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  expect_near(frame.circle_point(2, 0), {1, 3, 1}, "at 0");
  expect_near(frame.circle_point(2, std::numbers::pi / 2), {1, 1, 3}, "at 90 degrees");
}

TEST(PlaneFrames, StoredRecordsKeepTheirAxesAsWritten) {
  // Axes of length 5, 2 and 3, so that any normalising would show in the exact comparisons below.
  const Value record = {{"origin", {1, 2, 3}}, {"normal", {0, 0, 5}}, {"x_dir", {2, 0, 0}}, {"y_dir", {0, 3, 0}}};
  const PlaneFrame stored = stored_plane_frame(record);
  EXPECT_EQ(stored.origin, (Vec3{1, 2, 3}));
  EXPECT_EQ(stored.normal, (Vec3{0, 0, 5}));
  EXPECT_EQ(stored.x_dir, (Vec3{2, 0, 0}));
  EXPECT_EQ(stored.y_dir, (Vec3{0, 3, 0}));
  expect_near(plane_frame_of(record).x_dir, {1, 0, 0}, "the sketch feature's reading, normalised");
  // Fields fall back one by one: the two-number origin and the absent x_dir take defaults, while
  // the valid y_dir is still read.
  const PlaneFrame partial = stored_plane_frame({{"origin", {1, 2}}, {"y_dir", {0, 0, 1}}});
  EXPECT_EQ(partial.origin, (Vec3{0, 0, 0}));  // malformed: the default
  EXPECT_EQ(partial.x_dir, (Vec3{1, 0, 0}));
  EXPECT_EQ(partial.y_dir, (Vec3{0, 0, 1}));
  EXPECT_EQ(stored_plane_frame(Value("junk")).normal, (Vec3{0, 0, 1}));
}

TEST(PlaneFrames, PlanePrimitivesArePlacedPointByPoint) {
  // With x_dir = +Y and y_dir = -X, the point (1, 0) lands on (0, 1, 5) and (0, 2) on (-2, 0, 5).
  // Kind, width, colour and stipple must come through unchanged.
  const PlaneFrame frame{{0, 0, 5}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
  const Primitive3D placed = on_plane({PrimitiveKind::line_strip, 2.5f, {1, 0, 0, 1}, {{1, 0}, {0, 2}}, {},
                                       LineStipple{2, 0xF0F0}},
                                      frame);
  EXPECT_EQ(placed.kind, PrimitiveKind::line_strip);
  EXPECT_EQ(placed.width, 2.5f);
  EXPECT_EQ(placed.colour, (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(placed.stipple, (LineStipple{2, 0xF0F0}));
  EXPECT_EQ(placed.points, (std::vector<Vec3f>{{0, 1, 5}, {-2, 0, 5}}));
}

}  // namespace
}  // namespace corvalen::ui
