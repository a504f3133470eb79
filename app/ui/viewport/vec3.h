/*
 * Gives plain arrays of three doubles their arithmetic, each function returning a new value and
 * leaving its arguments alone. Scaling takes the factor on the left only.
 */
#pragma once
// Small double-precision 3-vector arithmetic for camera and picking math.
#include <array>
#include <cmath>

namespace corvalen::ui {

using Vec3 = std::array<double, 3>;

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 operator*(double s, const Vec3& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Right-handed: X cross Y gives (0, 0, 1), and swapping the arguments flips the sign.
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

// Widens float arrays, for instance, before they are mixed with Vec3.
template <class T>
Vec3 to_vec3(const std::array<T, 3>& a) {
  return {static_cast<double>(a[0]), static_cast<double>(a[1]), static_cast<double>(a[2])};
}

}  // namespace corvalen::ui
