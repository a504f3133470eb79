/*
 * Computes sweep and loft features against a modelling context and judges the bodies they leave
 * there by volume, bounds and error message. The fixture puts named sketches into the context; a
 * test adds the sketches or bodies it needs, builds a feature from a parameter struct and computes
 * it, and the result is read back from the same context by body name. Expected volumes come from
 * area times path length or from simple enclosing solids, so they don't depend on the kernel's own
 * figures. Failed features are checked for their exact sentence and for what they leave in the
 * context.
 */
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>

#include "core/features/loft_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/sweep_feature.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;

constexpr double kPi = 3.14159265358979323846;

// The test framework builds a new fixture for each test, so sketches and bodies set in one test
// never reach another, and every test starts without bodies.
struct SweepLoftTest : ::testing::Test {
  ModelingContext context;
  void SetUp() override {
    // The circle lies square to the first leg of the path, with its centre where that leg starts;
    // the tube figures below depend on both.
    context.sketches.set("Circle", circle_record(kernel::xy_plane(), 2));
    // An L in the XZ plane: up 30 mm along Z, then 20 mm along X.
    context.sketches.set("L Path", polyline_record(kernel::xz_plane(), {{0, 0}, {0, 30}, {20, 30}}));
    // The rectangle is centred on the origin at Z = 0 and the top circle sits at Z = 40, so a loft
    // between them is 40 mm tall and reaches X = 20 and Y = 15.
    context.sketches.set("Rectangle", rectangle_record(kernel::xy_plane(), 40, 30));
    context.sketches.set("Top Circle", circle_record(plane_at({0, 0, 40}, {0, 0, 1}), 10));
  }
  SweepFeature sweep(SweepParams params) { return SweepFeature("Sweep", std::move(params)); }
  LoftFeature loft(LoftParams params) { return LoftFeature("Loft", std::move(params)); }
};

// The dumped text is compared rather than single values, so the order of the keys is pinned along
// with the defaults, and an unset target has to be stored as null instead of being dropped.
TEST(SweepLoftParameters, ConstructorsStoreTheKeysInOrderWithDefaults) {
  SweepFeature sweep;
  EXPECT_EQ(sweep.name, "Sweep");
  EXPECT_EQ(sweep.parameters.dump(),
            R"({"profile_sketch":"Sketch 1","path_sketch":"Sketch 2","operation":"New Body","target_body":null})");
  LoftFeature loft;
  EXPECT_EQ(loft.name, "Loft");
  EXPECT_EQ(loft.parameters.dump(), R"({"sketch_names":[],"ruled":false,"operation":"New Body","target_body":null})");
  LoftFeature listed("Nozzle", LoftParams{{"A", "B"}, true, "Join", "Body 1"});
  EXPECT_EQ(listed.parameters.dump(),
            R"({"sketch_names":["A","B"],"ruled":true,"operation":"Join","target_body":"Body 1"})");
}

TEST_F(SweepLoftTest, SweepsACircleAlongAnLPath) {
  SweepFeature feature = sweep({"Circle", "L Path", "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  kernel::Bounds b = body_bounds(context, "Body 1");
  EXPECT_NEAR(b.min.Z(), 0, 1e-3);
  // The upper leg runs at Z = 30 and the tube adds its radius of 2, giving 32. X ends at 20
  // without the radius because the end cap is square to the path, while the upright leg reaches X
  // = -2.
  EXPECT_NEAR(b.max.Z(), 32, 1e-3);
  EXPECT_NEAR(b.max.X(), 20, 1e-3);
  EXPECT_NEAR(b.min.X(), -2, 1e-3);
  // A mitred corner keeps the volume of a 2 mm tube along 50 mm of path.
  EXPECT_NEAR(body_volume(context, "Body 1"), kPi * 4 * 50, 1e-2);
}

// The hole has to be swept as well: the ring gives 3 pi * 50, about 471.2, whereas sweeping its
// outer outline alone would give 4 pi * 50, about 628.3.
TEST_F(SweepLoftTest, SweepOfAFaceWithAHoleGivesATube) {
  TopoDS_Shape ring = BRepAlgoAPI_Cut(circle_record(kernel::xy_plane(), 2).sketch_obj,
                                      circle_record(kernel::xy_plane(), 1).sketch_obj).Shape();
  context.sketches.set("Ring", record_of(ring, kernel::xy_plane()));
  SweepFeature feature = sweep({"Ring", "L Path", "New Body", std::nullopt});
  ASSERT_TRUE(compute_checked(feature, context));
  EXPECT_NEAR(body_volume(context, "Body 1"), kPi * (4 - 1) * 50, 1e-2);
}

TEST_F(SweepLoftTest, SweepAlongTheOuterWireOfAFacePath) {
  context.sketches.set("Ring Path", circle_record(kernel::xz_plane(), 20, 20, 0));
  context.sketches.set("Small", circle_record(kernel::xy_plane(), 1));
  SweepFeature feature = sweep({"Small", "Ring Path", "New Body", "Torus"});
  ASSERT_TRUE(compute_checked(feature, context));
  // By Pappus's theorem the volume is the profile's area, pi, times the 2 pi * 20 that its centre
  // travels, about 394.8.
  EXPECT_NEAR(body_volume(context, "Torus"), kPi * 1 * 2 * kPi * 20, 1e-2);
}

TEST_F(SweepLoftTest, SweepCombinesWithTheLastBodyOrFails) {
  // Body 1 stands at X = 100, clear of the tube, and Body 2 is set last, so a cut without a target
  // has to land on Body 2.
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  context.bodies.set("Body 2", box({-10, -10, 0}, 20, 20, 10));
  SweepFeature cut = sweep({"Circle", "L Path", "Cut", std::nullopt});
  ASSERT_TRUE(compute_checked(cut, context));
  // The tube rises to Z = 32 but Body 2 is only 10 high, so the cut removes 4 pi * 10, about
  // 125.7, from 4000.
  EXPECT_NEAR(body_volume(context, "Body 2"), 4000 - kPi * 4 * 10, 1e-3);
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, 1e-6);

  SweepFeature ghost = sweep({"Circle", "L Path", "Join", "Ghost"});
  EXPECT_FALSE(compute_checked(ghost, context));
  EXPECT_EQ(ghost.error_message, "Target body 'Ghost' not found.");

  // The tube never goes beyond X = 20 and Body 1 starts at X = 100, so nothing is common to both.
  // An empty result counts as a failure, and the target must keep its full volume.
  SweepFeature intersect = sweep({"Circle", "L Path", "Intersect", "Body 1"});
  EXPECT_FALSE(compute_checked(intersect, context));
  EXPECT_EQ(intersect.error_message, "Sweep boolean Intersect failed.");
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, 1e-6);

  SweepFeature unknown = sweep({"Circle", "L Path", "Merge", std::nullopt});
  EXPECT_FALSE(compute_checked(unknown, context));
  EXPECT_EQ(unknown.error_message, "Unknown operation 'Merge'.");

  // With "New Body" a missing target simply names the new body.
  SweepFeature fresh = sweep({"Circle", "L Path", "New Body", "Ghost"});
  ASSERT_TRUE(compute_checked(fresh, context));
  EXPECT_TRUE(context.bodies.contains("Ghost"));
}

TEST_F(SweepLoftTest, SweepFailures) {
  // This sketch exists by name but holds no geometry, so it passes the lookup and has to be
  // stopped by the geometry check.
  context.sketches.set("Empty", SketchRecord{});
  context.sketches.set("Same Circle", circle_record(kernel::xy_plane(), 2));
  // A lone vertex is a real shape without edges, so it gets past the empty-geometry check and
  // reaches the search for a guide wire.
  context.sketches.set("Point", record_of(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex(), kernel::xy_plane()));
  // Some cases break two rules at once and so fix the order of the checks: with both sketches
  // missing the profile is named first, and the open L used as both profile and path is reported
  // as swept along itself, not as open.
  const std::pair<SweepParams, std::string> cases[] = {
      {{"Nowhere", "Nowhere Else", "New Body", std::nullopt}, "Profile sketch 'Nowhere' not found."},
      {{"Circle", "Nowhere Else", "New Body", std::nullopt}, "Path sketch 'Nowhere Else' not found."},
      {{"Empty", "L Path", "New Body", std::nullopt}, "Profile or path sketch geometry is invalid."},
      {{"Circle", "Empty", "New Body", std::nullopt}, "Profile or path sketch geometry is invalid."},
      {{"Circle", "Point", "New Body", std::nullopt}, "Path sketch contains no valid guide wire or edges."},
      {{"L Path", "L Path", "New Body", std::nullopt},
       "Sketch 'L Path' cannot be swept along itself: choose a different sketch for the path."},
      {{"Circle", "Circle", "New Body", std::nullopt},
       "Sketch 'Circle' cannot be swept along itself: choose a different sketch for the path."},
      {{"L Path", "Circle", "New Body", std::nullopt},
       "The profile sketch 'L Path' holds no closed profile: its lines and arcs leave an open path. Join its ends "
       "into one closed outline. An open sketch can be the path instead."},
      // A path drawn over the profile's own outline: the kernel fails, in a sentence.
      {{"Circle", "Same Circle", "New Body", std::nullopt}, "Sweep generated an invalid solid body."},
  };
  for (const auto& [params, message] : cases) {
    SweepFeature feature = sweep(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    // No case starts with a body, so a single entry here would mean that a failed sweep had stored
    // its result.
    EXPECT_TRUE(context.bodies.empty());
  }
}

TEST_F(SweepLoftTest, SmoothAndRuledLoftFromARectangleToACircleAbove) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled ? "ruled" : "smooth");
    // Without clearing, the second pass would find the first pass's body still there, and its own
    // new body could not be read back as Body 1.
    context.bodies.clear();
    LoftFeature feature = loft({{"Rectangle", "Top Circle"}, ruled, "New Body", std::nullopt});
    ASSERT_TRUE(compute_checked(feature, context));
    kernel::Bounds b = body_bounds(context, "Body 1");
    EXPECT_NEAR(b.min.Z(), 0, 1e-3);
    EXPECT_NEAR(b.max.Z(), 40, 1e-3);
    EXPECT_NEAR(b.max.X(), 20, 1e-2);
    EXPECT_NEAR(b.max.Y(), 15, 1e-2);
    double volume = body_volume(context, "Body 1");
    // The loft narrows from the rectangle to the circle, so its volume lies between a cylinder on
    // the circle, about 12566, and a prism on the rectangle, 48000. This holds for both the smooth
    // and the ruled form.
    EXPECT_GT(volume, kPi * 100 * 40);
    EXPECT_LT(volume, 40 * 30 * 40);
  }
}

TEST_F(SweepLoftTest, LoftSeesSurfaceRecordsAndCombinesWithTheLastBody) {
  context.bodies.set("Body 1", box({100, 0, 0}, 10, 10, 10));
  // The top of this box lies at Z = 0 with the size of the rectangle sketch. The join below names
  // that face as a section although no sketch is set under the name.
  context.bodies.set("Body 2", box({-20, -15, -10}, 40, 30, 10));
  LoftFeature join = loft({{"Body 2: Top Face (+Z = 0.0 mm)", "Top Circle"}, false, "Join", std::nullopt});
  ASSERT_TRUE(compute_checked(join, context));
  // The joined body must exceed the box's 12000 plus the 12566 of the cylinder that the loft
  // encloses.
  EXPECT_GT(body_volume(context, "Body 2"), 40 * 30 * 10 + kPi * 100 * 40);
  EXPECT_NEAR(body_volume(context, "Body 1"), 1000, 1e-6);
  EXPECT_NEAR(body_bounds(context, "Body 2").max.Z(), 40, 1e-3);

  LoftFeature ghost = loft({{"Rectangle", "Top Circle"}, false, "Cut", "Ghost"});
  EXPECT_FALSE(compute_checked(ghost, context));
  EXPECT_EQ(ghost.error_message, "Target body 'Ghost' not found.");

  LoftFeature empty_cut = loft({{"Rectangle", "Top Circle"}, false, "Intersect", "Body 1"});
  EXPECT_FALSE(compute_checked(empty_cut, context));
  EXPECT_EQ(empty_cut.error_message, "Loft boolean Intersect failed.");
}

TEST_F(SweepLoftTest, LoftFailures) {
  context.sketches.set("Empty", SketchRecord{});
  // The order of the checks shows here too: one missing name is reported as too few sections, and
  // two empty names as a missing sketch before they are seen as a repeat.
  const std::pair<LoftParams, std::string> cases[] = {
      {{{}, false, "New Body", std::nullopt}, "Loft requires at least two sketch profiles."},
      {{{"Nowhere"}, false, "New Body", std::nullopt}, "Loft requires at least two sketch profiles."},
      {{{"Rectangle", "Nowhere"}, false, "New Body", std::nullopt}, "Referenced sketch 'Nowhere' not found."},
      // An empty name (a section never chosen) is a missing sketch, also when it repeats.
      {{{"", ""}, false, "New Body", std::nullopt}, "Referenced sketch '' not found."},
      {{{"Rectangle", "Empty"}, false, "New Body", std::nullopt}, "Sketch 'Empty' contains no valid geometry."},
      {{{"Rectangle", "Rectangle"}, false, "New Body", std::nullopt},
       "Loft sections must differ from the one before: 'Rectangle' follows itself."},
      {{{"Top Circle", "Tilted", "Tilted", "Top Circle"}, false, "New Body", std::nullopt},
       "Loft sections must differ from the one before: 'Tilted' follows itself."},
      // The same section under two names is caught before the kernel's wire-compatibility step.
      {{{"Circle", "Tilted", "Tilted Again", "Top Circle"}, true, "New Body", std::nullopt},
       "Loft generation produced an invalid solid."},
      // A loft that comes back to an earlier section, by name or by place.
      {{{"Tilted", "Circle", "Tilted", "Circle"}, true, "New Body", std::nullopt},
       "Loft generation produced an invalid solid."},
      {{{"Circle", "Tilted", "Top Circle", "Tilted Again"}, false, "New Body", std::nullopt},
       "Loft generation produced an invalid solid."},
  };
  // Both tilted sketches hold the same rectangle, built separately, so a comparison of names
  // cannot tell that the section repeats. They are set after the table because the table holds
  // only names.
  context.sketches.set("Tilted", rectangle_record(plane_at({0, 0, 20}, {0, 0.3, 1}), 20, 10));
  context.sketches.set("Tilted Again", rectangle_record(plane_at({0, 0, 20}, {0, 0.3, 1}), 20, 10));
  for (const auto& [params, message] : cases) {
    LoftFeature feature = loft(params);
    EXPECT_FALSE(feature.compute(context));
    EXPECT_EQ(feature.error_message, message);
    EXPECT_TRUE(context.bodies.empty());
  }
  // Building from a raw value bypasses the typed parameters, so a string can stand where the list
  // belongs; computing has to report that as an error sentence.
  LoftFeature not_a_list("Loft", Value{{"sketch_names", "Rectangle"}}, {});
  EXPECT_FALSE(not_a_list.compute(context));
  EXPECT_EQ(not_a_list.error_message, "Parameter 'sketch_names' must be a list of sketch names.");
}

}  // namespace
}  // namespace corvalen
