/*
 * Checks the viewport's camera arithmetic on plain numbers, without opening a window. Angles found
 * for a face normal feed the eye position and the modelview matrix, and points are then projected
 * to window pixels and back. Further tests pin the up vector, the perspective matrix, the fit
 * distance, the clip planes and the box helpers. The tests share no state beyond one tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/viewport/camera.h"

namespace corvalen::ui {
namespace {

constexpr double kEps = 1e-9;

struct FacingCase {
  Vec3 normal;
  double azimuth;
  double elevation;
};

class SketchFacingAngles : public testing::TestWithParam<FacingCase> {};

TEST_P(SketchFacingAngles, PutTheEyeOnTheNormalSide) {
  const FacingCase& c = GetParam();
  CameraAngles angles = angles_facing_normal(c.normal);
  EXPECT_NEAR(angles.azimuth, c.azimuth, 1e-6);
  // Looser than the azimuth check because 53.13 is a rounded asin(0.8), nearer 53.1301 degrees.
  EXPECT_NEAR(angles.elevation, c.elevation, 1e-2);
  Vec3 eye = eye_position({0, 0, 0}, 100.0, angles.azimuth, angles.elevation);
  // A positive dot product means the eye is in front of the face, so a sign slip shared by the
  // angles and the table still shows.
  EXPECT_GT(dot(eye, c.normal), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Normals, SketchFacingAngles,
    testing::Values(FacingCase{{0, 0, 1}, 0.0, 89.9}, FacingCase{{0, 0, -1}, 0.0, -89.9},
                    FacingCase{{0, -1, 0}, 0.0, 0.0}, FacingCase{{1, 0, 0}, -90.0, 0.0},
                    FacingCase{{0, 1, 0}, 180.0, 0.0}, FacingCase{{0.6, 0, 0.8}, -90.0, 53.13},
                    FacingCase{{0, 0.6, 0.8}, 180.0, 53.13}, FacingCase{{-1, 0, 0}, 90.0, 0.0},
                    // atan2 just above -180 is turned to +180; just below +180 stays.
                    FacingCase{{1e-9, 1, 0}, 180.0, 0.0}, FacingCase{{-1e-9, 1, 0}, 180.0, 0.0},
                    // |nz| at 0.85 counts as straight up.
                    FacingCase{{0.5267826876, 0, 0.85}, 0.0, 89.9}));

// Compared exactly, unlike the table's 1e-6: a tilt of 1e-9 shifts the angle by only about 6e-8
// degrees, so a value merely close to 180 would pass there but fail here.
TEST(SketchFacingAngles, MinusOneEightyBecomesPlusOneEighty) {
  EXPECT_EQ(angles_facing_normal({0, 1, 0}).azimuth, 180.0);
  EXPECT_EQ(angles_facing_normal({1e-9, 1, 0}).azimuth, 180.0);
}

TEST(SketchFacingAngles, OriginPlanesAppearUnmirrored) {
  // For each origin plane: its x axis runs to the screen's right and its y axis up.
  struct Plane {
    Vec3 normal, x, y;
  };
  for (const Plane& p : {Plane{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, Plane{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         Plane{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}) {
    CameraAngles a = angles_facing_normal(p.normal);
    Mat4 mv = camera_modelview({0, 0, 0}, 150.0, a.azimuth, a.elevation);
    Mat4 proj = perspective_matrix(45.0, 1.0, 1.0, 5000.0);
    GlViewport vp{0, 0, 400, 400};
    Vec3 o = *project_point({0, 0, 0}, mv, proj, vp);
    Vec3 x = *project_point(10.0 * p.x, mv, proj, vp);
    Vec3 y = *project_point(10.0 * p.y, mv, proj, vp);
    // At distance 150 with a 45 degree field, 200 pixels cover about 62 units, so 10 units span
    // about 32 pixels and clear the bound.
    EXPECT_GT(x[0] - o[0], 10.0);
    EXPECT_NEAR(x[1] - o[1], 0.0, 0.5);
    EXPECT_GT(y[1] - o[1], 10.0);  // window y grows upwards
    EXPECT_NEAR(y[0] - o[0], 0.0, 0.5);
  }
}

// Near the poles the view direction is almost parallel to +Z, which then fixes no screen
// orientation, so +Y takes over. The limit of 88.0 itself belongs to +Y, for either sign of
// elevation.
TEST(CameraUpVector, SwitchesToPlusYAtEightyEightDegrees) {
  EXPECT_EQ(up_vector(87.9), (Vec3{0, 0, 1}));
  EXPECT_EQ(up_vector(88.0), (Vec3{0, 1, 0}));
  EXPECT_EQ(up_vector(-88.0), (Vec3{0, 1, 0}));
  EXPECT_EQ(up_vector(-87.9), (Vec3{0, 0, 1}));
  EXPECT_EQ(up_vector(-89.9), (Vec3{0, 1, 0}));
}

TEST(CameraEye, FrontViewLooksAlongPlusYWithPlusXRight) {
  Vec3 eye = eye_position({1, 2, 3}, 10.0, 0.0, 0.0);
  EXPECT_NEAR(eye[0], 1.0, kEps);
  EXPECT_NEAR(eye[1], -8.0, kEps);
  EXPECT_NEAR(eye[2], 3.0, kEps);
  Vec3 right = eye_position({0, 0, 0}, 10.0, 90.0, 0.0);
  EXPECT_NEAR(right[0], -10.0, kEps);  // azimuth 90 puts the eye on the -X side
}

TEST(CameraMatrices, ProjectAndUnprojectAreInverse) {
  Mat4 mv = camera_modelview({5, -3, 2}, 120.0, 30.0, 20.0);
  Mat4 proj = perspective_matrix(45.0, 1.5, 1.0, 5000.0);
  GlViewport vp{0, 0, 900, 600};
  Vec3 target_window = *project_point({5, -3, 2}, mv, proj, vp);
  // The camera looks straight at its target, which therefore lands mid-window: 900 / 2 and 600 /
  // 2.
  EXPECT_NEAR(target_window[0], 450.0, 1e-6);
  EXPECT_NEAR(target_window[1], 300.0, 1e-6);
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{40, 10, -5}, Vec3{-20, 33, 12}}) {
    Vec3 w = *project_point(p, mv, proj, vp);
    Vec3 back = *unproject_point(w, mv, proj, vp);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-6);
  }
  // A matrix without an inverse or a viewport without area must give an empty result, not a point.
  EXPECT_FALSE(unproject_point({1, 1, 0.5}, Mat4{}, proj, vp));
  EXPECT_FALSE(unproject_point({1, 1, 0.5}, mv, proj, GlViewport{0, 0, 0, 0}));
}

TEST(CameraMatrices, PerspectiveMatchesTheStandardFormula) {
  Mat4 p = perspective_matrix(90.0, 2.0, 1.0, 11.0);
  // With a 90 degree field the focal factor is 1 / tan(45) = 1, so this is 1 / 2. The depth terms
  // are (11 + 1) / (1 - 11) = -1.2 and 2 * 11 * 1 / (1 - 11) = -2.2, stored column by column.
  EXPECT_NEAR(p[0], 0.5, kEps);
  EXPECT_NEAR(p[5], 1.0, kEps);
  EXPECT_NEAR(p[10], -1.2, kEps);
  EXPECT_NEAR(p[11], -1.0, kEps);
  EXPECT_NEAR(p[14], -2.2, kEps);
}

struct FitCase {
  const char* name;
  std::optional<Box3> box;
  Vec3 target;
  double distance;
};

// The distance is 1.8 times the box diagonal but at least 50: the tiny box would give only 1.8 *
// 17.32 = 31.2. Without a box the view falls back to the origin at 160.
TEST(CameraFitTable, TargetAndDistance) {
  const double large_diag = std::sqrt(3.0) * 3000.0;
  for (const FitCase& c : {
           FitCase{"empty", std::nullopt, {0, 0, 0}, 160.0},
           FitCase{"tiny", Box3{0, 0, 0, 10, 10, 10}, {5, 5, 5}, 50.0},
           FitCase{"box", Box3{0, 0, 0, 40, 30, 20}, {20, 15, 10}, 1.8 * std::sqrt(2900.0)},
           FitCase{"large", Box3{-1500, -1500, 0, 1500, 1500, 3000}, {0, 0, 1500}, 1.8 * large_diag},
           FitCase{"sketch only", Box3{-15, 0, -10, 35, 0, 20}, {10, 0, 5}, 1.8 * std::sqrt(2500.0 + 900.0)},
       }) {
    CameraFit fit = fit_box(c.box);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fit.target[i], c.target[i], 1e-9) << c.name;
    EXPECT_NEAR(fit.distance, c.distance, 1e-9) << c.name;
  }
}

TEST(CameraClipPlanes, DefaultAndWidenedForLargeModels) {
  ClipPlanes normal = clip_planes(160.0, 50.0);
  EXPECT_EQ(normal.z_near, 1.0);
  EXPECT_EQ(normal.z_far, 5000.0);

  // A 3 m box after fit: every corner lies between the clip planes.
  Box3 box{-1500, -1500, 0, 1500, 1500, 3000};
  CameraFit fit = fit_box(box);
  // The fit distance is about 9353, beyond the default far plane of 5000, so the planes must
  // widen. The second argument is half the box's diagonal.
  ClipPlanes wide = clip_planes(fit.distance, std::sqrt(3.0) * 1500.0);
  Mat4 mv = camera_modelview(fit.target, fit.distance, 45.0, 30.0);
  Mat4 proj = perspective_matrix(45.0, 4.0 / 3.0, wide.z_near, wide.z_far);
  GlViewport vp{0, 0, 800, 600};
  for (double x : {box[0], box[3]})
    for (double y : {box[1], box[4]})
      for (double z : {box[2], box[5]}) {
        Vec3 w = *project_point({x, y, z}, mv, proj, vp);
        EXPECT_GT(w[2], 0.0);
        EXPECT_LT(w[2], 1.0);
        EXPECT_GT(w[0], 0.0);
        EXPECT_LT(w[0], 800.0);
        EXPECT_GT(w[1], 0.0);
        EXPECT_LT(w[1], 600.0);
      }
}

TEST(CameraBoxes, UnionAndInclusion) {
  EXPECT_FALSE(box_union(std::nullopt, std::nullopt));
  EXPECT_EQ(*box_union(Box3{0, 0, 0, 1, 1, 1}, Box3{-1, 2, 0, 0, 3, 5}), (Box3{-1, 0, 0, 1, 3, 5}));
  EXPECT_EQ(*box_including(std::nullopt, {1, 2, 3}), (Box3{1, 2, 3, 1, 2, 3}));
}

}  // namespace
}  // namespace corvalen::ui
