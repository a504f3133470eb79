#include "core/features/revolve_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/guard.h"
#include "core/kernel/sweep_loft.h"

namespace corvalen {

RevolveFeature::RevolveFeature(std::string name, RevolveParams params, std::string id)
    : BaseFeature(std::move(name), FeatureType::REVOLVE, Value::object(), std::move(id)) {
  parameters["sketch_name"] = params.sketch_name;
  parameters["axis"] = params.axis;
  parameters["angle"] = params.angle;
  parameters["operation"] = params.operation;
  parameters["target_body"] = profile::optional_text(params.target_body);
}

RevolveFeature::RevolveFeature(std::string name, Value parameters_, std::string id)
    : BaseFeature(std::move(name), FeatureType::REVOLVE, std::move(parameters_), std::move(id)) {}

bool RevolveFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return revolve(context); });
  return message.empty() || fail(std::move(message));
}

std::string RevolveFeature::revolve(ModelingContext& context) {
  const std::string sketch_name = get_string(parameters, "sketch_name");
  const std::string axis = get_string(parameters, "axis", RevolveParams{}.axis);
  const double angle = get_double(parameters, "angle", RevolveParams{}.angle);
  const std::string operation = get_string(parameters, "operation", RevolveParams{}.operation);
  const std::string target_body = get_string(parameters, "target_body");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Referenced sketch '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Sketch '" + sketch_name + "' contains no valid profile.";

  const kernel::WorldAxis world_axis = kernel::parse_world_axis(axis);
  TopoDS_Shape tool;
  const bool kernel_failed =
      kernel::run_guarded([&] { tool = kernel::revolve(record->sketch_obj, world_axis, angle); }).has_value();
  if (kernel_failed || !profile::is_valid_tool(tool)) {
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
  if (!op || *op == kernel::BooleanOp::Common) return profile::unknown_operation(operation);
  const std::string target = context.bodies.contains(target_body) ? target_body : context.bodies.back().first;
  TopoDS_Shape result = profile::checked_boolean(*op, *context.bodies.find(target), tool);
  if (result.IsNull()) return profile::kBooleanFailed;
  context.bodies.set(target, result);
  return {};
}

}  // namespace corvalen
