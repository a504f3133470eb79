#pragma once
// The orbit camera as plain math: eye and up from the angle pair, perspective and look-at
// matrices, projection to and from window coordinates (the GLU formulas), sketch-plane facing
// angles, clip planes and the fit of a box.
#include <array>
#include <optional>

#include "ui/viewport/vec3.h"

namespace corvalen::ui {

// Column-major 4 x 4 matrix, as GL loads it.
using Mat4 = std::array<double, 16>;
// GL viewport: x, y, width, height in device pixels.
using GlViewport = std::array<int, 4>;

inline constexpr double kFieldOfViewDeg = 45.0;
inline constexpr double kDefaultNear = 1.0;
inline constexpr double kDefaultFar = 5000.0;

Mat4 identity_matrix();
Mat4 multiply(const Mat4& a, const Mat4& b);
std::optional<Mat4> inverse(const Mat4& m);
// gluPerspective and gluLookAt.
Mat4 perspective_matrix(double fovy_deg, double aspect, double z_near, double z_far);
Mat4 look_at_matrix(const Vec3& eye, const Vec3& center, const Vec3& up);

// gluProject: window (x, y, depth) of a world point; empty when the clip w is 0.
std::optional<Vec3> project_point(const Vec3& world, const Mat4& modelview, const Mat4& projection,
                                  const GlViewport& viewport);
// gluUnProject: world point of window (x, y, depth); empty when the matrix is singular or w is 0.
std::optional<Vec3> unproject_point(const Vec3& window, const Mat4& modelview, const Mat4& projection,
                                    const GlViewport& viewport);

struct CameraAngles {
  double azimuth = 45.0;
  double elevation = 30.0;
  bool operator==(const CameraAngles&) const = default;
};

// target + distance (-cos el sin az, -cos el cos az, sin el), angles in degrees.
Vec3 eye_position(const Vec3& target, double distance, double azimuth, double elevation);
// +Z, or +Y when |elevation| >= 88.
Vec3 up_vector(double elevation);
Mat4 camera_modelview(const Vec3& target, double distance, double azimuth, double elevation);

// Angles that put the eye on the side a sketch plane's unit normal points to.
CameraAngles angles_facing_normal(const Vec3& normal);

struct ClipPlanes {
  double z_near = kDefaultNear;
  double z_far = kDefaultFar;
};
// Near 1 and far 5000, widened when the model (bounding radius about the target) reaches past them.
ClipPlanes clip_planes(double distance, double model_radius);

// Axis-aligned box: min x, y, z, then max x, y, z.
using Box3 = std::array<double, 6>;

struct CameraFit {
  Vec3 target{0, 0, 0};
  double distance = 160.0;
};
// Target at the box centre, distance max(1.8 x diagonal, 50); no box gives the origin at 160.
CameraFit fit_box(const std::optional<Box3>& box);
// The smallest box holding both (either may be empty).
std::optional<Box3> box_union(const std::optional<Box3>& a, const std::optional<Box3>& b);
std::optional<Box3> box_including(const std::optional<Box3>& box, const Vec3& point);

}  // namespace corvalen::ui
