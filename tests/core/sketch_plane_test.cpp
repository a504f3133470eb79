#include <gtest/gtest.h>

#include "core/kernel/planes.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using testing::run_sketch;

Value one_rectangle() {
  return Value::array({Value{{"type", "rectangle"}, {"width", 40.0}, {"height", 20.0}, {"center_x", 5.0}}});
}

void expect_bounds(const testing::SketchRun& run, gp_XYZ min, gp_XYZ max) {
  ASSERT_TRUE(run.ok) << run.error;
  kernel::Bounds b = kernel::bounding_box(run.record()->sketch_obj);
  EXPECT_TRUE(b.min.XYZ().IsEqual(min, 1e-6)) << b.min.X() << " " << b.min.Y() << " " << b.min.Z();
  EXPECT_TRUE(b.max.XYZ().IsEqual(max, 1e-6)) << b.max.X() << " " << b.max.Y() << " " << b.max.Z();
}

TEST(SketchPlane, OriginPlanesByName) {
  expect_bounds(run_sketch(one_rectangle()), {-15, -10, 0}, {25, 10, 0});
  expect_bounds(run_sketch(one_rectangle(), Value(), "XZ Plane"), {-15, 0, -10}, {25, 0, 10});
  expect_bounds(run_sketch(one_rectangle(), Value(), "YZ Plane"), {0, -15, -10}, {0, 25, 10});
}

TEST(SketchPlane, ConstructionPlaneByName) {
  ModelingContext context;
  context.planes.set("Offset Plane", kernel::make_plane({0, 0, 12}, {0, 1, 0}, {0, 0, 1}));
  expect_bounds(run_sketch(one_rectangle(), Value(), "Offset Plane", std::move(context)), {-10, -15, 12}, {10, 25, 12});
}

TEST(SketchPlane, UnknownPlaneNameFails) {
  testing::SketchRun run = run_sketch(one_rectangle(), Value(), "Offset Plane");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Plane 'Offset Plane' not found.");
  EXPECT_EQ(run.record(), nullptr);
  // An empty plane record counts as none.
  EXPECT_EQ(run_sketch(one_rectangle(), Value::object(), "Nowhere").error, "Plane 'Nowhere' not found.");
}

TEST(SketchPlane, FaceRecordWinsOverName) {
  Value face = face_plane_record("Body 1", 5, {0, 0, 20}, {0, 0, 1}, "Top Face (+Z = 20.0 mm)", Value::array());
  expect_bounds(run_sketch(one_rectangle(), face, "Nowhere"), {-15, -10, 20}, {25, 10, 20});
}

TEST(SketchPlane, RecordDefaultsAndParallelXDirection) {
  // Only an origin: normal +Z and x +X.
  expect_bounds(run_sketch(one_rectangle(), Value{{"origin", Value::array({1.0, 2.0, 3.0})}}), {-14, -8, 3},
                {26, 12, 3});
  // x_dir along the normal: the plane takes its x axis from the face frame rule, (0, -1, 0)... for +X normal
  // the reference is +Z and x = Z x X = +Y.
  Value side{{"origin", Value::array({0.0, 0.0, 0.0})}, {"normal", Value::array({1.0, 0.0, 0.0})},
             {"x_dir", Value::array({1.0, 0.0, 0.0})}};
  expect_bounds(run_sketch(one_rectangle(), side), {0, -15, -10}, {0, 25, 10});
}

TEST(SketchPlane, UnusablePlaneRecordsFail) {
  Value zero_normal{{"normal", Value::array({0.0, 0.0, 0.0})}};
  EXPECT_EQ(run_sketch(one_rectangle(), zero_normal).error, "The sketch plane record has no usable normal.");
  Value nan_origin{{"origin", Value::array({std::nan(""), 0.0, 0.0})}};
  EXPECT_EQ(run_sketch(one_rectangle(), nan_origin).error,
            "The sketch plane record holds numbers that are not finite.");
  // A far origin made the validity check of the placed profile run for minutes.
  Value far_origin{{"origin", Value::array({-1.7976931348623157e308, -1.7976931348623157e308, -48.1})},
                   {"normal", Value::array({-48.1, -48.1, -48.1})}};
  EXPECT_EQ(run_sketch(one_rectangle(), far_origin).error,
            "The sketch plane origin must lie within 1000000 mm of the world origin.");
}

}  // namespace
}  // namespace corvalen
