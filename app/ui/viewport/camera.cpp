/*
 * Orbit camera maths on column-major matrices: row r, column c is element c * 4 + r, and vectors
 * are columns, so multiply(projection, modelview) applies the modelview first. An angle pair
 * becomes an eye position and an up vector, these become the modelview, and project_point and
 * unproject_point map between world and window through both matrices. The remaining functions
 * choose angles, clip planes and distances to feed that chain.
 */
#include "ui/viewport/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvalen::ui {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

std::array<double, 4> transform(const Mat4& m, const std::array<double, 4>& v) {
  std::array<double, 4> out{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out[row] += m[col * 4 + row] * v[col];
  return out;
}

// A zero vector comes back unchanged instead of turning into NaN.
Vec3 normalized(const Vec3& v) {
  double len = length(v);
  return len > 0.0 ? (1.0 / len) * v : v;
}

}  // namespace

Mat4 identity_matrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 out{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) out[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
  return out;
}

std::optional<Mat4> inverse(const Mat4& m) {
  // Gauss-Jordan elimination with partial pivoting on [m | I].
  std::array<std::array<double, 8>, 4> rows{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) rows[r][c] = m[c * 4 + r];
    rows[r][4 + r] = 1.0;
  }
  for (int col = 0; col < 4; ++col) {
    // The largest remaining entry of the column becomes the pivot, which limits rounding error and
    // avoids a zero pivot while another row can still supply one.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::abs(rows[r][col]) > std::abs(rows[pivot][col])) pivot = r;
    // Only an exact zero or a non-finite pivot counts as singular; a nearly singular matrix still
    // gets an inverse.
    if (rows[pivot][col] == 0.0 || !std::isfinite(rows[pivot][col])) return std::nullopt;
    std::swap(rows[col], rows[pivot]);
    double scale = 1.0 / rows[col][col];
    for (double& x : rows[col]) x *= scale;
    // Rows above and below the pivot are both cleared, so the left half ends as the identity and
    // the right half is the inverse, without back substitution.
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = rows[r][col];
      for (int c = 0; c < 8; ++c) rows[r][c] -= f * rows[col][c];
    }
  }
  Mat4 out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[c * 4 + r] = rows[r][4 + c];
  return out;
}

// The aspect must not be 0 and the two planes must differ. After the divide by w, a point at
// z_near in front of the eye has depth -1 and one at z_far has depth 1.
Mat4 perspective_matrix(double fovy_deg, double aspect, double z_near, double z_far) {
  double f = 1.0 / std::tan(fovy_deg * kDegToRad / 2.0);
  Mat4 m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (z_far + z_near) / (z_near - z_far);
  // m[11] makes the clip w equal to minus the eye-space z, the distance in front of the eye.
  m[11] = -1.0;
  m[14] = 2.0 * z_far * z_near / (z_near - z_far);
  return m;
}

// The eye looks down its own -Z, hence the negated f in the third row. An up vector parallel to
// the view direction makes s and u zero and the matrix singular; up_vector avoids that for the
// orbit camera.
Mat4 look_at_matrix(const Vec3& eye, const Vec3& center, const Vec3& up) {
  Vec3 f = normalized(center - eye);
  Vec3 s = normalized(cross(f, up));
  Vec3 u = cross(s, f);
  Mat4 m = identity_matrix();
  for (int i = 0; i < 3; ++i) {
    m[i * 4 + 0] = s[i];
    m[i * 4 + 1] = u[i];
    m[i * 4 + 2] = -f[i];
  }
  m[12] = -dot(s, eye);
  m[13] = -dot(u, eye);
  m[14] = dot(f, eye);
  return m;
}

std::optional<Vec3> project_point(const Vec3& world, const Mat4& modelview, const Mat4& projection,
                                  const GlViewport& viewport) {
  std::array<double, 4> clip = transform(projection, transform(modelview, {world[0], world[1], world[2], 1.0}));
  // Only a w of exactly 0 is refused; a point behind a perspective eye has a negative w and still
  // gets a result.
  if (clip[3] == 0.0) return std::nullopt;
  double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
  return Vec3{viewport[0] + (x * 0.5 + 0.5) * viewport[2], viewport[1] + (y * 0.5 + 0.5) * viewport[3],
              z * 0.5 + 0.5};
}

std::optional<Vec3> unproject_point(const Vec3& window, const Mat4& modelview, const Mat4& projection,
                                    const GlViewport& viewport) {
  if (viewport[2] == 0 || viewport[3] == 0) return std::nullopt;
  std::optional<Mat4> inv = inverse(multiply(projection, modelview));
  if (!inv) return std::nullopt;
  // Reverses the viewport mapping of project_point: with x 0 and width 800, window x 600 becomes
  // 0.5.
  std::array<double, 4> ndc{(window[0] - viewport[0]) / viewport[2] * 2.0 - 1.0,
                            (window[1] - viewport[1]) / viewport[3] * 2.0 - 1.0, window[2] * 2.0 - 1.0, 1.0};
  std::array<double, 4> obj = transform(*inv, ndc);
  if (obj[3] == 0.0) return std::nullopt;
  return Vec3{obj[0] / obj[3], obj[1] / obj[3], obj[2] / obj[3]};
}

// At azimuth 0 and elevation 0 the eye sits on the -Y side of the target; azimuth 90 moves it to
// the -X side.
Vec3 eye_position(const Vec3& target, double distance, double azimuth, double elevation) {
  double az = azimuth * kDegToRad, el = elevation * kDegToRad;
  return target + distance * Vec3{-std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az), std::sin(el)};
}

// Near the poles +Z is almost parallel to the view direction and would no longer fix the camera's
// roll.
Vec3 up_vector(double elevation) { return std::abs(elevation) >= 88.0 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }

Mat4 camera_modelview(const Vec3& target, double distance, double azimuth, double elevation) {
  return look_at_matrix(eye_position(target, distance, azimuth, elevation), target, up_vector(elevation));
}

CameraAngles angles_facing_normal(const Vec3& normal) {
  double nx = normal[0], ny = normal[1], nz = normal[2];
  // Nearly horizontal planes are seen from straight above or below. 89.9 lies past the 88 degree
  // limit of up_vector, so +Y points up in these views.
  if (std::abs(nz) >= 0.85) return {0.0, nz > 0 ? 89.9 : -89.9};
  double elevation = std::asin(std::clamp(nz, -0.99, 0.99)) / kDegToRad;
  // Inverts eye_position: normal (1, 0, 0) gives azimuth -90, which puts the eye on the +X side.
  double azimuth = std::atan2(-nx, -ny) / kDegToRad;
  // Normal (0, 1, 0) negates to -0.0, for which atan2 returns -180; both signs of zero thus end at
  // 180.
  if (std::abs(azimuth + 180.0) < 1e-4) azimuth = 180.0;
  return {azimuth, elevation};
}

ClipPlanes clip_planes(double distance, double model_radius) {
  double z_far = std::max(kDefaultFar, 2.0 * (distance + std::max(0.0, model_radius)));
  // Near grows in step with far, so their ratio stays 5000 and depth resolution does not suffer.
  // Distance 4000 with radius 1000 gives far 10000 and near 2.
  return {std::max(kDefaultNear, z_far / kDefaultFar), z_far};
}

CameraFit fit_box(const std::optional<Box3>& box) {
  if (!box) return {};
  const Box3& b = *box;
  Vec3 lo{b[0], b[1], b[2]}, hi{b[3], b[4], b[5]};
  // A diagonal of 100 gives distance 180; the floor of 50 keeps the eye off a tiny or single-point
  // box.
  return {0.5 * (lo + hi), std::max(1.8 * length(hi - lo), 50.0)};
}

std::optional<Box3> box_union(const std::optional<Box3>& a, const std::optional<Box3>& b) {
  if (!a) return b;
  if (!b) return a;
  Box3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = std::min((*a)[i], (*b)[i]);
    out[i + 3] = std::max((*a)[i + 3], (*b)[i + 3]);
  }
  return out;
}

std::optional<Box3> box_including(const std::optional<Box3>& box, const Vec3& p) {
  return box_union(box, Box3{p[0], p[1], p[2], p[0], p[1], p[2]});
}

}  // namespace corvalen::ui
