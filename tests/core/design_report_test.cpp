/*
 * Checks the report of a document against exact values, and that timing a document really reruns
 * its history. The first document holds a good feature, a failing one and one past the marker, so
 * the report has to show all three states while listing only the body that stands. Features are
 * compared as dumped text, which also fixes the order of the keys.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "lambda_feature.h"

namespace corvalen {
namespace {

TEST(DesignReport, FeaturesAndBodies) {
  Document doc("Report");
  doc.add_feature(std::make_unique<BoxFeature>());
  // A wall of 50 cannot fit a box of 40 by 30 by 20, so the shell fails and Body 1 stays the plain
  // box.
  doc.add_feature(std::make_unique<ShellFeature>("Shell", ShellParams{{}, 50.0, {}, true}));
  doc.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{1, 1, 1, 0, 0, 0, {}}));
  doc.set_timeline_index(2);
  Value report = design_report(doc);

  EXPECT_EQ(report["features"].dump(),
            R"([{"name":"Box","type":"box","suppressed":false,"error":null},)"
            R"({"name":"Shell","type":"shell","suppressed":false,)"
            R"("error":"Shell failed: wall thickness may be too large for this geometry."},)"
            R"({"name":"Box","type":"box","suppressed":true,"error":null}])");
  ASSERT_EQ(report["bodies"].size(), 1u);
  const Value& body = report["bodies"][0];
  EXPECT_EQ(body["name"], "Body 1");
  EXPECT_EQ(body["volume"], 24000.0);
  EXPECT_EQ(body["bounding_box"].dump(), R"({"min":[-20.0,-15.0,0.0],"max":[20.0,15.0,20.0]})");
  EXPECT_EQ(body["valid"], true);
  EXPECT_EQ(body["solids"], 1);
  EXPECT_EQ(body["shells"], 1);
  EXPECT_EQ(body["faces"], 6);
  EXPECT_EQ(body["edges"], 12);
  // Six flat rectangular faces take two triangles each.
  EXPECT_EQ(body["mesh"]["triangles"], 12);
  EXPECT_EQ(body["mesh"]["face_records"], 6);
  EXPECT_EQ(body["mesh"]["edge_records"], 12);
  EXPECT_EQ(report["sketches"], Value::array());
  EXPECT_EQ(report["construction_planes"], Value::array());
}

// A timing must measure the history's work: every run computes every feature again.
TEST(DesignReport, RepeatedRecomputesRunEveryFeatureEachTime) {
  Document doc("Timed");
  int computed = 0;
  doc.add_feature(std::make_unique<testing::LambdaFeature>("Counted", FeatureType::BOX,
                                                           [&](testing::LambdaFeature&, ModelingContext&) {
                                                             ++computed;
                                                             return true;
                                                           }));
  doc.add_feature(std::make_unique<BoxFeature>());
  // Two adds left the count at 1, so adding the box did not compute the first feature again; the
  // three timed runs below do, giving 1 + 3 = 4.
  ASSERT_EQ(computed, 1);
  EXPECT_GE(median_recompute_ms(doc, 3), 0.0);
  EXPECT_EQ(computed, 4);
  EXPECT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
}

}  // namespace
}  // namespace corvalen
