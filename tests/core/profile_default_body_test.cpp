/*
 * Pins which body a profile feature acts on when its target is absent, named or missing. A table
 * gives a maker and the expected outcomes for each kind of feature, and one test runs the three
 * situations over the table. The fixture's sketches are shared by the whole run, while the two
 * bodies are rebuilt before each compute because a compute changes them. The body acted on is
 * found by its volume, so both bodies must start at the same known size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/features/extrude_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sweep_feature.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;
using Target = std::optional<std::string>;
using Maker = std::function<std::unique_ptr<BaseFeature>(const Target&)>;

struct Kind {
  std::string label;
  // Takes the target body name, where nullopt stands for a feature without a target.
  Maker make;
  std::string default_body;    // acted on without a target
  std::string ghost_outcome;   // the body acted on for a missing target, or the failure sentence
};

// Extrude defaults to the first body and the other kinds to the last. For a target that does not
// exist, extrude and revolve fall back to that default, while sweep, loft, rib and emboss fail
// with a sentence.
std::vector<Kind> kinds() {
  return {
      {"extrude", [](const Target& t) { return std::make_unique<ExtrudeFeature>("E", ExtrudeParams{"Rect", 5, false, "Join", t}); },
       "Body 1", "Body 1"},
      {"revolve", [](const Target& t) { return std::make_unique<RevolveFeature>("R", RevolveParams{"Ring", "Z", 360, "Join", t}); },
       "Body 2", "Body 2"},
      {"sweep", [](const Target& t) { return std::make_unique<SweepFeature>("S", SweepParams{"Circle", "Path", "Join", t}); },
       "Body 2", "Target body 'Ghost' not found."},
      {"loft", [](const Target& t) { return std::make_unique<LoftFeature>("L", LoftParams{{"Rect", "High Circle"}, false, "Join", t}); },
       "Body 2", "Target body 'Ghost' not found."},
      {"rib", [](const Target& t) { return std::make_unique<RibFeature>("Rb", RibParams{"Line", 2, 3, true, t}); },
       "Body 2", "Target body 'Ghost' not found."},
      {"emboss", [](const Target& t) { return std::make_unique<EmbossFeature>("Em", EmbossParams{"Rect", 2, "Raise", t}); },
       "Body 2", "Target body 'Ghost' not found."},
  };
}

struct DefaultBodyTest : ::testing::Test {
  ModelingContext context;
  void SetUp() override {
    context.sketches.set("Rect", rectangle_record(kernel::xy_plane(), 10, 10));
    context.sketches.set("High Circle", circle_record(plane_at({0, 0, 20}, {0, 0, 1}), 4));
    // Centred at u = 15 with width 10, the section spans 10 to 20 from the Z axis. It must not
    // cross the axis it is revolved around.
    context.sketches.set("Ring", rectangle_record(kernel::xz_plane(), 10, 10, 15, 5));
    context.sketches.set("Circle", circle_record(kernel::xy_plane(), 2));
    context.sketches.set("Path", polyline_record(kernel::xz_plane(), {{0, 0}, {0, 10}}));
    context.sketches.set("Line", polyline_record(kernel::xz_plane(), {{-5, 3}, {5, 3}}));
  }
  // The order of the two set calls decides which body counts as first and which as last. Both
  // stand far from the profiles near the origin, so joined material cannot overlap them and shows
  // up in the volume.
  void reset_bodies() {
    context.bodies.clear();
    context.bodies.set("Body 1", box({200, 0, 0}, 10, 10, 10));
    context.bodies.set("Body 2", box({300, 0, 0}, 10, 10, 10));
  }
  // The one body whose volume changed, or "" when none did.
  std::string changed_body() const {
    std::string changed;
    for (const auto& [name, body] : context.bodies) {
      // Each body starts at 10 × 10 × 10 = 1000. Names are appended, so a feature that changed
      // both would give "Body 1Body 2" and match no expectation.
      if (std::abs(kernel::volume(body) - 1000) > 1e-6) changed += name;
    }
    return changed;
  }
};

TEST_F(DefaultBodyTest, FirstOrLastBodyAndMissingTargetsAcrossTheKinds) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.label);
    reset_bodies();
    auto plain = kind.make(std::nullopt);
    ASSERT_TRUE(compute_checked(*plain, context)) << plain->error_message;
    EXPECT_EQ(changed_body(), kind.default_body);

    reset_bodies();
    // Naming the body that is not the default proves that the target is honoured and the default
    // did not just happen to match.
    const std::string other = kind.default_body == "Body 1" ? "Body 2" : "Body 1";
    auto named = kind.make(other);
    ASSERT_TRUE(compute_checked(*named, context)) << named->error_message;
    EXPECT_EQ(changed_body(), other);

    reset_bodies();
    auto ghost = kind.make("Ghost");
    bool ok = compute_checked(*ghost, context);
    // The outcome is a body name if it starts with "Body"; the failure sentences start with
    // "Target" and go to the other branch.
    if (kind.ghost_outcome.rfind("Body", 0) == 0) {
      EXPECT_TRUE(ok) << ghost->error_message;
      EXPECT_EQ(changed_body(), kind.ghost_outcome);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(ghost->error_message, kind.ghost_outcome);
      EXPECT_EQ(changed_body(), "");
    }
    EXPECT_FALSE(context.bodies.contains("Ghost"));
  }
}

}  // namespace
}  // namespace corvalen
