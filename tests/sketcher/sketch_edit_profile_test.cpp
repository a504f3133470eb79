// Filleted and patterned sketches export to records that the sketch feature builds into valid faces.
#include <gtest/gtest.h>

#include <numbers>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/solid_check.h"
#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::rectangle;

// With the default density of 1, the surface mass is the area in square millimetres.
double face_area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// Runs the sketch feature on the exported records; the faces it stores.
std::vector<TopoDS_Face> profile_faces(const SketchManager& sketch) {
  // The checks here are non-fatal because an ASSERT cannot be used in a function that returns a
  // value. A missing record gives an empty list, which the callers' face count then catches before
  // a face is read.
  SketchFeature feature("Sketch", SketchParams{"XY Plane", sketch.export_entities_for_feature(), Value()});
  ModelingContext context;
  EXPECT_TRUE(feature.compute(context)) << feature.error_message;
  const SketchRecord* record = context.sketches.find("Sketch");
  EXPECT_NE(record, nullptr);
  return record ? record->faces : std::vector<TopoDS_Face>{};
}

// A 40 x 20 rectangle with one corner rounded at 5 mm.
const double filleted_area = 800.0 - (25.0 - 25.0 * std::numbers::pi / 4.0);

// The fillet takes 25 - 19.635 = 5.365 off the 800, so both faces measure about 794.635.
TEST(SketchEditProfile, FilletedAndPatternedRectanglesBuildValidFaces) {
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  // The 60 mm step is longer than the 40 mm side, so the copy stands clear of the source and two
  // faces result.
  ASSERT_EQ(sketch.create_linear_pattern({}, 2, 60.0).size(), 5u);  // the arc and four trimmed edges
  const std::vector<TopoDS_Face> faces = profile_faces(sketch);
  ASSERT_EQ(faces.size(), 2u);
  for (const TopoDS_Face& face : faces) {
    EXPECT_TRUE(kernel::is_valid(face));
    EXPECT_NEAR(face_area(face), filleted_area, 1e-6);
  }
}

// Eight copies over 360 degrees stand 45 degrees apart. Seen from the origin, the near edge spans
// atan(10/30) = 18.4 degrees to either side, less than 22.5, so neighbours do not overlap.
TEST(SketchEditProfile, TurnedRectangleCopiesAndCirclesBuildValidFaces) {
  SketchManager sketch;
  rectangle(sketch, 30, -10, 70, 10);
  sketch.add_circle(sketch.add_point(0, 0), 5);
  ASSERT_FALSE(sketch.create_circular_pattern({sketch.rects[0]}, std::nullopt, 8, 360.0).empty());
  ASSERT_FALSE(sketch.create_grid_pattern({sketch.circles[0]}, 2, 1, 12.0).empty());
  const std::vector<TopoDS_Face> faces = profile_faces(sketch);
  ASSERT_EQ(faces.size(), 8u + 2u);
  double total = 0.0;
  for (const TopoDS_Face& face : faces) {
    EXPECT_TRUE(kernel::is_valid(face));
    total += face_area(face);
  }
  EXPECT_NEAR(total, 8 * 800.0 + 2 * 25.0 * std::numbers::pi, 1e-3);
}

// The copy's corner at (50, 0) lies 10 mm from the source's corner at (40, 0), so the fillet has
// to take the nearer one. One rectangle stays whole and one is dissolved.
TEST(SketchEditProfile, AFilletedCornerOfACopyBuildsAValidFace) {
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  ASSERT_EQ(sketch.create_grid_pattern({}, 2, 1, 50.0).size(), 1u);
  ASSERT_TRUE(sketch.fillet_corner(50, 0, 5.0));
  ASSERT_EQ(sketch.rects.size(), 1u);
  const std::vector<TopoDS_Face> faces = profile_faces(sketch);
  ASSERT_EQ(faces.size(), 2u);
  double total = 0.0;
  for (const TopoDS_Face& face : faces) {
    EXPECT_TRUE(kernel::is_valid(face));
    total += face_area(face);
  }
  EXPECT_NEAR(total, 800.0 + filleted_area, 1e-6);
}

}  // namespace
}  // namespace corvalen
