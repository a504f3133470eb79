/*
 * Checks how tutorial steps find the features they led to and judge whether those still stand.
 * Small documents are built from sketches, extrudes and a box, and the lookups must pick features
 * by plane, source sketch, cut or type, whatever their names.
 */
#include <gtest/gtest.h>

#include "core/features/extrude_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "ui/shell/tutorial_step_results.h"

namespace corvalen::ui {
namespace {

// Each sketch holds the same 70 by 50 rectangle around the origin, so the plane is what tells the
// sketches apart; without plane data a default value is stored.
void add_sketch(Document& document, const std::string& name, const std::string& plane_name, Value plane = Value()) {
  SketchParams sketch;
  sketch.plane_name = plane_name;
  sketch.entities = Value::array(
      {Value{{"type", "rectangle"}, {"width", 70.0}, {"height", 50.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  sketch.plane_data = std::move(plane);
  document.add_feature(std::make_unique<SketchFeature>(name, sketch));
}

void add_extrude(Document& document, const std::string& name, const std::string& sketch, double distance,
                 const std::string& operation) {
  ExtrudeParams extrude;
  extrude.sketch_name = sketch;
  extrude.distance = distance;
  extrude.operation = operation;
  document.add_feature(std::make_unique<ExtrudeFeature>(name, extrude));
}

TEST(TutorialStepResults, FindsEachStepsFeatureByWhatItReads) {
  Document document;
  // The sketch on the other plane comes first, so taking simply the first sketch would give the
  // wrong one.
  add_sketch(document, "Side", "XZ Plane");
  add_sketch(document, "Base", "XY Plane");
  add_extrude(document, "Plate", "Base", 20.0, "New Body");
  ASSERT_EQ(xy_rectangle_sketch(document)->name, "Base");
  const BaseFeature* plate = extrude_of(document, "Base", false);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->name, "Plate");
  EXPECT_EQ(extrude_of(document, "Base", true), nullptr);
  ASSERT_EQ(document.bodies.size(), 1u);
  const std::string body = document.bodies.begin()->first;

  const FaceInfo* top = upward_face(document, body);
  ASSERT_NE(top, nullptr);
  // The plate rises 20 from the XY plane, so its upward face is centred at height 20.
  EXPECT_NEAR(top->center[2], 20.0, 1e-6);
  EXPECT_TRUE(is_top_face_record(top->plane_data, body));
  EXPECT_FALSE(is_top_face_record(top->plane_data, "Body 9"));
  EXPECT_FALSE(is_top_face_record(origin_plane_record("XY Plane"), body));
  EXPECT_EQ(top_face_sketch(document, body), nullptr);

  // The plane data is copied into the call's arguments before the document changes, and the face
  // pointer is not used again afterwards.
  add_sketch(document, "Pocket", top->plane_data["name"].get<std::string>(), top->plane_data);
  add_extrude(document, "Cut", "Pocket", -10.0, "Join");  // a negative distance cuts, whatever the operation says
  ASSERT_NE(top_face_sketch(document, body), nullptr);
  EXPECT_EQ(top_face_sketch(document, body)->name, "Pocket");
  EXPECT_EQ(extrude_of(document, "Pocket", true)->name, "Cut");
  EXPECT_EQ(upward_face(document, "Body 9"), nullptr);
}

TEST(TutorialStepResults, AFeatureStandsOnlyWithoutAnErrorAndBeforeTheMarker) {
  Document document;
  EXPECT_EQ(standing(document, nullptr).state, ResultState::missing);
  document.add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  // The named sketch does not exist, so this extrude ends up with an error and counts as broken.
  add_extrude(document, "Extrude 1", "No Such Sketch", 10.0, "New Body");
  const BaseFeature* box = first_of_type(document, FeatureType::BOX);
  EXPECT_EQ(body_of<BoxParams>(box), "Body 1");
  EXPECT_EQ(standing(document, box).state, ResultState::made);
  EXPECT_EQ(standing(document, document.features[1].get()).state, ResultState::broken);
  // Marker 0 rolls back everything, so the box that was made a moment ago now counts as broken
  // without any error of its own.
  document.set_timeline_index(0);
  EXPECT_EQ(standing(document, box).state, ResultState::broken);
  EXPECT_EQ(first_of_type(document, FeatureType::SHELL), nullptr);
}

}  // namespace
}  // namespace corvalen::ui
