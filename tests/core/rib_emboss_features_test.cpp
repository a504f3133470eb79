/*
 * Runs rib and emboss features against one 40 x 30 x 20 block and compares volumes and bounds with
 * figures worked out by hand. Each fixture test starts from a fresh context that holds the block
 * as Body 1 and two sketches. A feature looks its sketch and body up there by name, and its result
 * is read back from the same context. Loops that expect success put the block back before each
 * pass, since a success changes it; loops that expect failure do not, and so also show that a
 * failure leaves the body as it was.
 */
#include <gtest/gtest.h>

#include "core/features/modeling_context.h"
#include "core/features/rib_emboss_features.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;

constexpr double kPi = 3.14159265358979323846;
constexpr double kBlock = 40 * 30 * 20;

// A sketch point (u, v) on mid_plane is the block point (u, 15, v). The plane's normal points to
// -Y, so a one-sided depth lowers y.
struct RibEmbossTest : ::testing::Test {
  ModelingContext context;
  // The mid plane of the block across Y, with u along X and v along Z.
  const gp_Ax3 mid_plane = plane_at({0, 15, 0}, {0, -1, 0});
  void SetUp() override {
    context.bodies.set("Body 1", box({0, 0, 0}, 40, 30, 20));
    // A line lying on the block's top, from x = 10 to x = 30.
    context.sketches.set("Rib Line", polyline_record(mid_plane, {{10, 20}, {30, 20}}));
    // The square is centred on its plane's origin: it covers x 15 to 25 and y 10 to 20 of the top
    // face, 100 mm2.
    context.sketches.set("Top Square", rectangle_record(plane_at({20, 15, 20}, {0, 0, 1}), 10, 10));
  }
  // Tests fill the params by position: sketch, thickness, depth, symmetric, target body.
  RibFeature rib(RibParams params) { return RibFeature("Rib", std::move(params)); }
  EmbossFeature emboss(EmbossParams params) { return EmbossFeature("Emboss", std::move(params)); }
};

TEST(RibEmbossParameters, ConstructorsStoreTheKeysInOrderWithDefaults) {
  RibFeature rib;
  EXPECT_EQ(rib.name, "Rib");
  // Comparing the dumped text fixes the key order and number form too: 3 in place of 3.0 would
  // fail.
  EXPECT_EQ(rib.parameters.dump(),
            R"({"sketch_name":"Sketch 1","thickness":3.0,"depth":20.0,"symmetric":true,"target_body":null})");
  EmbossFeature emboss;
  EXPECT_EQ(emboss.name, "Emboss");
  EXPECT_EQ(emboss.parameters.dump(),
            R"({"sketch_name":"Sketch 1","depth":2.0,"emboss_type":"Raise","target_body":null})");
}

TEST_F(RibEmbossTest, RibBandAroundAnOpenLineExtrudedByDepthToBothSides) {
  RibFeature feature = rib({"Rib Line", 3, 5, true, std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  kernel::Bounds b = body_bounds(context, "Body 1");
  // The line lies at z = 20 and the band reaches half its thickness past it: 20 + 3 / 2 = 21.5.
  EXPECT_NEAR(b.max.Z(), 21.5, 1e-6);
  EXPECT_NEAR(b.min.Y(), 0, 1e-6);  // 15 +- 5 stays inside the block's depth
  // Above the block: half of the band (a 20 x 3 strip with round ends), 10 mm deep.
  const double upper_half = 20 * 1.5 + kPi * 1.5 * 1.5 / 2;
  // The band's lower half is already inside the block and adds nothing. The upper half adds (30 +
  // 3.534) x 10 = 335.3 mm3.
  EXPECT_NEAR(body_volume(context, "Body 1"), kBlock + upper_half * 10, 1e-3);
  EXPECT_EQ(context.bodies.size(), 1u);
}

TEST_F(RibEmbossTest, RibAlongABentLine) {
  context.sketches.set("Bent", polyline_record(mid_plane, {{10, 20}, {20, 20}, {20, 26}}));
  RibFeature feature = rib({"Bent", 2, 4, true, std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  kernel::Bounds b = body_bounds(context, "Body 1");
  // The upright leg ends at z = 26, and its round end adds half the thickness of 2.
  EXPECT_NEAR(b.max.Z(), 27, 1e-6);
  // A lower bound, not the exact volume: 16 mm of line, 1 mm of width and 4 mm to both sides give
  // 128 mm3.
  EXPECT_GT(body_volume(context, "Body 1"), kBlock + (10 + 6) * 1 * 8);
}

TEST_F(RibEmbossTest, RibOneSidedGoesAlongThePlaneNormalByDepth) {
  RibFeature feature = rib({"Rib Line", 3, 25, false, std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  kernel::Bounds b = body_bounds(context, "Body 1");
  EXPECT_NEAR(b.min.Y(), -10, 1e-6);  // from y = 15 along -Y by 25
  EXPECT_NEAR(b.max.Y(), 30, 1e-6);
  EXPECT_NEAR(b.min.X(), 0, 1e-6);
}

TEST_F(RibEmbossTest, RibSymmetricFlagAbsentCountsAsTrueAndAnyTrueValueCounts) {
  // A null flag stands for leaving the key out of the parameters altogether.
  for (Value flag : {Value(), Value(1), Value("yes")}) {
    SCOPED_TRACE(flag.dump());
    context.bodies.set("Body 1", box({0, 0, 0}, 40, 30, 20));
    Value params = {{"sketch_name", "Rib Line"}, {"depth", 20.0}};
    if (!flag.is_null()) params["symmetric"] = flag;
    RibFeature feature("Rib", params, {});
    ASSERT_TRUE(compute_checked(feature, context));
    EXPECT_NEAR(body_bounds(context, "Body 1").min.Y(), -5, 1e-6);
  }
}

// A closed sketch is already a face, so the thickness of 3 plays no part: the 4 x 4 square rises 6
// from the top of Body 2, adding 96 mm3. With no target named, Body 1 must stay untouched.
TEST_F(RibEmbossTest, RibFaceProfileIsUsedUnchangedOnTheLastBody) {
  context.bodies.set("Body 2", box({100, 0, 0}, 10, 10, 10));
  context.sketches.set("Web", rectangle_record(plane_at({105, 5, 10}, {0, 0, 1}), 4, 4));
  RibFeature feature = rib({"Web", 3, 6, false, std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 2"), 1000 + 4 * 4 * 6, 1e-4);
  EXPECT_NEAR(body_volume(context, "Body 1"), kBlock, 1e-6);
}

TEST_F(RibEmbossTest, RibFailures) {
  context.sketches.set("Empty", SketchRecord{});
  // A zero thickness fails at the profile and a zero depth at the solid, each with its own
  // message.
  const std::pair<RibParams, std::string> cases[] = {
      {{"Nowhere", 3, 20, true, std::nullopt}, "Sketch 'Nowhere' not found."},
      {{"Empty", 3, 20, true, std::nullopt}, "Sketch contains no valid profile."},
      {{"Rib Line", 3, 20, true, "Ghost"}, "Target body 'Ghost' not found."},
      {{"Rib Line", 0, 20, true, std::nullopt}, "Failed to construct valid rib profile."},
      {{"Rib Line", 3, 0, true, std::nullopt}, "Failed to construct valid rib solid."},
  };
  for (const auto& [params, message] : cases) {
    RibFeature feature = rib(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    EXPECT_NEAR(body_volume(context, "Body 1"), kBlock, 1e-6);
  }
  // With nothing to attach to, the rib must not be stored as a body of its own.
  context.bodies.clear();
  RibFeature no_body = rib({"Rib Line", 3, 20, true, std::nullopt});
  EXPECT_FALSE(no_body.compute(context));
  EXPECT_EQ(no_body.error_message, "No solid body available to attach rib to.");
  EXPECT_TRUE(context.bodies.empty());
}

// The volume change is signed and relative to the block; z_max is an absolute height.
struct EmbossCase {
  std::string type;
  double depth;
  double volume_change;
  double z_max;
};

TEST_F(RibEmbossTest, RaiseGrowsOutAndDebossCutsAbsoluteDepth) {
  // The square's 100 mm2 times 2 gives the 200 mm3, and the sign of the depth makes no difference.
  // A cut leaves the top at 20, as the face around the square remains. A type that is neither
  // Raise nor Deboss succeeds without changing the volume.
  const EmbossCase cases[] = {
      {"Raise", 2, +200, 22},   {"Raise", -2, +200, 22},  {"Deboss", 2, -200, 20},
      {"Deboss", -2, -200, 20}, {"Engrave", 2, 0, 20},
  };
  for (const EmbossCase& c : cases) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.depth));
    context.bodies.set("Body 1", box({0, 0, 0}, 40, 30, 20));
    EmbossFeature feature = emboss({"Top Square", c.depth, c.type, std::nullopt});
    ASSERT_TRUE(compute_checked(feature, context));
    EXPECT_NEAR(body_volume(context, "Body 1"), kBlock + c.volume_change, 1e-4);
    EXPECT_NEAR(body_bounds(context, "Body 1").max.Z(), c.z_max, 1e-6);
  }
}

TEST_F(RibEmbossTest, EmbossOnASurfaceRecordFollowsTheFaceNormal) {
  // The sketch name here is that of a body's face, which SetUp never stores as a sketch. The whole
  // 40 x 20 face moves out by 3, from y = 0 to y = -3.
  EmbossFeature feature = emboss({"Body 1: Front Face (-Y = 0.0 mm)", 3, "Raise", "Body 1"});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_bounds(context, "Body 1").min.Y(), -3, 1e-6);
  EXPECT_NEAR(body_volume(context, "Body 1"), kBlock + 40 * 20 * 3, 1e-4);
}

TEST_F(RibEmbossTest, EmbossFailures) {
  context.sketches.set("Empty", SketchRecord{});
  context.sketches.set("Far Square", rectangle_record(plane_at({200, 0, 0}, {0, 0, 1}), 10, 10));
  // The open Rib Line serves a rib, which builds a band around it, but an emboss needs a closed
  // outline.
  const std::pair<EmbossParams, std::string> cases[] = {
      {{"Nowhere", 2, "Raise", std::nullopt}, "Sketch 'Nowhere' not found."},
      {{"Empty", 2, "Raise", std::nullopt}, "Sketch contains no valid geometry to emboss."},
      {{"Top Square", 2, "Raise", "Ghost"}, "Target body 'Ghost' not found."},
      {{"Top Square", 0, "Raise", std::nullopt}, "Failed to construct valid emboss solid."},
      {{"Rib Line", 2, "Raise", std::nullopt},
       "Sketch 'Rib Line' holds no closed profile: its lines and arcs leave an open path. Join its ends into one "
       "closed outline."},
  };
  for (const auto& [params, message] : cases) {
    EmbossFeature feature = emboss(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    EXPECT_NEAR(body_volume(context, "Body 1"), kBlock, 1e-6);
  }
  context.bodies.clear();
  EmbossFeature no_body = emboss({"Top Square", 2, "Raise", std::nullopt});
  EXPECT_FALSE(no_body.compute(context));
  EXPECT_EQ(no_body.error_message, "No solid bodies available to emboss onto.");
  EXPECT_TRUE(context.bodies.empty());
}

TEST_F(RibEmbossTest, DebossThatRemovesTheWholeBodyFails) {
  // This body lies exactly under the square and is 1 thick, so a cut 2 deep leaves nothing.
  context.bodies.set("Body 1", box({15, 10, 19}, 10, 10, 1));
  EmbossFeature feature = emboss({"Top Square", 2, "Deboss", std::nullopt});
  EXPECT_FALSE(feature.compute(context));
  EXPECT_EQ(feature.error_message, "Emboss Deboss operation failed.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 100, 1e-6);
}

}  // namespace
}  // namespace corvalen
