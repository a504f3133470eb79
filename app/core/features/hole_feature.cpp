/*
 * Cuts the holes of one feature into one body of the modeling context. The placement code turns
 * the stored parameters into a work plane, hole points and cutter sizes, and compute subtracts one
 * cutter per point from the growing result. Only a result that is valid and has lost volume
 * replaces the body. The field table and the thread lookup defined here also serve the placement
 * code.
 */
#include "core/features/hole_feature.h"

#include <algorithm>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/features/hole_placement.h"
#include "core/kernel/booleans.h"
#include "core/kernel/guard.h"
#include "core/kernel/hole_cutters.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
// The match is exact: "M6x1.0" is found, "M6" gives nullptr. The pointer refers into the constant
// table, so it stays valid.
const ThreadSize* find_iso_metric_thread(std::string_view name) {
  for (const ThreadSize& size : ISO_METRIC_THREADS)
    if (size.name == name) return &size;
  return nullptr;
}

const FieldTable<HoleParams>& HoleParams::fields() {
  using P = HoleParams;
  static const FieldTable<P> table = {
      fields::optional_text("body_name", &P::body_name),
      fields::number("diameter", &P::diameter),
      fields::number("depth", &P::depth),
      fields::flag("through_all", &P::through_all),
      fields::number("center_x", &P::center_x),
      fields::number("center_y", &P::center_y),
      fields::text("axis", &P::axis),
      fields::optional_int("face_index", &P::face_index),
      fields::optional_vec3("face_origin", &P::face_origin),
      fields::optional_vec3("face_normal", &P::face_normal),
      fields::optional_text("sketch_name", &P::sketch_name),
      fields::text("hole_type", &P::hole_type),
      fields::number("cbore_diameter", &P::cbore_diameter),
      fields::number("cbore_depth", &P::cbore_depth),
      fields::number("csink_diameter", &P::csink_diameter),
      fields::angle("csink_angle", &P::csink_angle),
      fields::flag("is_threaded", &P::is_threaded),
      fields::text("thread_size", &P::thread_size),
      fields::number("thread_pitch", &P::thread_pitch),
      fields::flag("thread_modeled", &P::thread_modeled),
  };
  return table;
}

bool HoleFeature::compute(ModelingContext& context) {
  // A return inside the lambda ends only the lambda, so refusals travel out through this text and
  // kernel failures through the guard's result.
  std::string message;
  auto failure = kernel::run_guarded([&] {
    const std::optional<HolePlacement> hole = resolve_hole(parameters, context.bodies, context.sketches);
    if (!hole) {
      message = "No 3D bodies available to create hole in.";
      return;
    }
    // Keeps the uncut body for the emptiness and volume comparisons after the cuts.
    const TopoDS_Shape body = *context.bodies.find(hole->body_name);
    TopoDS_Shape result = body;
    for (const gp_XY& point : hole->points)
      result = kernel::boolean(kernel::BooleanOp::Cut, result,
                               kernel::build_hole_cutter_at_plane(hole->work_plane, point.X(), point.Y(), hole->cutter));

    // A hole that removes the whole body leaves nothing worth storing.
    if (kernel::is_empty_or_invalid(result, body)) {
      message = "Hole subtraction resulted in invalid geometry.";
      return;
    }
    const double before = kernel::volume(body);
    // The loss must exceed a millionth of the body's volume, so rounding noise does not pass for a
    // hole: a body of 8000 must lose more than 0.008. Below volume 1 the limit stays at 1e-6.
    if (before - kernel::volume(result) <= 1e-6 * std::max(1.0, before)) {
      message = "Hole does not intersect the body.";
      return;
    }
    // Stored after the last check, so a refused hole leaves the body as it was.
    context.bodies.set(hole->body_name, result);
  });
  if (failure) return fail(*failure);
  if (!message.empty()) return fail(message);
  return true;
}

}  // namespace corvalen
