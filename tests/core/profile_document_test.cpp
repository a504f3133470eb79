#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/rib_emboss_features.h"
#include "lambda_feature.h"
#include "profile_fixtures.h"

namespace corvalen {
namespace {

using namespace corvalen::testing;

// A sketch feature stand-in that stores a fixed record under its own name.
std::unique_ptr<LambdaFeature> fixed_sketch(const std::string& name, SketchRecord record) {
  // The record is captured by value and copied on each run, because the capture is const and the
  // feature's own id has to be put in. A later recompute therefore starts from the same record
  // again.
  return std::make_unique<LambdaFeature>(name, FeatureType::SKETCH, [record](LambdaFeature& f, ModelingContext& c) {
    SketchRecord copy = record;
    copy.feature_id = f.feature_id;
    c.sketches.set(f.name, copy);
    return true;
  });
}

TEST(ProfileDocument, ExtrudeThenCutFromTheTopFaceThroughTheRecompute) {
  Document doc;
  doc.add_feature(fixed_sketch("Sketch 1", rectangle_record(kernel::xy_plane(), 40, 30)), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Extrude", ExtrudeParams{"Sketch 1", 20, false, "New Body", {}}), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>(
                      "Pocket", ExtrudeParams{"Body 1: Top Face (+Z = 20.0 mm)", 5, false, "Cut", {}}), false);
  // The pocket's profile is the whole top face, so cutting 5 lowers the block from z = 20 to 15.
  // The label has to lie on that new top.
  doc.add_feature(fixed_sketch("Label", rectangle_record(plane_at({0, 0, 15}, {0, 0, 1}), 10, 4)), false);
  doc.add_feature(std::make_unique<EmbossFeature>("Emboss", EmbossParams{"Label", 1, "Raise", {}}));

  for (const auto& feature : doc.features) EXPECT_EQ(feature->error_message, "") << feature->name;
  ASSERT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
  const TopoDS_Shape& body = *doc.bodies.find("Body 1");
  EXPECT_TRUE(kernel::is_valid(body));
  // 40 × 30 × 15 = 18000 for the lowered block plus 40 for the raised label, whose height of 1
  // takes the top to z = 16.
  EXPECT_NEAR(kernel::volume(body), 40 * 30 * 15 + 10 * 4 * 1, 1e-3);
  EXPECT_NEAR(kernel::bounding_box(body).max.Z(), 16, 1e-6);
  EXPECT_TRUE(doc.body_meshes.contains("Body 1"));
  EXPECT_FALSE(doc.sketches.find("Sketch 1")->visible);  // consumed by the extrude
}

TEST(ProfileDocument, FailedProfileFeatureLeavesTheBodiesForLaterFeatures) {
  Document doc;
  doc.add_feature(fixed_sketch("Sketch 1", rectangle_record(kernel::xy_plane(), 10, 10)), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Extrude", ExtrudeParams{"Sketch 1", 10, false, "New Body", {}}), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Broken", ExtrudeParams{"Sketch 1", 10, false, "Merge", {}}), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Grow", ExtrudeParams{"Sketch 1", 15, false, "Join", {}}));
  EXPECT_EQ(doc.features[2]->error_message, "Unknown operation 'Merge'.");
  EXPECT_EQ(doc.features[3]->error_message, "");
  // "Grow" covers the same square as the 10 high block, so the join gives 10 × 10 × 15 = 1500 and
  // not 2500. It finds the block because the failed feature before it left the bodies alone.
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Body 1")), 10 * 10 * 15, 1e-4);
}

}  // namespace
}  // namespace corvalen
