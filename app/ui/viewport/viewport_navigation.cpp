/*
 * Works out new camera angles, target or distance from mouse movement; each function returns its
 * result and stores nothing.
 */
#include "ui/viewport/viewport_navigation.h"

#include <algorithm>

namespace corvalen::ui {

CameraAngles orbit_angles(const CameraAngles& angles, int dx, int dy) {
  return {angles.azimuth + 0.5 * dx, std::clamp(angles.elevation + 0.5 * dy, -89.0, 89.0)};
}

Vec3 panned_target(const Vec3& target, double distance, double azimuth, double elevation, int dx, int dy) {
  // The camera's own screen axes: the first two rows of its rotation.
  const Mat4 view = camera_modelview(target, distance, azimuth, elevation);
  // Elements are stored by column, so a row is read in steps of four.
  const Vec3 right{view[0], view[4], view[8]};
  const Vec3 up{view[1], view[5], view[9]};
  // At distance 200, s is 0.3, so dragging 10 pixels right moves the target 3 left.
  const double s = 0.0015 * distance;
  return target + (-dx * s) * right + (dy * s) * up;
}

double zoomed_distance(double distance, int vertical_angle_delta) {
  return std::clamp(distance * (vertical_angle_delta > 0 ? 0.9 : 1.1), 5.0, 2000.0);
}

}  // namespace corvalen::ui
