/*
 * Runs extrude features against a context of named sketches and bodies, then measures the bodies
 * that come out. A feature finds its profile by name, either a sketch or a face of a body, sweeps
 * it by the distance, and then stores the solid as a body of its own or combines it with one
 * already there. The tests fix which body is chosen when no target is named, which way the sweep
 * goes, and what a failed compute leaves in the context. Expected volumes are spelled out as
 * products of side lengths, so each factor can be traced to a sketch, a box or a distance.
 */
#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "core/features/extrude_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/booleans.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;

// Used for lengths and for volumes that no boolean has touched; volumes that come out of a join,
// cut or intersection are compared to 1e-4 instead.
constexpr double kTol = 1e-6;

// GoogleTest builds a new fixture for each TEST_F, so bodies and sketches added by one test never
// reach the next.
struct ExtrudeTest : ::testing::Test {
  ModelingContext context;
  void SetUp() override {
    // 40 x 20 rectangle on the XY plane, centred on the origin.
    context.sketches.set("Sketch 1", rectangle_record(kernel::xy_plane(), 40, 20));
  }
  ExtrudeFeature extrude(ExtrudeParams params) { return ExtrudeFeature("Extrude", std::move(params)); }
};

// Compares the serialised text, so the order of the keys counts as well as their values, and an
// absent target must be written as null rather than left out.
TEST(ExtrudeParameters, ConstructorStoresTheKeysInOrderWithDefaults) {
  ExtrudeFeature feature;
  EXPECT_EQ(feature.name, "Extrude");
  EXPECT_EQ(feature.feature_type, FeatureType::EXTRUDE);
  EXPECT_EQ(feature.parameters.dump(),
            R"({"sketch_name":"Sketch 1","distance":25.0,"symmetric":false,"operation":"New Body","target_body":null})");
}

// The constructor neither adds missing keys nor drops unknown ones. The distance is filled in only
// while computing, which gives 10 x 10 x 25 = 2500.
TEST(ExtrudeParameters, SavedMapIsKeptAsGivenAndMissingKeysTakeComputeDefaults) {
  ModelingContext context;
  context.sketches.set("Plate", rectangle_record(kernel::xy_plane(), 10, 10));
  Value saved = {{"sketch_name", "Plate"}, {"extra", 1}};
  ExtrudeFeature feature("E", saved, "abcd1234");
  EXPECT_EQ(feature.parameters, saved);
  EXPECT_EQ(feature.feature_id, "abcd1234");
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 10 * 10 * 25.0, kTol);
}

// z_min and z_max are the expected extent of the body; the sketch lies at z = 0, so they also show
// the direction of the sweep.
struct ExtentCase {
  double distance;
  bool symmetric;
  std::string operation;
  double z_min, z_max;
};

// A symmetric extrude puts half the distance on each side, so 30 and -30 both span -15 to 15.
// Without symmetry the sign picks the side: -10 spans -10 to 0.
TEST_F(ExtrudeTest, DistanceSignAndSymmetryWithoutAnyBody) {
  // Join and Cut with no body at all make a new body too.
  const ExtentCase cases[] = {
      {10, false, "New Body", 0, 10},   {-10, false, "New Body", -10, 0}, {30, true, "New Body", -15, 15},
      {-30, true, "New Body", -15, 15}, {12, false, "Join", 0, 12},       {12, false, "Cut", 0, 12},
      {12, false, "Intersect", 0, 12},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.operation + " " + std::to_string(c.distance));
    // Without this the body of the previous case would remain, and Join, Cut and Intersect would
    // find something to work on.
    context.bodies.clear();
    ExtrudeFeature feature = extrude({"Sketch 1", c.distance, c.symmetric, c.operation, std::nullopt});
    ASSERT_TRUE(compute_checked(feature, context));
    ASSERT_EQ(context.bodies.keys(), std::vector<std::string>{"Body 1"});
    kernel::Bounds b = body_bounds(context, "Body 1");
    EXPECT_NEAR(b.min.Z(), c.z_min, kTol);
    EXPECT_NEAR(b.max.Z(), c.z_max, kTol);
    EXPECT_NEAR(b.min.X(), -20, kTol);
    EXPECT_NEAR(b.max.Y(), 10, kTol);
    EXPECT_NEAR(body_volume(context, "Body 1"), 40 * 20 * (c.z_max - c.z_min), kTol);
  }
}

// A new body takes the lowest free number, here 2 between 1 and 3, but is appended at the end,
// since the keys keep the order of insertion.
TEST_F(ExtrudeTest, NewBodyNamesFillGapsAndTargetNameReplacesInPlace) {
  context.bodies.set("Body 1", box({100, 0, 0}, 1, 1, 1));
  context.bodies.set("Body 3", box({200, 0, 0}, 1, 1, 1));
  ExtrudeFeature first = extrude({"Sketch 1", 5, false, "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(first, context));
  EXPECT_EQ(context.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 3", "Body 2"}));

  // Naming an existing body under "New Body" replaces its shape and keeps its place in the order:
  // the volume goes from 1 to 4000 and the keys stay the same.
  ExtrudeFeature named = extrude({"Sketch 1", 5, false, "New Body", "Body 1"});
  ASSERT_TRUE(compute_checked(named, context));
  EXPECT_EQ(context.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 3", "Body 2"}));
  EXPECT_NEAR(body_volume(context, "Body 1"), 40 * 20 * 5, kTol);

  ExtrudeFeature fresh = extrude({"Sketch 1", 5, false, "New Body", "Bracket"});
  ASSERT_TRUE(compute_checked(fresh, context));
  EXPECT_EQ(context.bodies.back().first, "Bracket");
}

// The first body lies at x = 100, well clear of the sketch edge at x = 20, so the join only adds
// volumes: 1000 + 8000 = 9000. The second lies wholly inside the extrusion and is still left
// alone.
TEST_F(ExtrudeTest, JoinWithoutTargetJoinsTheFirstBodyEvenWhenAnotherOverlaps) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  context.bodies.set("Body 2", box({-5, -5, 0}, 10, 10, 10));
  ExtrudeFeature feature = extrude({"Sketch 1", 10, false, "Join", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000 + 40 * 20 * 10, 1e-4);
  EXPECT_NEAR(body_volume(context, "Body 2"), 1000, kTol);
}

// The second body is 20 high and the extrusion 10, so they share 10 x 10 x 10. The join keeps the
// full 8000 plus the 1000 that sticks out above.
TEST_F(ExtrudeTest, JoinAndIntersectOnNamedTargetOrFallBackSilently) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  context.bodies.set("Body 2", box({-5, -5, 0}, 10, 10, 20));
  ExtrudeFeature join = extrude({"Sketch 1", 10, false, "Join", "Body 2"});
  ASSERT_TRUE(compute_checked(join, context));
  EXPECT_NEAR(body_volume(context, "Body 2"), 40 * 20 * 10 + 10 * 10 * 10, 1e-4);

  // The join has changed this body, so it is put back before the intersection is measured.
  context.bodies.set("Body 2", box({-5, -5, 0}, 10, 10, 20));
  ExtrudeFeature intersect = extrude({"Sketch 1", 10, false, "Intersect", "Body 2"});
  ASSERT_TRUE(compute_checked(intersect, context));
  EXPECT_NEAR(body_volume(context, "Body 2"), 10 * 10 * 10, 1e-4);

  // An unknown target name falls back to the first body.
  ExtrudeFeature ghost = extrude({"Sketch 1", 10, false, "Join", "Ghost"});
  ASSERT_TRUE(compute_checked(ghost, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000 + 40 * 20 * 10, 1e-4);
  EXPECT_FALSE(context.bodies.contains("Ghost"));
}

// The extrusion ends at x = 20 and the body starts at x = 100, so nothing is common to both. The
// compute reports failure instead of storing an empty body.
TEST_F(ExtrudeTest, EmptyIntersectionFailsAndLeavesTheTarget) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  ExtrudeFeature feature = extrude({"Sketch 1", 10, false, "Intersect", std::nullopt});
  EXPECT_FALSE(compute_checked(feature, context));
  EXPECT_EQ(feature.error_message, "Boolean operation produced an empty or invalid solid.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, kTol);
}

// The body overlaps the extrusion, so a fallback to any of the known operations other than a new
// body could show up in its volume.
TEST_F(ExtrudeTest, UnknownOperationFailsAndLeavesTheBody) {
  context.bodies.set("Body 1", box({-5, -5, 0}, 10, 10, 10));
  ExtrudeFeature feature = extrude({"Sketch 1", 10, false, "Shell", std::nullopt});
  EXPECT_FALSE(compute_checked(feature, context));
  EXPECT_EQ(feature.error_message, "Unknown operation 'Shell'.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, kTol);
}

// At a depth of 4 the overlaps are 5 x 20 x 4 = 400 for the first body and 10 x 20 x 4 = 800 for
// the second. The larger overlap wins over the order of the bodies.
TEST_F(ExtrudeTest, CutPicksTheBodyItOverlapsMost) {
  context.bodies.set("Body 1", box({15, -10, 0}, 10, 20, 10));  // 5 mm of it under the sketch
  context.bodies.set("Body 2", box({-10, -10, 0}, 10, 20, 10));  // all of it under the sketch
  ExtrudeFeature feature = extrude({"Sketch 1", 4, false, "Cut", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 2000, kTol);
  EXPECT_NEAR(body_volume(context, "Body 2"), 2000 - 10 * 20 * 4, 1e-4);

  // A named target is cut even when another body overlaps more.
  ExtrudeFeature named = extrude({"Sketch 1", 4, false, "Cut", "Body 1"});
  ASSERT_TRUE(compute_checked(named, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 2000 - 5 * 20 * 4, 1e-4);
}

// The sketch normal points up, away from the body, so a sweep of 5 along it would run from z = 20
// to 25 and remove nothing. The cut goes down instead and takes 500 out, while the top stays at
// 20.
TEST_F(ExtrudeTest, CutFromSketchOnTopFaceReversesIntoTheBody) {
  context.bodies.set("Body 1", box({-30, -20, 0}, 60, 40, 20));
  context.sketches.set("Pocket", rectangle_record(plane_at({0, 0, 20}, {0, 0, 1}), 10, 10));
  ExtrudeFeature feature = extrude({"Pocket", 5, false, "Cut", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 60 * 40 * 20 - 10 * 10 * 5, 1e-4);
  EXPECT_NEAR(body_bounds(context, "Body 1").max.Z(), 20, kTol);
}

// A cut that touches no body counts as a success, unlike an intersection with nothing in common.
TEST_F(ExtrudeTest, CutMissingEveryBodyLeavesTheFirstUnchanged) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  context.bodies.set("Body 2", box({200, 0, 0}, 10, 10, 10));
  ExtrudeFeature feature = extrude({"Sketch 1", 5, false, "Cut", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, kTol);
  EXPECT_NEAR(body_volume(context, "Body 2"), 1000, kTol);
}

// The body is 5 high and the cut 10 deep over a larger area, so no material would remain. The
// message names the body that was chosen.
TEST_F(ExtrudeTest, CutThatRemovesTheWholeBodyFails) {
  context.bodies.set("Body 1", box({-5, -5, 0}, 10, 10, 5));
  ExtrudeFeature feature = extrude({"Sketch 1", 10, false, "Cut", std::nullopt});
  EXPECT_FALSE(compute_checked(feature, context));
  EXPECT_EQ(feature.error_message, "Cut operation failed on body 'Body 1'.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 500, kTol);
}

// The sketches hold no entry for the faces of the box at first, so the feature can find the name
// only if the lookup brings them up to date. Each sweep follows the outward normal: the top goes
// from 20 to 25, the bottom down to -5, the front to y = -5.
TEST_F(ExtrudeTest, SurfaceRecordExtrudesAlongTheFaceNormalAfterOneResync) {
  context.bodies.set("Body 1", box({0, 0, 0}, 40, 30, 20));  // not yet synced into the sketches
  ExtrudeFeature top = extrude({"Body 1: Top Face (+Z = 20.0 mm)", 5, false, "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(top, context));
  kernel::Bounds b = body_bounds(context, "Body 2");
  EXPECT_NEAR(b.min.Z(), 20, kTol);
  EXPECT_NEAR(b.max.Z(), 25, kTol);

  ExtrudeFeature bottom = extrude({"Body 1: Bottom Face (-Z = 0.0 mm)", 5, false, "New Body", "Under"});
  ASSERT_TRUE(compute_checked(bottom, context));
  EXPECT_NEAR(body_bounds(context, "Under").min.Z(), -5, kTol);
  EXPECT_NEAR(body_volume(context, "Under"), 40 * 30 * 5, kTol);

  ExtrudeFeature front = extrude({"Body 1: Front Face (-Y = 0.0 mm)", 5, false, "Join", "Body 1"});
  ASSERT_TRUE(compute_checked(front, context));
  EXPECT_NEAR(body_bounds(context, "Body 1").min.Y(), -5, kTol);
}

// The two squares do not touch, so the sweep gives two solids. They are stored under a single
// name, and the volume is the sum, 2 x 500 = 1000.
TEST_F(ExtrudeTest, TwoSeparateFacesMakeOneBodyOfTwoPieces) {
  TopoDS_Compound pair;
  BRep_Builder builder;
  builder.MakeCompound(pair);
  builder.Add(pair, rectangle_record(kernel::xy_plane(), 10, 10, -20, 0).sketch_obj);
  builder.Add(pair, rectangle_record(kernel::xy_plane(), 10, 10, 20, 0).sketch_obj);
  context.sketches.set("Pair", record_of(pair, kernel::xy_plane()));
  ExtrudeFeature feature = extrude({"Pair", 5, false, "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_EQ(context.bodies.size(), 1u);
  EXPECT_EQ(kernel::solid_count(*context.bodies.find("Body 1")), 2);
  EXPECT_NEAR(body_volume(context, "Body 1"), 2 * 10 * 10 * 5, kTol);
}

// One context serves all the cases, so the check for no bodies after each also shows that no
// earlier failure left one behind.
TEST_F(ExtrudeTest, ProfileFailures) {
  SketchRecord empty;
  context.sketches.set("Empty", empty);
  // Three points that never return to the first, so the path stays open and bounds no face.
  context.sketches.set("Line", polyline_record(kernel::xy_plane(), {{0, 0}, {30, 0}, {30, 10}}));
  const std::pair<ExtrudeParams, std::string> cases[] = {
      {{"Nowhere", 10, false, "New Body", std::nullopt}, "Referenced sketch or surface 'Nowhere' not found."},
      {{"Empty", 10, false, "New Body", std::nullopt}, "Profile 'Empty' contains no valid geometry."},
      {{"Line", 10, false, "New Body", std::nullopt},
       "Sketch 'Line' holds no closed profile: its lines and arcs leave an open path. Join its ends into one closed "
       "outline."},
      {{"Sketch 1", 0, false, "New Body", std::nullopt}, "Extrude generated an invalid solid."},
  };
  for (const auto& [params, message] : cases) {
    ExtrudeFeature feature = extrude(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    EXPECT_TRUE(context.bodies.empty());
  }
}

// The value map is stored without a type check, so the text "ten" is noticed only in compute,
// which must return false with a message.
TEST_F(ExtrudeTest, WrongParameterTypeFailsWithASentence) {
  ExtrudeFeature feature("Extrude", Value{{"sketch_name", "Sketch 1"}, {"distance", "ten"}}, {});
  EXPECT_FALSE(feature.compute(context));
  EXPECT_EQ(feature.error_message, "Parameter 'distance' must be a number.");
}

}  // namespace
}  // namespace corvalen
