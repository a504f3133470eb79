#pragma once
// A plane as a frame: origin, normal and in-plane axes, with the conversions between plane
// coordinates (u, v) and world points. Plane records give it in two readings: normalised as the
// sketch feature builds the plane (picking and sketching), or with the axes as stored (drawing and
// construction plane picks).
#include <array>

#include <gp_Ax3.hxx>

#include "core/sketcher/sketch_entities.h"
#include "core/value.h"
#include "ui/viewport/vec3.h"

namespace corvalen::ui {

inline Vec3 to_vec3(const gp_XYZ& v) { return {v.X(), v.Y(), v.Z()}; }

struct PlaneFrame {
  Vec3 origin{0, 0, 0};
  Vec3 normal{0, 0, 1};
  Vec3 x_dir{1, 0, 0};
  Vec3 y_dir{0, 1, 0};

  // origin + u x_dir + v y_dir.
  Vec3 point_at(double u, double v) const { return origin + u * x_dir + v * y_dir; }
  // The point of the circle of that radius about the origin at the angle (radians) from x_dir.
  Vec3 circle_point(double radius, double angle) const;
  // The world point's offset from the origin along x_dir and y_dir: point_at's reverse for points on
  // the plane, the foot of the perpendicular for others.
  UV uv_of(const Vec3& world) const { return {dot(world - origin, x_dir), dot(world - origin, y_dir)}; }
};

// The three origin planes of the plane picker, in picking and drawing order: the kernel's origin
// planes.
struct OriginPlane {
  const char* name;
  PlaneFrame frame;
};
inline constexpr std::array<OriginPlane, 3> kOriginPlanes{{
    {"XY Plane", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {"XZ Plane", {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    {"YZ Plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
}};

PlaneFrame plane_frame_of(const gp_Ax3& plane);

// The normalised frame a sketch feature builds from the record; the XY frame when it gives none.
PlaneFrame plane_frame_of(const Value& record);

// The record's origin, normal, x_dir and y_dir as stored, each (0, 0, 0), (0, 0, 1), (1, 0, 0) and
// (0, 1, 0) when missing or malformed, or for a record that is not a map.
PlaneFrame stored_plane_frame(const Value& record);

}  // namespace corvalen::ui
