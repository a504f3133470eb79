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
namespace {

template <class T>
Value optional_value(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

Value optional_vec3(const std::optional<gp_XYZ>& v) { return v ? vec3_value(*v) : Value(); }

}  // namespace

const ThreadSize* find_iso_metric_thread(std::string_view name) {
  for (const ThreadSize& size : ISO_METRIC_THREADS)
    if (size.name == name) return &size;
  return nullptr;
}

HoleFeature::HoleFeature(std::string name_, HoleParams h, std::string id)
    : HoleFeature(std::move(name_), Value::object(), std::move(id)) {
  Value& p = parameters;
  p["body_name"] = optional_name_value(h.body_name);
  p["diameter"] = h.diameter;
  p["depth"] = h.depth;
  p["through_all"] = h.through_all;
  p["center_x"] = h.center_x;
  p["center_y"] = h.center_y;
  p["axis"] = h.axis;
  p["face_index"] = optional_value(h.face_index);
  p["face_origin"] = optional_vec3(h.face_origin);
  p["face_normal"] = optional_vec3(h.face_normal);
  p["sketch_name"] = optional_value(h.sketch_name);
  p["hole_type"] = h.hole_type;
  p["cbore_diameter"] = h.cbore_diameter;
  p["cbore_depth"] = h.cbore_depth;
  p["csink_diameter"] = h.csink_diameter;
  p["csink_angle"] = h.csink_angle;
  p["is_threaded"] = h.is_threaded;
  p["thread_size"] = h.thread_size;
  p["thread_pitch"] = h.thread_pitch;
  p["thread_modeled"] = h.thread_modeled;
}

HoleFeature::HoleFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::HOLE, std::move(parameters_), std::move(id)) {}

bool HoleFeature::compute(ModelingContext& context) {
  std::string message;
  auto failure = kernel::run_guarded([&] {
    const std::optional<HolePlacement> hole = resolve_hole(parameters, context.bodies, context.sketches);
    if (!hole) {
      message = "No 3D bodies available to create hole in.";
      return;
    }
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
    if (before - kernel::volume(result) <= 1e-6 * std::max(1.0, before)) {
      message = "Hole does not intersect the body.";
      return;
    }
    context.bodies.set(hole->body_name, result);
  });
  if (failure) return fail(*failure);
  if (!message.empty()) return fail(message);
  return true;
}

}  // namespace corvalen
