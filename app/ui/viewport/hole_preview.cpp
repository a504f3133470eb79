/*
 * Turns the hole form's values into line primitives that outline each hole, and draws them.
 * hole_preview_frames resolves the values into one frame per hole with centre, axes and sizes,
 * hole_preview_primitives turns the frames into rings and lines, and render_hole_preview keeps the
 * result between draws. Depth runs against a frame's normal, from the mouth to the bottom ring.
 * Values that cannot be resolved give no frames, and then nothing is drawn.
 */
#include "ui/viewport/hole_preview.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/features/hole_feature.h"
#include "core/features/hole_placement.h"
#include "core/kernel/guard.h"
#include "core/kernel/planes.h"

namespace corvalen::ui {
namespace {

constexpr double kLift = 0.08;  // the outline floats just off the face

Vec3f to_vec(const gp_XYZ& p) { return to_vec3f(to_vec3(p)); }

bool empty_map(const Value& params) { return params.is_null() || (params.is_object() && params.empty()); }

// A map without a body to drill: the form's face, else (0, 0, 20) facing +Z.
HolePreviewFrame frame_without_body(const Value& params, const kernel::HoleCutterParams& cutter_params) {
  HolePreviewFrame f;
  gp_XYZ n = get_vec3(params, key_of(&HoleParams::face_normal)).value_or(gp_XYZ(0, 0, 1));
  // A normal shorter than 1e-6 cannot be scaled to unit length, so +Z replaces it.
  n = n.Modulus() < 1e-6 ? gp_XYZ(0, 0, 1) : n / n.Modulus();
  const kernel::FaceFrame axes = kernel::face_frame(n);
  const gp_XYZ origin = get_vec3(params, key_of(&HoleParams::face_origin)).value_or(gp_XYZ(0, 0, 20));
  // The form's centre values are offsets along the face's own axes, not the world's.
  f.centre = gp_Pnt(origin + get_double(params, key_of(&HoleParams::center_x), 0.0) * axes.x_dir +
                    get_double(params, key_of(&HoleParams::center_y), 0.0) * axes.y_dir);
  f.x = axes.x_dir;
  f.y = axes.y_dir;
  f.normal = n;
  f.depth = cutter_params.hole_depth;
  return f;
}

// A circle about c across the hole, a point every every_deg degrees.
void add_ring(std::vector<Primitive3D>& out, const gp_XYZ& c, const HolePreviewFrame& f, double radius,
              int every_deg, float width, Rgba colour) {
  const PlaneFrame across{to_vec3(c), to_vec3(f.normal), to_vec3(f.x), to_vec3(f.y)};
  Primitive3D p{PrimitiveKind::line_loop, width, colour};
  // The steps passed in, 8, 10 and 15 degrees, divide 360 evenly into 45, 36 and 24 points, so the
  // loop's closing segment is as long as the others.
  for (int deg = 0; deg < 360; deg += every_deg)
    p.points.push_back(to_vec3f(across.circle_point(radius, deg * M_PI / 180.0)));
  out.push_back(std::move(p));
}

void add_hole(std::vector<Primitive3D>& out, const HolePreviewFrame& f) {
  const gp_XYZ c = f.centre.XYZ() + kLift * f.normal;
  const double r = f.radius;
  add_ring(out, c, f, r, 8, 3.2f, {1.0f, 0.35f, 0.35f, 0.95f});
  // The cross reaches past the mouth: a radius of 5 gives arms of 6.75 from the centre.
  out.push_back({PrimitiveKind::lines, 1.8f, {0.0f, 0.92f, 1.0f, 0.9f},
                 {to_vec(c - 1.35 * r * f.x), to_vec(c + 1.35 * r * f.x), to_vec(c - 1.35 * r * f.y),
                  to_vec(c + 1.35 * r * f.y)},
                 {}});
  if (f.extra_ring_radius > 0.0) add_ring(out, c, f, f.extra_ring_radius, 8, 2.2f, {1.0f, 0.75f, 0.2f, 0.9f});

  // Measured from the lifted centre, so the walls are exactly as long as the depth: a face at z =
  // 20 facing +Z with depth 25 puts the mouth at 20.08 and the bottom at -4.92.
  const gp_XYZ b = c - f.depth * f.normal;
  const Rgba wall{1.0f, 0.35f, 0.35f, 0.65f};
  add_ring(out, b, f, r, 10, 1.5f, wall);
  Primitive3D sides{PrimitiveKind::lines, 1.5f, wall, {}, {}};
  // Four wall lines join mouth and bottom at the quarter points of the rings.
  for (const gp_XYZ& offset : {r * f.x, r * f.y, -r * f.x, -r * f.y}) {
    sides.points.push_back(to_vec(c + offset));
    sides.points.push_back(to_vec(b + offset));
  }
  out.push_back(std::move(sides));

  if (!f.threaded) return;
  const int turns = hole_preview_turns(f.depth, f.pitch);
  // The count is at least 2, so this never divides by zero. Depth 25 and pitch 1.5 give 16 turns
  // spaced 1.5625 apart, and the loop draws the 15 rings between mouth and bottom.
  const double spacing = f.depth / turns;
  for (int k = 1; k < turns; ++k)
    add_ring(out, c - k * spacing * f.normal, f, 1.06 * r, 15, 1.6f, {0.0f, 0.92f, 1.0f, 0.75f});
}

}  // namespace

int hole_preview_turns(double depth, double pitch) {
  const double whole = std::floor(depth / std::max(std::max(0.4, pitch), 0.8));
  // Limited before the cast, since converting a double outside the range of int is undefined.
  // Depth 1 with pitch 1.5 gives 0, raised to 2; depth 100 gives 66, cut to 20.
  return static_cast<int>(std::min(20.0, std::max(2.0, whole)));
}

std::vector<HolePreviewFrame> hole_preview_frames(const Value& params, const OrderedMap<TopoDS_Shape>& bodies,
                                                  const OrderedMap<SketchRecord>& sketches) {
  std::vector<HolePreviewFrame> frames;
  if (empty_map(params) || !params.is_object()) return frames;
  std::optional<HolePlacement> hole;
  // Declared outside the guarded call because the path without a resolved hole still needs these
  // sizes.
  kernel::HoleCutterParams cutter_params;
  const std::optional<std::string> failure = kernel::run_guarded([&] {
    cutter_params = read_hole_cutter_params(params);
    hole = resolve_hole(params, bodies, sketches);
  });
  if (failure) return frames;  // a map the feature could not cut either

  // Both paths pass their frames through here, so sizes are set the same way with or without a
  // body. A major diameter of 0.6 gives a radius of 0.3, which is raised to 0.5.
  auto sized = [&](HolePreviewFrame f, const kernel::HoleCutterParams& cutter, double extra_ring) {
    f.radius = std::max(0.5, cutter.major_dia / 2);
    f.depth = cutter.hole_depth;
    f.pitch = cutter.pitch;
    f.threaded = cutter.is_threaded;
    f.extra_ring_radius = extra_ring;
    return f;
  };
  if (!hole) {
    // Any other hole type gives 0, which add_hole takes as no extra ring.
    const double extra = cutter_params.hole_type == "Counterbore"   ? kernel::counterbore_radius(cutter_params)
                         : cutter_params.hole_type == "Countersink" ? kernel::countersink_radius(cutter_params)
                                                           : 0.0;
    frames.push_back(sized(frame_without_body(params, cutter_params), cutter_params, extra));
    return frames;
  }
  const gp_Ax3& plane = hole->work_plane;
  for (const gp_XY& point : hole->points) {
    HolePreviewFrame f;
    f.centre = kernel::plane_point(plane, point.X(), point.Y());
    f.x = plane.XDirection().XYZ();
    f.y = plane.YDirection().XYZ();
    f.normal = plane.Direction().XYZ();
    // One extra ring at most is drawn per hole, so the larger of the two radii is passed on.
    frames.push_back(sized(f, hole->cutter, std::max(hole->counterbore_radius, hole->countersink_radius)));
  }
  return frames;
}

std::vector<Primitive3D> hole_preview_primitives(const std::vector<HolePreviewFrame>& frames) {
  std::vector<Primitive3D> out;
  for (const HolePreviewFrame& f : frames) add_hole(out, f);
  return out;
}

void HolePreviewRenderer::render_hole_preview(const Value& params, const OrderedMap<TopoDS_Shape>& bodies,
                                              const OrderedMap<SketchRecord>& sketches) {
  // Bodies and sketches are not compared, so a change in them under equal params shows only after
  // invalidate.
  if (dirty_ || params != cached_params_) {
    cached_ = hole_preview_primitives(hole_preview_frames(params, bodies, sketches));
    cached_params_ = params;
    dirty_ = false;
  }
  // Skipping an empty list also leaves the GL state untouched, as the draw call would change
  // lighting, blending and depth writes.
  if (!cached_.empty()) draw_unlit_blended_lines(cached_);
}

}  // namespace corvalen::ui
