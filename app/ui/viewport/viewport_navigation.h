#pragma once
// The camera moves of mouse navigation: orbit, pan and wheel zoom.
#include "ui/viewport/camera.h"

namespace corvalen::ui {

// Half a degree per pixel; the elevation stays within -89..89, the azimuth is never wrapped.
CameraAngles orbit_angles(const CameraAngles& angles, int dx, int dy);

// The target after a pan drag of (dx, dy) logical pixels (y down): the model follows the mouse,
// along the screen's own horizontal and vertical, 0.0015 x distance mm per pixel.
Vec3 panned_target(const Vec3& target, double distance, double azimuth, double elevation, int dx, int dy);

// 0.9 for a wheel turned forward, else 1.1 (a sideways wheel zooms out); kept within 5..2000.
double zoomed_distance(double distance, int vertical_angle_delta);

}  // namespace corvalen::ui
