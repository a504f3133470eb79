/*
 * Checks the revolve feature by the volume, extent and error text it leaves behind. The fixture
 * fills a context with square sketches beside the axes; a test builds a feature from parameters,
 * computes it against that context and reads the resulting body by name. Most expected volumes are
 * sums of plain boxes and one ring, so they can be worked out by hand. Bodies stay in the context
 * between computations within a test, and a later step may therefore start from an earlier result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/features/modeling_context.h"
#include "core/features/revolve_feature.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;

constexpr double kPi = 3.14159265358979323846;
// A 10 x 10 square whose near edge lies 10 mm from the axis sweeps a ring of this volume.
const double kRingVolume = kPi * (20 * 20 - 10 * 10) * 10;

struct RevolveTest : ::testing::Test {
  ModelingContext context;
  void SetUp() override {
    // Squares 10..20 mm away from the X, Y and Z axis respectively, in a plane holding that axis.
    context.sketches.set("Off X", rectangle_record(kernel::xy_plane(), 10, 10, 5, 15));
    // The last two numbers are the centre of the square in its plane: (15, 5) with sides of 10
    // spans x from 10 to 20 and y from 0 to 10.
    context.sketches.set("Off Y", rectangle_record(kernel::xy_plane(), 10, 10, 15, 5));
    context.sketches.set("Off Z", rectangle_record(kernel::xz_plane(), 10, 10, 15, 5));
  }
  RevolveFeature revolve(RevolveParams params) { return RevolveFeature("Revolve", std::move(params)); }
};

// Comparing the dumped text pins the key order, the angle as a floating-point number and the null
// for a target that isn't set.
TEST(RevolveParameters, ConstructorStoresTheKeysInOrderWithDefaults) {
  RevolveFeature feature;
  EXPECT_EQ(feature.name, "Revolve");
  EXPECT_EQ(feature.feature_type, FeatureType::REVOLVE);
  EXPECT_EQ(feature.parameters.dump(),
            R"({"sketch_name":"Sketch 1","axis":"Z","angle":360.0,"operation":"New Body","target_body":null})");
}

// The volume is given as a share of the full ring, so a 90 degree turn expects 90 / 360 = 0.25. A
// negative angle yields the same positive volume, and 400 degrees gives one full ring, not 1.11 of
// it. A lower-case x works like X, and W gives the ring that Z does.
struct AxisCase {
  std::string sketch, axis;
  double angle;
  double volume_fraction;
};

TEST_F(RevolveTest, AboutEachAxisAndAPartialAngle) {
  const AxisCase cases[] = {
      {"Off X", "X", 360, 1.0}, {"Off Y", "Y", 360, 1.0}, {"Off Z", "Z", 360, 1.0},
      {"Off X", "x", 360, 1.0}, {"Off Z", "W", 360, 1.0}, {"Off Z", "Z", 90, 0.25},
      {"Off Z", "Z", -90, 0.25}, {"Off Z", "Z", 400, 1.0},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.sketch + " about " + c.axis);
    // Without this, the body of an earlier round could be the one measured as Body 1.
    context.bodies.clear();
    RevolveFeature feature = revolve({c.sketch, c.axis, c.angle, "New Body", std::nullopt});
    ASSERT_TRUE(compute_checked(feature, context));
    EXPECT_NEAR(body_volume(context, "Body 1"), kRingVolume * c.volume_fraction, 1e-3);
  }
}

// The sketch lies in the XZ plane, so reaching 20 in Y shows that the square really swept around
// Z, while its height from 0 to 10 is unchanged.
TEST_F(RevolveTest, FullTurnAboutZIsARingAroundTheAxis) {
  RevolveFeature feature = revolve({"Off Z", "Z", 360, "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  kernel::Bounds b = body_bounds(context, "Body 1");
  EXPECT_NEAR(b.min.X(), -20, 1e-6);
  EXPECT_NEAR(b.max.Y(), 20, 1e-6);
  EXPECT_NEAR(b.min.Z(), 0, 1e-6);
  EXPECT_NEAR(b.max.Z(), 10, 1e-6);
}

TEST_F(RevolveTest, JoinAndCutActOnTheLastBodyWhenTheTargetIsMissing) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  context.bodies.set("Body 2", box({-30, -30, 0}, 60, 60, 5));
  RevolveFeature cut = revolve({"Off Z", "Z", 360, "Cut", "Ghost"});
  ASSERT_TRUE(compute_checked(cut, context));
  // The plate fills z from 0 to 5 and the ring z from 0 to 10, so the cut takes the lower half of
  // the ring: 18000 - 4712.39 = 13287.61.
  EXPECT_NEAR(body_volume(context, "Body 2"), 60 * 60 * 5 - kRingVolume / 2, 1e-3);
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, 1e-6);

  RevolveFeature join = revolve({"Off Z", "Z", 360, "Join", std::nullopt});
  ASSERT_TRUE(compute_checked(join, context));
  // The join fills the groove again and adds the upper half above the plate, giving 18000 +
  // 4712.39.
  EXPECT_NEAR(body_volume(context, "Body 2"), 60 * 60 * 5 + kRingVolume / 2, 1e-3);

  // A target that exists wins over the last body. The box starts at x = 100, far outside the
  // ring's radius of 20, so the two volumes simply add up.
  RevolveFeature named = revolve({"Off Z", "Z", 360, "Join", "Body 1"});
  ASSERT_TRUE(compute_checked(named, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000 + kRingVolume, 1e-3);
}

TEST_F(RevolveTest, CombinationFailures) {
  context.bodies.set("Body 1", box({-5, -5, 0}, 10, 10, 10));  // inside the ring's hole
  RevolveFeature intersect = revolve({"Off Z", "Z", 360, "Intersect", std::nullopt});
  EXPECT_FALSE(compute_checked(intersect, context));
  EXPECT_EQ(intersect.error_message, "Unknown operation 'Intersect'.");

  // Its farthest corner is about 14.04 from the axis, between the radii 10 and 20, so the cut
  // leaves nothing. The failure must keep the old body, hence the volume of 8 afterwards.
  context.bodies.set("Body 1", box({12, -1, 2}, 2, 2, 2));  // wholly inside the ring
  RevolveFeature cut = revolve({"Off Z", "Z", 360, "Cut", std::nullopt});
  EXPECT_FALSE(compute_checked(cut, context));
  EXPECT_EQ(cut.error_message, "Boolean operation produced an empty or invalid solid.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 8, 1e-6);
}

// A missing sketch, a sketch without a profile and a zero angle have their own messages. The axis
// hint appears both when the axis runs in the sketch plane through the square and when it pierces
// the plane inside it. No case may leave a body behind.
TEST_F(RevolveTest, ProfileFailures) {
  context.sketches.set("Empty", SketchRecord{});
  context.sketches.set("Across Z", rectangle_record(kernel::xz_plane(), 10, 10, 0, 5));  // x from -5 to 5
  context.sketches.set("Flat on XY", rectangle_record(kernel::xy_plane(), 10, 10, 0, 0));  // pierced by Z
  const std::pair<RevolveParams, std::string> cases[] = {
      {{"Nowhere", "Z", 360, "New Body", std::nullopt}, "Referenced sketch 'Nowhere' not found."},
      {{"Empty", "Z", 360, "New Body", std::nullopt}, "Sketch 'Empty' contains no valid profile."},
      {{"Off Z", "Z", 0, "New Body", std::nullopt}, "Revolve generated an invalid solid."},
      {{"Across Z", "Z", 360, "New Body", std::nullopt},
       "Revolve generated an invalid solid: the profile crosses or touches the Z axis it turns about."},
      {{"Flat on XY", "Z", 360, "New Body", std::nullopt},
       "Revolve generated an invalid solid: the profile crosses or touches the Z axis it turns about."},
  };
  for (const auto& [params, message] : cases) {
    RevolveFeature feature = revolve(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    EXPECT_TRUE(context.bodies.empty());
  }
}

}  // namespace
}  // namespace corvalen
