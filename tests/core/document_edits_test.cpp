/*
 * Checks how a document picks names, finds features by id, takes or refuses a change, and names
 * body faces for use as references. The checked changes share one pattern: record the saved text
 * or other state, try an add or an edit, then compare. A change that computes stays; one that
 * fails has to leave features, marker, parameters and saved text as they were, and reports its
 * error in the returned FeatureChange. Face names are tested both as text and as a reference that
 * a plane can resolve.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "core/project_file.h"

namespace corvalen {
namespace {

// A length of zero makes a box that fails to compute, which is how the tests get a refused add.
std::unique_ptr<BoxFeature> box(const std::string& name, double length = 40.0) {
  return std::make_unique<BoxFeature>(name, BoxParams{length, 30.0, 20.0, 0.0, 0.0, 0.0, std::nullopt});
}

TEST(DocumentNames, NewNamesSkipEveryNameInTheHistory) {
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(std::make_unique<SketchFeature>("Sketch 2"), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}),
      false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 2", ExtrudeParams{"Sketch 2", 25.0, false, "New Body", std::nullopt}),
      false);
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1"));

  // Each prefix is numbered by itself: two extrudes lead to Extrude 3, one plane to Plane 2, and a
  // prefix with no feature yet starts at 1.
  const struct {
    const char* prefix;
    const char* name;
  } fresh[] = {{"Sketch", "Sketch 3"}, {"Extrude", "Extrude 3"}, {"Plane", "Plane 2"}, {"Box", "Box 1"}};
  for (const auto& c : fresh) EXPECT_EQ(document.unique_name(c.prefix), c.name);

  document.set_timeline_index(0);  // rolled back before everything: the names stay taken
  EXPECT_EQ(document.unique_name("Extrude"), "Extrude 3");
  EXPECT_EQ(document.unique_name("Plane"), "Plane 2");

  document.set_timeline_index(5);
  document.remove_feature_at(0);  // the lowest free number is reused, never a taken one
  EXPECT_EQ(document.unique_name("Sketch"), "Sketch 1");
  EXPECT_EQ(document.unique_name("Extrude"), "Extrude 3");
}

TEST(DocumentNames, FeatureIndexByIdFollowsTheHistory) {
  Document document;
  document.add_feature(box("Box 1"), false);
  document.add_feature(box("Box 2"));
  // The id stays good while the position moves from 1 to 0, once the box before it is removed; an
  // unknown id gives -1.
  const std::string second = document.features[1]->feature_id;
  EXPECT_EQ(document.feature_index(second), 1);
  EXPECT_EQ(document.feature_index("00000000"), -1);
  document.remove_feature_at(0);
  EXPECT_EQ(document.feature_index(second), 0);
}

// Starts each test with three features that make one body each and the marker at 3, so index 1 is
// the cylinder and index 2 the second box.
class CheckedChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    document.add_feature(box("Box 1"), false);
    document.add_feature(
        std::make_unique<CylinderFeature>("Cylinder 1", CylinderParams{5.0, 50.0, 0.0, 0.0, 0.0, std::nullopt}), false);
    document.add_feature(box("Box 2", 10.0));
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& feature : document.features) out.push_back(feature->feature_id);
    return out;
  }
  Document document;
};

TEST_F(CheckedChanges, RejectedAddRestoresTheDocumentExactly) {
  // With the marker at 1 the refused box goes in ahead of two rolled-back features, so undoing it
  // must restore a middle position as well as the end.
  for (int marker : {3, 1}) {
    document.set_timeline_index(marker);
    const std::string text = project_file_text(document);
    const std::vector<std::string> before = ids();
    const std::vector<std::string> bodies = document.bodies.keys();
    const Value report = design_report(document);

    FeatureChange change = document.add_feature_checked(box("Box 3", 0.0));
    EXPECT_FALSE(change.ok());
    EXPECT_FALSE(change.error.empty());
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(document.timeline_index, marker);
    EXPECT_EQ(document.bodies.keys(), bodies);
    EXPECT_EQ(design_report(document), report);
    EXPECT_EQ(project_file_text(document), text);
  }
}

TEST_F(CheckedChanges, AcceptedAddStaysAtTheMarker) {
  document.set_timeline_index(1);
  FeatureChange change = document.add_feature_checked(box("Box 3", 5.0));
  EXPECT_TRUE(change.ok());
  ASSERT_EQ(document.features.size(), 4u);
  EXPECT_EQ(document.features[1]->name, "Box 3");
  EXPECT_EQ(document.timeline_index, 2);
}

TEST_F(CheckedChanges, FailedEditRestoresTheOldParameters) {
  // The same reference is read after the edit, so edit_feature has to change the feature in place
  // and not put a new object in the list.
  BaseFeature& cylinder = *document.features[1];
  const Value old_parameters = cylinder.parameters;
  const std::string text = project_file_text(document);

  // One bad value comes with a harmless new key; the whole map is undone, so label must be gone
  // too.
  FeatureChange change = document.edit_feature(cylinder.feature_id, {{"radius", 0.0}, {"label", "added"}});
  EXPECT_FALSE(change.ok());
  EXPECT_TRUE(change.found);
  EXPECT_FALSE(change.error.empty());
  EXPECT_EQ(cylinder.parameters, old_parameters);
  EXPECT_TRUE(cylinder.error_message.empty());
  EXPECT_EQ(project_file_text(document), text);
  EXPECT_EQ(document.bodies.size(), 3u);
}

TEST_F(CheckedChanges, EditMergesValuesIntoTheFeature) {
  BaseFeature& cylinder = *document.features[1];
  FeatureChange change = document.edit_feature(cylinder.feature_id, {{"radius", 8.0}, {"face_desc", "label"}});
  EXPECT_TRUE(change.ok());
  EXPECT_EQ(cylinder.parameters["radius"], 8.0);
  EXPECT_EQ(cylinder.parameters["height"], 50.0);  // keys not in the map keep their values
  EXPECT_EQ(cylinder.parameters["face_desc"], "label");
}

TEST_F(CheckedChanges, EditOfAVanishedFeatureSaysSo) {
  const std::string id = document.features[2]->feature_id;
  document.remove_feature(id);
  const std::string text = project_file_text(document);
  FeatureChange change = document.edit_feature(id, {{"length", 12.0}});
  EXPECT_FALSE(change.found);
  EXPECT_FALSE(change.ok());
  EXPECT_EQ(project_file_text(document), text);
}

TEST_F(CheckedChanges, RolledBackFeatureIsJudgedOnItsOwnMerits) {
  BaseFeature& last = *document.features[2];
  // Accepted although its last active recompute left an error.
  last.edit_parameters()["length"] = 0.0;
  document.recompute();
  ASSERT_FALSE(last.error_message.empty());
  document.set_timeline_index(1);
  // The marker at 1 keeps this box out of the active history, so neither its stored error nor the
  // document's bodies can tell whether the new length works.
  FeatureChange accepted = document.edit_feature(last.feature_id, {{"length", 12.0}});
  EXPECT_TRUE(accepted.ok()) << accepted.error;
  EXPECT_EQ(last.parameters["length"], 12.0);
  EXPECT_TRUE(last.suppressed);

  // Refused although its stored error is empty.
  ASSERT_TRUE(last.error_message.empty());
  // Taken after the accepted edit, so the refusal has to keep the length of 12 while it puts the
  // width back to 30.
  const std::string text = project_file_text(document);
  FeatureChange refused = document.edit_feature(last.feature_id, {{"width", 0.0}});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(last.parameters["width"], 30.0);
  EXPECT_EQ(project_file_text(document), text);
  EXPECT_EQ(document.timeline_index, 1);
  EXPECT_EQ(document.bodies.size(), 1u);
}

TEST(FaceReferenceNames, BoxFacesAreNamedInFaceOrderWithRoundedCentres) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{40.0, 30.0, 21.0, 0.0, 0.0, 0.0, std::nullopt}));
  const std::vector<std::string> names = face_reference_names("Body 1", *document.bodies.find("Body 1"));
  ASSERT_EQ(names.size(), 6u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Searching with rfind from position 0 matches only at the start, so this tests the prefix;
    // face numbers start at 1.
    EXPECT_EQ(names[i].rfind("Body 1: Face " + std::to_string(i + 1) + " (", 0), 0u) << names[i];
  }
  // Halves round to the even neighbour: 10.5 gives 10, 2.5 gives 2 and 3.5 gives 4. A rounded -0.4
  // must print as 0, without a minus sign.
  EXPECT_EQ(face_reference_name("Body 2", 3, {19.6, -0.4, 10.5}), "Body 2: Face 3 (20, 0, 10)");
  EXPECT_EQ(face_reference_name("Body 2", 1, {2.5, 3.5, -7.51}), "Body 2: Face 1 (2, 4, -8)");
}

TEST(FaceReferenceNames, APlaneOnANamedFaceResolvesThatFace) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{40.0, 30.0, 20.0, 0.0, 0.0, 0.0, std::nullopt}));
  const std::vector<std::string> names = face_reference_names("Body 1", *document.bodies.find("Body 1"));
  // The box is centred in x and y and stands on z = 0, so its top face has its centre at (0, 0,
  // 20); the plane 5 above it lies at 25.
  std::string top;
  for (const std::string& name : names)
    if (name.find("(0, 0, 20)") != std::string::npos) top = name;
  ASSERT_FALSE(top.empty()) << ::testing::PrintToString(names);
  PlaneParams params;
  params.reference_plane = top;
  params.distance = 5.0;
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1", params));
  const Value* record = document.construction_planes.find("Plane 1");
  ASSERT_NE(record, nullptr);
  EXPECT_NEAR((*record)["origin"][2].get<double>(), 25.0, 1e-9);
}

}  // namespace
}  // namespace corvalen
