/*
 * Builds parts from real sketch features to finished solids and compares them with volumes and
 * extents worked out by hand. Small helpers make the sketch entities and plane records as plain
 * values, in the form a sketch feature stores. Each test adds its sketches before the features
 * that use them by name, and lets the last add_feature bring the document up to date. The fixture
 * owns the document and offers checks for errors, validity and size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

constexpr double kPi = 3.14159265358979323846;

Value rectangle(double width, double height, double cx = 0, double cy = 0) {
  return {{"type", "rectangle"}, {"width", width}, {"height", height}, {"center_x", cx}, {"center_y", cy}};
}
Value circle(double radius, double cx = 0, double cy = 0) {
  return {{"type", "circle"}, {"radius", radius}, {"center_x", cx}, {"center_y", cy}};
}
Value line(Value points) { return {{"type", "line"}, {"points", std::move(points)}}; }
Value plane_at_height(double z) {
  return {{"name", "Lifted"}, {"origin", {0.0, 0.0, z}}, {"normal", {0.0, 0.0, 1.0}}, {"x_dir", {1.0, 0.0, 0.0}}};
}

// A null plane_data leaves the sketch on the named plane. When a record is given it wins over the
// name: the nozzle's tip is named "XY Plane" yet ends up at z = 40.
std::unique_ptr<SketchFeature> sketch(const std::string& name, Value entities, const std::string& plane = "XY Plane",
                                      Value plane_data = Value()) {
  return std::make_unique<SketchFeature>(name, SketchParams{plane, std::move(entities), std::move(plane_data)});
}

struct SketchEndToEnd : ::testing::Test {
  Document doc;
  void expect_all_succeeded() {
    for (const auto& feature : doc.features) EXPECT_EQ(feature->error_message, "") << feature->name;
    for (const auto& [name, body] : doc.bodies) EXPECT_TRUE(kernel::is_valid(body)) << name;
  }
  // The body must exist, since the lookup result is dereferenced directly; the same holds for
  // bounds below.
  double volume(const std::string& body) { return kernel::volume(*doc.bodies.find(body)); }
  kernel::Bounds bounds(const std::string& body) { return kernel::bounding_box(*doc.bodies.find(body)); }
};

TEST_F(SketchEndToEnd, BlockWithAPocketCutFromATopFaceSketchAndADeboss) {
  doc.add_feature(sketch("Sketch 1", Value::array({rectangle(40, 30)})), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Extrude", ExtrudeParams{"Sketch 1", 20, false, "New Body", {}}), false);
  doc.add_feature(sketch("Sketch 2", Value::array({circle(5, -10, 0)}), "XY Plane", plane_at_height(20)), false);
  // The sketch lies on the top with its normal pointing up, yet a positive cut distance goes down
  // into the block. Going up it would remove nothing.
  doc.add_feature(std::make_unique<ExtrudeFeature>("Pocket", ExtrudeParams{"Sketch 2", 6, false, "Cut", {}}), false);
  doc.add_feature(sketch("Sketch 3", Value::array({rectangle(8, 4, 10, 0)}), "XY Plane", plane_at_height(20)), false);
  // The negative height still sinks the label by 1.5, so 8 × 4 × 1.5 = 48 is removed.
  doc.add_feature(std::make_unique<EmbossFeature>("Emboss", EmbossParams{"Sketch 3", -1.5, "Deboss", {}}));
  expect_all_succeeded();
  ASSERT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
  // The pocket covers x from -15 to -5 and the label x from 6 to 14. They do not overlap, so their
  // volumes can simply be subtracted from 24000.
  EXPECT_NEAR(volume("Body 1"), 40 * 30 * 20 - kPi * 25 * 6 - 8 * 4 * 1.5, 1e-3);
  EXPECT_NEAR(bounds("Body 1").max.Z(), 20, 1e-6);
}

TEST_F(SketchEndToEnd, NozzleLoftFromARectangleToALiftedCircle) {
  doc.add_feature(sketch("Base", Value::array({rectangle(40, 30)})), false);
  doc.add_feature(sketch("Tip", Value::array({circle(8)}), "XY Plane", plane_at_height(40)), false);
  doc.add_feature(std::make_unique<LoftFeature>("Loft", LoftParams{{"Base", "Tip"}, false, "New Body", {}}));
  expect_all_succeeded();
  EXPECT_NEAR(bounds("Body 1").max.Z(), 40, 1e-3);
  // The loft has no simple exact volume here, so it is held between the cylinder under its tip,
  // about 8042, and the full block of 48000.
  EXPECT_GT(volume("Body 1"), kPi * 64 * 40);
  EXPECT_LT(volume("Body 1"), 40 * 30 * 40);
}

TEST_F(SketchEndToEnd, RevolveAndSweepAlongAFallbackWirePath) {
  doc.add_feature(sketch("Section", Value::array({rectangle(10, 10, 15, 5)}), "XZ Plane"), false);
  doc.add_feature(std::make_unique<RevolveFeature>("Revolve", RevolveParams{"Section", "Z", 360, "New Body", {}}), false);
  doc.add_feature(sketch("Wire Profile", Value::array({circle(2, 0, 0)})), false);
  doc.add_feature(sketch("Wire Path", Value::array({line({{0.0, 0.0}, {0.0, 30.0}, {20.0, 30.0}})}), "XZ Plane"), false);
  doc.add_feature(std::make_unique<SweepFeature>("Sweep", SweepParams{"Wire Profile", "Wire Path", "New Body", {}}));
  expect_all_succeeded();
  // The section spans radii 10 to 20 and is 10 high, which makes a ring of π × (20² - 10²) × 10.
  EXPECT_NEAR(volume("Body 1"), kPi * (400 - 100) * 10, 1e-3);
  // The path is 30 + 20 = 50 long and the circle's area is 4π. A mitred corner gains on the
  // outside what it loses on the inside, so area times length still holds.
  EXPECT_NEAR(volume("Body 2"), kPi * 4 * 50, 1e-2);
}

TEST_F(SketchEndToEnd, RibFromAnOpenLineSketchOnTheBlock) {
  doc.add_feature(sketch("Sketch 1", Value::array({rectangle(40, 30, 20, 15)})), false);
  doc.add_feature(std::make_unique<ExtrudeFeature>("Extrude", ExtrudeParams{"Sketch 1", 20, false, "New Body", {}}), false);
  // The line lies at z = 20 in the plane y = 0, that is, along the upper front edge of a block
  // that fills x 0 to 40 and y 0 to 30.
  doc.add_feature(sketch("Rib Line", Value::array({line({{10.0, 20.0}, {30.0, 20.0}})}), "XZ Plane"), false);
  doc.add_feature(std::make_unique<RibFeature>("Rib", RibParams{"Rib Line", 4, 10, false, {}}));
  expect_all_succeeded();
  kernel::Bounds b = bounds("Body 1");
  // The thickness of 4 is split evenly about the line, so the rib covers z from 18 to 22 and rises
  // 2 above the block.
  EXPECT_NEAR(b.max.Z(), 22, 1e-6);
  // The XZ plane's normal is -Y, so the one-sided rib stands out of the block's front.
  EXPECT_NEAR(b.min.Y(), -10, 1e-6);
}

}  // namespace
}  // namespace corvalen
