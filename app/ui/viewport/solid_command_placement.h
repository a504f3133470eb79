#pragma once
// Where a solid command's viewport aids stand: the extrude arrow on a face or a plane, a face click
// in the frame of the face's plane, and the operation an arrow drag makes.
#include <array>
#include <string>

#include "core/tessellation/mesh_data.h"
#include "core/value.h"
#include "ui/viewport/camera.h"

namespace corvalen::ui {

struct ArrowPlacement {
  std::array<float, 3> base{0, 0, 0};
  Vec3 direction{0, 0, 1};
};

// At the origin of the face's plane record (its centre when the record has none), along the face's normal:
// a face clicked while the command's form is open.
ArrowPlacement arrow_on_face(const FaceInfo& face);
// At the face's centre along its normal: a face already selected when the command opens.
ArrowPlacement arrow_at_face_centre(const FaceInfo& face);
// At the record's origin along its normal; the XY plane's origin and normal where a key is missing.
ArrowPlacement arrow_on_plane(const Value& plane_record);

// A point clicked on a face, in the frame of the face's plane record: the record's origin and normal
// (the face's centre and normal where missing) and the point's u and v along its x and y directions
// (the X and Y axes where missing).
struct FaceHitPlacement {
  Vec3 origin{0, 0, 0};
  Vec3 normal{0, 0, 1};
  float u = 0.0f;
  float v = 0.0f;
};
FaceHitPlacement place_face_hit(const FaceInfo& face, const Vec3& hit_point);

// The operation an extrude arrow at this distance makes: "Cut" below zero, else "Join".
std::string arrow_operation(double distance);

}  // namespace corvalen::ui
