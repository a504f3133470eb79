/*
 * Adds box, cylinder and sphere features to a document and checks the solids that come out.
 * add_feature computes the feature and returns a reference to it, so a test can read its
 * error_message and the body name written back into its parameters. The solids themselves are
 * looked up in doc.bodies by name, then measured by bounds and volume. Failures are expected as
 * text on the feature, not as exceptions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/primitive_features.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// The ASSERT leaves just this helper when the shape has no extent, so the calling test still runs
// on to its volume checks.
void expect_bounds(const TopoDS_Shape& shape, gp_XYZ min, gp_XYZ max) {
  kernel::Bounds b = kernel::bounding_box(shape);
  ASSERT_FALSE(b.empty);
  EXPECT_NEAR(b.min.X(), min.X(), 1e-6);
  EXPECT_NEAR(b.min.Y(), min.Y(), 1e-6);
  EXPECT_NEAR(b.min.Z(), min.Z(), 1e-6);
  EXPECT_NEAR(b.max.X(), max.X(), 1e-6);
  EXPECT_NEAR(b.max.Y(), max.Y(), 1e-6);
  EXPECT_NEAR(b.max.Z(), max.Z(), 1e-6);
}

TEST(PrimitiveFeatures, ConstructorsStoreKeysInOrderWithDefaults) {
  // Comparing the dumped text pins the order of the keys and the number kind as well as the
  // values: 40.0 must stay a floating-point number and not become 40.
  EXPECT_EQ(BoxFeature().parameters.dump(),
            R"({"length":40.0,"width":30.0,"height":20.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})");
  EXPECT_EQ(CylinderFeature().parameters.dump(),
            R"({"radius":15.0,"height":30.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})");
  EXPECT_EQ(SphereFeature().parameters.dump(),
            R"({"radius":20.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})");
  EXPECT_EQ(BoxFeature().name, "Box");
  EXPECT_EQ(CylinderFeature().name, "Cylinder");
  EXPECT_EQ(SphereFeature().name, "Sphere");
}

TEST(PrimitiveFeatures, DefaultBoxHasItsBaseCentredOnTheOrigin) {
  Document doc;
  BaseFeature& box = doc.add_feature(std::make_unique<BoxFeature>());
  ASSERT_TRUE(box.error_message.empty());
  ASSERT_TRUE(doc.bodies.contains("Body 1"));
  const TopoDS_Shape& body = *doc.bodies.find("Body 1");
  // Length and width are centred on the origin while the height rises from it: 40 gives x from -20
  // to 20, 30 gives y from -15 to 15, and z runs from 0 to 20.
  expect_bounds(body, {-20, -15, 0}, {20, 15, 20});
  EXPECT_NEAR(kernel::volume(body), 40.0 * 30.0 * 20.0, 1e-6);
  EXPECT_TRUE(kernel::is_valid(body));
  EXPECT_EQ(box.parameters["body_name"], "Body 1");
}

TEST(PrimitiveFeatures, CylinderAndSphereArePlacedByTheirOrigin) {
  Document doc;
  doc.add_feature(std::make_unique<CylinderFeature>());
  doc.add_feature(std::make_unique<SphereFeature>("Sphere", SphereParams{5.0, 1.0, 2.0, 3.0, {}}));
  ASSERT_EQ(doc.bodies.size(), 2u);
  const TopoDS_Shape& cylinder = *doc.bodies.find("Body 1");
  expect_bounds(cylinder, {-15, -15, 0}, {15, 15, 30});
  EXPECT_NEAR(kernel::volume(cylinder), M_PI * 15 * 15 * 30, 1e-3);
  const TopoDS_Shape& sphere = *doc.bodies.find("Body 2");
  // The origin is the sphere's centre, not its base: centre (1, 2, 3) with radius 5 gives 1 - 5 =
  // -4 up to 3 + 5 = 8.
  expect_bounds(sphere, {-4, -3, -2}, {6, 7, 8});
  EXPECT_NEAR(kernel::volume(sphere), 4.0 / 3.0 * M_PI * 125, 1e-3);
}

TEST(PrimitiveFeatures, OffsetOriginMovesTheBase) {
  Document doc;
  doc.add_feature(std::make_unique<CylinderFeature>("Cylinder", CylinderParams{2.0, 4.0, 10.0, 0.0, -5.0, {}}));
  expect_bounds(*doc.bodies.find("Body 1"), {8, -2, -5}, {12, 2, -1});
}

TEST(PrimitiveFeatures, WrittenBackNameSurvivesDeletingAnEarlierBox) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  BaseFeature& second = doc.add_feature(std::make_unique<BoxFeature>());
  EXPECT_EQ(doc.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 2"}));
  // The name a box was given is stored in its own parameters. After the first box is removed the
  // recompute reuses "Body 2" from there; without it the box would take the freed "Body 1", and
  // later features that refer to it by name would lose their body.
  EXPECT_EQ(second.parameters["body_name"], "Body 2");
  doc.remove_feature_at(0);
  EXPECT_EQ(doc.bodies.keys(), (std::vector<std::string>{"Body 2"}));
}

TEST(PrimitiveFeatures, NamedBodyIsReplaced) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{10, 10, 10, 0, 0, 0, std::string("Part")}));
  doc.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{2, 2, 2, 0, 0, 0, std::string("Part")}));
  // The second box replaces the solid stored as "Part" instead of joining it, so the volume is 2 ×
  // 2 × 2 = 8 and not 1000.
  ASSERT_EQ(doc.bodies.size(), 1u);
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Part")), 8.0, 1e-9);
}

TEST(PrimitiveFeatures, KernelFailureBecomesTheFeatureError) {
  Document doc;
  // A zero length cannot make a solid. The feature stays in the document with its error, and no
  // empty shape is stored as a body.
  BaseFeature& box = doc.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{0.0, 10, 10, 0, 0, 0, {}}));
  EXPECT_FALSE(box.error_message.empty());
  EXPECT_TRUE(doc.bodies.empty());
}

TEST(PrimitiveFeatures, WrongParameterTypeIsASentence) {
  Document doc;
  // Starting from the default map leaves the length as the one wrong value, so the sentence can be
  // about nothing else.
  Value params = BoxFeature().parameters;
  params["length"] = "long";
  BaseFeature& box = doc.add_feature(std::make_unique<BoxFeature>("Box", params, ""));
  EXPECT_EQ(box.error_message, "Parameter 'length' must be a number.");
}

}  // namespace
}  // namespace corvalen
