/*
 * Checks the arithmetic of the extrude arrow without a window: pointer positions and matrices go
 * in, distances and hits come out. Activation sets the base and resets the state, start_drag fixes
 * the screen axis and the scale, and update_drag then turns pointer movement along that axis into
 * a rounded, limited distance until end_drag. Pointer positions are in logical pixels while the
 * viewport is in device pixels, so the projected cases run at two pixel ratios.
 */
#include <gtest/gtest.h>

#include "ui/viewport/extrude_gizmo.h"

namespace corvalen::ui {
namespace {

// The value is rounded in steps of 0.5, and a tie goes to the even step. 25.25 is 50.5 steps and
// becomes 50, or 25.0; 25.75 is 51.5 steps and becomes 52, or 26.0.
TEST(ExtrudeGizmoRounding, HalvesGoToTheEvenHalfMillimetre) {
  struct Case {
    double in, out;
  } cases[] = {{25.25, 25.0}, {25.75, 26.0}, {2.25, 2.0}, {2.75, 3.0}, {-2.25, -2.0}, {-2.75, -3.0},
               {0.2, 0.0},    {0.3, 0.5},    {10.0, 10.0}, {-0.25, 0.0}, {7.4, 7.5}};
  for (const Case& c : cases) EXPECT_EQ(round_to_half_mm(c.in), c.out) << c.in;
}

TEST(ExtrudeGizmoDrag, OneCoordinateDragsAlongScreenUpWithRoundingAndClamping) {
  ExtrudeArrowGizmo gizmo;
  gizmo.set_active(true, {0, 0, 0});
  // Before start_drag the call hands back the current distance, here the default 25 that
  // activation set.
  EXPECT_EQ(gizmo.update_drag(100), 25.0);  // not dragging yet
  gizmo.start_drag(100);
  EXPECT_EQ(gizmo.drag_start_x, 0.0);
  EXPECT_EQ(gizmo.drag_start_y, 100.0);
  EXPECT_EQ(gizmo.update_drag(99.75, std::nullopt, 1.0), 25.0);  // 25.25 -> 25.0
  EXPECT_EQ(gizmo.update_drag(99.25, std::nullopt, 1.0), 26.0);  // 25.75 -> 26.0
  EXPECT_EQ(gizmo.update_drag(90), 30.0);                         // 10 px up at 0.5 mm/px
  // 5100 px up at 0.5 mm per pixel would add 2550 mm; the result stops at 1000. The other
  // direction stops at -1000.
  EXPECT_EQ(gizmo.update_drag(-5000), 1000.0);
  EXPECT_EQ(gizmo.update_drag(5000), -1000.0);
  gizmo.end_drag();
  EXPECT_FALSE(gizmo.is_dragging);
  // After end_drag a pointer position no longer has an effect, and the last distance stays.
  EXPECT_EQ(gizmo.update_drag(0), -1000.0);
}

// World x in -100..100 mm fills the viewport, the eye looking down -z.
struct FlatView {
  Mat4 modelview = identity_matrix();
  // Scaling by 0.01 maps 100 mm to 1 in clip space. The 200 mm across then fill 400 logical
  // pixels, which makes 2 px per mm.
  Mat4 projection{0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 1};
  GlViewport viewport;
  double dpr;
  // The viewport grows with the ratio, while the tests keep the same logical pointer positions.
  // The results must therefore be equal at both ratios.
  explicit FlatView(double ratio) : viewport{0, 0, int(400 * ratio), int(400 * ratio)}, dpr(ratio) {}
};

class ExtrudeGizmoDevicePixels : public testing::TestWithParam<double> {};

TEST_P(ExtrudeGizmoDevicePixels, ScreenAxisFollowsTheProjectedArrow) {
  FlatView view(GetParam());
  ExtrudeArrowGizmo gizmo;
  gizmo.direction = {1, 0, 0};
  gizmo.set_active(true, {0, 0, 0});
  // The 100 mm step projects to 200 logical px pointing right.
  gizmo.start_drag(200, 200, view.modelview, view.projection, view.viewport, view.dpr);
  EXPECT_NEAR(gizmo.screen_axis[0], 1.0, 1e-12);
  EXPECT_NEAR(gizmo.screen_axis[1], 0.0, 1e-12);
  EXPECT_NEAR(gizmo.world_scale, 0.5, 1e-12);
  // 20 px along the axis at 0.5 mm per pixel add 10 mm to the starting 25.
  EXPECT_EQ(gizmo.update_drag(220, 200), 35.0);
  // Movement across the axis adds nothing, and the distance is measured from the start of the
  // drag, not from the previous update.
  EXPECT_EQ(gizmo.update_drag(200, 220), 25.0);

  // Pointing at the eye: the straight-up default, 0.5 mm per pixel.
  gizmo.direction = {0, 0, 1};
  // Activating again puts the distance back to 25, so the 10 px upward drag below ends at 30.
  gizmo.set_active(true, {0, 0, 0});
  gizmo.start_drag(200, 200, view.modelview, view.projection, view.viewport, view.dpr);
  EXPECT_EQ(gizmo.screen_axis, (std::array<double, 2>{0.0, -1.0}));
  EXPECT_EQ(gizmo.update_drag(200, 190), 30.0);
}

TEST_P(ExtrudeGizmoDevicePixels, HitsWithin35PxOfTheTipAnd26PxOfTheShaft) {
  FlatView view(GetParam());
  ExtrudeArrowGizmo gizmo;
  gizmo.direction = {1, 0, 0};
  gizmo.set_active(true, {0, 0, 0});  // tip 25 mm right: 50 logical px right of the centre
  auto hit = [&](double x, double y) {
    return gizmo.hit_test(x, y, view.modelview, view.projection, view.viewport, view.dpr);
  };
  // 34 px past the tip is already outside the 26 px reach of the shaft, so only the wider reach of
  // the tip can give this hit.
  EXPECT_TRUE(hit(250 + 34, 200));
  EXPECT_FALSE(hit(250 + 36, 200));
  EXPECT_TRUE(hit(225, 200 + 25));
  // This point is about 37 px from the tip, since 25 across and 27 down give 36.8. It therefore
  // misses both the tip and the shaft.
  EXPECT_FALSE(hit(225, 200 + 27));
  EXPECT_TRUE(hit(200, 200));
  gizmo.visible = false;
  EXPECT_FALSE(hit(250, 200));
}

INSTANTIATE_TEST_SUITE_P(Ratios, ExtrudeGizmoDevicePixels, testing::Values(1.0, 2.0));

TEST(ExtrudeGizmoHit, PointsBeyondTheClipRangeAreNotHit) {
  FlatView view(1.0);
  ExtrudeArrowGizmo gizmo;
  // At z = -150 the base lands at -1.5 in clip space and the tip at -1.25, both outside -1 to 1.
  // On screen they would fall exactly under the pointer, so only the depth rules the hit out.
  gizmo.set_active(true, {0, 0, -150});
  EXPECT_FALSE(gizmo.hit_test(200, 200, view.modelview, view.projection, view.viewport));
}

// Activation scales the direction to unit length, replaces a zero direction with +z, clears the
// hover and sets the distance to the one given, or to 25 when none is. Deactivation puts the base
// back at the origin.
TEST(ExtrudeGizmoState, ActivationNormalisesAndResets) {
  ExtrudeArrowGizmo gizmo;
  gizmo.direction = {0, 0, 5};
  gizmo.distance = 80;
  gizmo.is_hovered = true;
  gizmo.set_active(true, {1, 2, 3}, 40);
  EXPECT_EQ(gizmo.direction, (Vec3{0, 0, 1}));
  EXPECT_EQ(gizmo.distance, 40);
  EXPECT_FALSE(gizmo.is_hovered);
  gizmo.set_active(false);
  EXPECT_EQ(gizmo.base_pos, (std::array<float, 3>{0, 0, 0}));
  gizmo.direction = {0, 0, 0};
  gizmo.set_active(true, {1, 1, 1});
  EXPECT_EQ(gizmo.distance, 25.0);
  EXPECT_EQ(gizmo.direction, (Vec3{0, 0, 1}));
}

// Distances shorter than 2 mm are drawn as 2 mm on the side of their sign, and 0 counts as
// positive: from base z = 10, -0.5 puts the tip at 8 and 0 puts it at 12.
TEST(ExtrudeGizmoState, TipStaysAtLeastTwoMillimetresFromTheBase) {
  ExtrudeArrowGizmo gizmo;
  gizmo.set_active(true, {0, 0, 10});
  for (auto [d, z] : {std::pair{0.0, 12.0}, std::pair{-0.5, 8.0}, std::pair{1.9, 12.0}, std::pair{30.0, 40.0},
                      std::pair{-30.0, -20.0}}) {
    gizmo.distance = d;
    EXPECT_NEAR(gizmo.get_tip_pos()[2], z, 1e-12) << d;
  }
}

}  // namespace
}  // namespace corvalen::ui
