/*
 * Turns a closed sketch profile about a world axis and stores the solid as a new body or combines
 * it with an existing one. The compute method wraps revolve in run_step, so both returned
 * sentences and exceptions end up in fail. Inside, the profile checks come first, then the kernel
 * turn, then the choice between new body and boolean.
 */
#include "core/features/revolve_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/guard.h"
#include "core/kernel/sweep_loft.h"

namespace corvalen {

const FieldTable<RevolveParams>& RevolveParams::fields() {
  using P = RevolveParams;
  static const FieldTable<P> table = {
      fields::reference("sketch_name", &P::sketch_name, ConsumesSketch::Yes),
      fields::text("axis", &P::axis),
      fields::angle("angle", &P::angle),
      fields::text("operation", &P::operation),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

bool RevolveFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return revolve(context); });
  return message.empty() || fail(std::move(message));
}

std::string RevolveFeature::revolve(ModelingContext& context) {
  const RevolveParams& p = stored_params();
  const std::string& sketch_name = p.sketch_name;
  const std::string& operation = p.operation;
  const std::string target_body = p.target_body.value_or("");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Referenced sketch '" + sketch_name + "' not found.";
  // Tested before the closed-profile check, so an empty sketch gets this message and not the one
  // about an open path.
  if (!profile::has_geometry(*record)) return "Sketch '" + sketch_name + "' contains no valid profile.";
  if (std::string open = profile::open_profile_refusal(*record, "Sketch '" + sketch_name + "'"); !open.empty())
    return open;

  const kernel::WorldAxis world_axis = kernel::parse_world_axis(p.axis);
  TopoDS_Shape tool;
  // Guarded here as well as in run_step, so that a kernel exception leads to the axis diagnosis
  // below instead of its raw text.
  const bool kernel_failed =
      kernel::run_guarded([&] { tool = kernel::revolve(record->sketch_obj, world_axis, p.angle); }).has_value();
  if (kernel_failed || !profile::is_valid_tool(tool)) {
    // The axis is examined only after a failure, so a profile that touches it but still yields a
    // valid solid is accepted.
    if (!kernel::profile_meets_axis(record->sketch_obj, world_axis)) return "Revolve generated an invalid solid.";
    const char* axis_name = world_axis == kernel::WorldAxis::X ? "X" : world_axis == kernel::WorldAxis::Y ? "Y" : "Z";
    return std::string("Revolve generated an invalid solid: the profile crosses or touches the ") + axis_name +
           " axis it turns about.";
  }

  if (profile::makes_new_body(context, operation)) {
    profile::store_new_body(context, target_body, tool);
    return {};
  }
  std::optional<kernel::BooleanOp> op = profile::parse_operation(operation);
  // "Intersect" parses to Common but is refused here like an unknown word: a revolve can only join
  // or cut.
  if (!op || *op == kernel::BooleanOp::Common) return profile::unknown_operation(operation);
  // A target name that matches no body falls back to the last body, whereas
  // place_or_combine_with_last reports it as not found.
  const std::string target = context.bodies.contains(target_body) ? target_body : context.bodies.back().first;
  TopoDS_Shape result = profile::checked_boolean(*op, *context.bodies.find(target), tool);
  if (result.IsNull()) return profile::kBooleanFailed;
  context.bodies.set(target, result);
  return {};
}

}  // namespace corvalen
