/*
 * Checks how the values of an edit form are turned into the values written to an existing feature.
 * Most entries pass through unchanged; the exceptions depend on what the feature already stores,
 * which is why the feature is passed along with the form's map.
 */
#include <gtest/gtest.h>

#include "core/features/hole_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/shell_feature.h"
#include "ui/shell/feature_edit_values.h"

namespace corvalen::ui {
namespace {

TEST(FeatureEditValues, AnEmptyFaceLabelTheFeatureLacksIsNotWrittenAnyOtherIs) {
  HoleFeature hole("Hole 1", HoleParams{});
  ShellFeature shell("Shell 1", ShellParams{});
  ShellFeature labelled("Shell 2", ShellParams{});
  // Gives this shell a stored label, so an empty label from the form is a real change and has to
  // be written. The other shell has no such entry, so there the empty label is dropped.
  labelled.edit_parameters()["open_face_desc"] = "Body 1: Top Face";
  struct Case {
    const char* name;
    // Held by reference, so the features above must outlive the table.
    const BaseFeature& feature;
    Value map;
    Value written;
  } cases[] = {
      {"hole, no face chosen", hole, {{"diameter", 8.0}, {"face_desc", ""}}, {{"diameter", 8.0}}},
      {"hole, a face chosen", hole, {{"face_desc", "Body 1: Side"}}, {{"face_desc", "Body 1: Side"}}},
      {"shell, no face chosen", shell, {{"thickness", 2.0}, {"open_face_desc", ""}}, {{"thickness", 2.0}}},
      {"shell whose face was reset", labelled, {{"open_face_desc", ""}}, {{"open_face_desc", ""}}},
      {"not an object", hole, Value(), Value::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(feature_edit_values(c.feature, c.map), c.written);
  }
}

// The picked record belongs to the reference it was taken from. Choosing another plane writes a
// null over it, since the old record would describe the wrong face.
TEST(FeatureEditValues, APlaneWhoseReferenceIsChosenAnewDropsThePickedRecord) {
  PlaneParams params;
  params.reference_plane = "Body 1: Top Face";
  params.reference_data = Value{{"name", "Body 1: Top Face"}};
  PlaneFeature plane("Plane 1", params);
  EXPECT_EQ(feature_edit_values(plane, {{"reference_plane", "XZ Plane"}, {"distance", 5.0}}),
            (Value{{"reference_plane", "XZ Plane"}, {"distance", 5.0}, {"reference_data", nullptr}}));
  // The reference has the same name as the stored one, so the record still fits and no
  // reference_data entry is written.
  EXPECT_EQ(feature_edit_values(plane, {{"reference_plane", "Body 1: Top Face"}, {"distance", 5.0}}),
            (Value{{"reference_plane", "Body 1: Top Face"}, {"distance", 5.0}}));
}

}  // namespace
}  // namespace corvalen::ui
