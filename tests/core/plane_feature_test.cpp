/*
 * Checks the frame that a construction plane feature works out from its parameters. A feature is
 * computed against a modeling context and leaves its result there twice, as a JSON record and as a
 * kernel plane, and the table of cases compares both with one expected frame. The reference may be
 * a named origin plane, an earlier construction plane, a numbered face of a body or a picked
 * record; one that cannot be resolved falls back to the XY frame. Separate tests cover chained
 * planes, a frame that cannot be built, display names and the stored parameters.
 */
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include "core/features/modeling_context.h"
#include "core/features/plane_feature.h"
#include "core/kernel/topology.h"
#include "core/records.h"

namespace corvalen {
namespace {

// Sine and cosine of 45 degrees, for the tilted case.
constexpr double s = 0.70710678118654752;

struct FrameCase {
  std::string label;
  PlaneParams params;
  gp_XYZ origin, normal, x, y;
};

// The asserts leave only this helper, not the calling test, so a malformed vector is reported and
// the remaining ones are still checked.
void expect_near(const Value& v, const gp_XYZ& expected, const std::string& what) {
  ASSERT_TRUE(v.is_array()) << what;
  ASSERT_EQ(v.size(), 3u) << what;
  // The coordinate must be stored as a floating-point number, so that a whole value is written as
  // 20.0 and not 20.
  EXPECT_TRUE(v[0].is_number_float()) << what;
  EXPECT_NEAR(v[0].get<double>(), expected.X(), 1e-9) << what;
  EXPECT_NEAR(v[1].get<double>(), expected.Y(), 1e-9) << what;
  EXPECT_NEAR(v[2].get<double>(), expected.Z(), 1e-9) << what;
}

// A box whose +X side face lies at x = 20, centred on the XZ plane.
ModelingContext body_context() {
  ModelingContext context;
  // Spans x from 0 to 20, y from -10 to 10 and z from 0 to 20, which puts the centre of the +X
  // face at (20, 0, 10).
  context.bodies.set("Body 1", BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), 20, 20, 20).Shape());
  return context;
}

std::string plus_x_face_reference() {
  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(*body_context().bodies.find("Body 1"));
  // Finds the face by its position and not by a fixed number, so the test does not depend on how
  // the kernel orders a box's faces. References count from 1, hence `i + 1`.
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (kernel::face_center(faces[i]).X() > 19.9) return "Body 1: Face " + std::to_string(i + 1) + " (20, 0, 10)";
  return {};
}

PlaneParams offset(std::string reference, double distance) {
  PlaneParams p;
  p.reference_plane = std::move(reference);
  p.distance = distance;
  return p;
}

PlaneParams of_type(std::string type, double distance, double angle = 45.0) {
  // The reference is always the XY plane, so the expected frames of these cases differ only by
  // type, distance and angle.
  PlaneParams p = offset("XY Plane", distance);
  p.plane_type = std::move(type);
  p.angle = angle;
  return p;
}

PlaneParams picked(Value record, double distance) {
  // Keeps the XY plane as the named reference beside the record. A record that is used shows its
  // own origin, and one that is ignored shows the XY frame.
  PlaneParams p = offset("XY Plane", distance);
  p.reference_data = std::move(record);
  return p;
}

class PlaneFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PlaneFrames, RecordAndKernelPlaneAgree) {
  const FrameCase& c = GetParam();
  ModelingContext context = body_context();
  PlaneFeature plane("Plane 1", c.params);
  ASSERT_TRUE(plane.compute(context)) << plane.error_message;

  const Value* record = context.construction_planes.find("Plane 1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["name"], "Plane 1");
  expect_near((*record)["origin"], c.origin, "origin");
  expect_near((*record)["normal"], c.normal, "normal");
  expect_near((*record)["x_dir"], c.x, "x_dir");
  expect_near((*record)["y_dir"], c.y, "y_dir");
  EXPECT_EQ((*record)["is_construction"], true);
  // Compared as text so that the sizes must be floating-point numbers too.
  EXPECT_EQ((*record)["size"].dump(), "[120.0,120.0]");

  const gp_Ax3* kernel_plane = context.planes.find("Plane 1");
  ASSERT_NE(kernel_plane, nullptr);
  EXPECT_TRUE(kernel_plane->Location().XYZ().IsEqual(c.origin, 1e-9));
  EXPECT_TRUE(kernel_plane->Direction().XYZ().IsEqual(c.normal, 1e-9));
  EXPECT_TRUE(kernel_plane->XDirection().XYZ().IsEqual(c.x, 1e-9));
}

// The XZ plane's normal is -Y, so a distance of 25 gives y = -25. The midplane goes half way, 40
// to z = 20. The angle case turns the XY frame by 45 degrees about X and ignores the distance of
// 25. A record's normal is brought to unit length before the offset: (0, 0, 4) with distance 2
// moves z from 3 to 5, not to 11.
INSTANTIATE_TEST_SUITE_P(
    References, PlaneFrames,
    ::testing::Values(
        FrameCase{"xy_plus_40", offset("XY Plane", 40), {0, 0, 40}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        FrameCase{"xz_by_name", offset("XZ Plane", 25), {0, -25, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        FrameCase{"xz_by_record", picked(origin_plane_record("XZ Plane"), 25), {0, -25, 0}, {0, -1, 0},
                  {1, 0, 0}, {0, 0, 1}},
        FrameCase{"yz_by_name", offset("YZ Plane", 5), {5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        FrameCase{"angle_45", of_type("angle", 25), {0, 0, 0}, {0, -s, s}, {1, 0, 0}, {0, s, s}},
        FrameCase{"midplane_40", of_type("midplane", 40), {0, 0, 20}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        FrameCase{"unknown_type_is_offset", of_type("sideways", 7), {0, 0, 7}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        FrameCase{"plus_x_face", offset(plus_x_face_reference(), 0), {20, 0, 10}, {1, 0, 0}, {0, -1, 0},
                  {0, 0, -1}},
        FrameCase{"face_number_out_of_range", offset("Body 1: Face 7 (0, 0, 0)", 10), {0, 0, 10}, {0, 0, 1},
                  {1, 0, 0}, {0, 1, 0}},
        FrameCase{"face_of_missing_body", offset("Body 9: Face 1 (0, 0, 0)", 10), {0, 0, 10}, {0, 0, 1},
                  {1, 0, 0}, {0, 1, 0}},
        FrameCase{"face_number_unreadable", offset("Body 1: Face x3", 10), {0, 0, 10}, {0, 0, 1}, {1, 0, 0},
                  {0, 1, 0}},
        FrameCase{"record_without_normal_ignored",
                  picked(Value{{"origin", {1, 2, 3}}, {"x_dir", {0, 1, 0}}}, 1), {0, 0, 1}, {0, 0, 1},
                  {1, 0, 0}, {0, 1, 0}},
        FrameCase{"record_normal_scaled", picked(Value{{"origin", {1, 2, 3}}, {"normal", {0, 0, 4}}}, 2),
                  {1, 2, 5}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& test) { return test.param.label; });

TEST(PlaneFeature, BuildsOnAnEarlierConstructionPlane) {
  ModelingContext context;
  PlaneFeature first("Plane 1", offset("XZ Plane", 10));
  ASSERT_TRUE(first.compute(context));
  PlaneFeature second("Plane 2", offset("Plane 1", 5));
  ASSERT_TRUE(second.compute(context));
  // The first plane lies at y = -10 and passes on its normal of -Y, so 5 more gives -15.
  EXPECT_TRUE(context.planes.find("Plane 2")->Location().XYZ().IsEqual(gp_XYZ(0, -15, 0), 1e-9));

  ModelingContext fresh;  // "Plane 1" not built yet: none of the markers, so the XY frame
  // The same feature is computed again in another context: the reference is looked up at each
  // compute, and a name that is not found there gives the XY frame instead of an error.
  ASSERT_TRUE(second.compute(fresh));
  EXPECT_TRUE(fresh.planes.find("Plane 2")->Location().XYZ().IsEqual(gp_XYZ(0, 0, 5), 1e-9));
}

TEST(PlaneFeature, DegenerateFrameFailsWithoutChangingTheContext) {
  ModelingContext context;
  // The X direction is parallel to the normal, so no frame can be built from the two.
  PlaneFeature plane("Plane 1", picked(Value{{"origin", {0, 0, 0}}, {"normal", {0, 0, 1}}, {"x_dir", {0, 0, 2}}}, 5));
  EXPECT_FALSE(plane.compute(context));
  EXPECT_FALSE(plane.error_message.empty());
  // Neither the record nor the kernel plane may be left behind, as a half-written pair would break
  // later features that look the plane up.
  EXPECT_FALSE(context.construction_planes.contains("Plane 1"));
  EXPECT_FALSE(context.planes.contains("Plane 1"));
}

TEST(PlaneFeature, DisplayNames) {
  // The sign is always shown and the value has one decimal, so 0.04 becomes +0.0. The type is
  // matched without regard to case, as "ANGLE" shows.
  EXPECT_EQ(construction_plane_display_name("Plane 1", "offset", 25.0), "\U0001F4D0 Plane 1 (Offset: +25.0 mm)");
  EXPECT_EQ(construction_plane_display_name("Plane 1", "offset", -10.0), "\U0001F4D0 Plane 1 (Offset: -10.0 mm)");
  EXPECT_EQ(construction_plane_display_name("Mid", "midplane", 40.0), "\U0001F4D0 Mid (Midplane: +40.0 mm)");
  EXPECT_EQ(construction_plane_display_name("Tilt", "ANGLE", 0.04), "\U0001F4D0 Tilt (Angle: +0.0 mm)");

  ModelingContext context;
  PlaneFeature plane("Plane 3", of_type("midplane", 40));
  ASSERT_TRUE(plane.compute(context));
  // The name shows the full distance of 40, although the midplane itself lies at 20.
  EXPECT_EQ((*context.construction_planes.find("Plane 3"))["display_name"],
            "\U0001F4D0 Plane 3 (Midplane: +40.0 mm)");
}

TEST(PlaneFeature, ConstructorStoresKeysInOrder) {
  PlaneFeature plane;
  EXPECT_EQ(plane.name, "Plane 1");
  // Comparing the dumped text fixes the order of the keys as well as the defaults. Unset optional
  // references are written as null and not left out.
  EXPECT_EQ(plane.parameters.dump(),
            R"({"plane_type":"offset","reference_plane":"XY Plane","distance":25.0,"angle":45.0,)"
            R"("second_reference":null,"reference_data":null})");
}

}  // namespace
}  // namespace corvalen
