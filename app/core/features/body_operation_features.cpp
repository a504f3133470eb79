#include "core/features/body_operation_features.h"

#include <cmath>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/transforms.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

std::optional<kernel::BooleanOp> combine_operation(const std::string& operation) {
  if (operation == "Join") return kernel::BooleanOp::Fuse;
  if (operation == "Cut") return kernel::BooleanOp::Cut;
  if (operation == "Intersect") return kernel::BooleanOp::Common;
  return std::nullopt;
}

gp_Dir mirror_normal(std::string plane) {
  for (char& c : plane) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (plane == "XY") return gp::DZ();
  if (plane == "XZ") return gp::DY();
  return gp::DX();
}

}  // namespace

CombineFeature::CombineFeature(std::string name_, CombineParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::COMBINE, Value::object(), std::move(id)) {
  parameters["target_body"] = std::move(params.target_body);
  parameters["tool_body"] = std::move(params.tool_body);
  parameters["operation"] = std::move(params.operation);
  parameters["keep_tools"] = std::move(params.keep_tools);
}

CombineFeature::CombineFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::COMBINE, std::move(parameters_), std::move(id)) {}

bool CombineFeature::compute(ModelingContext& context) {
  std::string target_name = get_string(parameters, "target_body");
  std::string tool_name = get_string(parameters, "tool_body");
  std::string operation = get_string(parameters, "operation", CombineParams{}.operation.get<std::string>());
  const TopoDS_Shape* target = context.bodies.find(target_name);
  if (!target) return fail("Target body '" + target_name + "' not found.");
  const TopoDS_Shape* tool = context.bodies.find(tool_name);
  if (!tool) return fail("Tool body '" + tool_name + "' not found.");
  // Combining a body with itself would replace it and then delete the result as the tool.
  if (target_name == tool_name) return fail("Target and tool body must differ.");
  std::optional<kernel::BooleanOp> op = combine_operation(operation);
  if (!op) return fail("Unknown operation '" + operation + "'.");

  TopoDS_Shape result = kernel::boolean(*op, *target, *tool);
  if (kernel::is_empty_or_invalid(result, *target)) return fail("Boolean operation produced an empty or invalid solid.");
  context.bodies.set(target_name, result);
  if (!get_bool(parameters, "keep_tools", CombineParams{}.keep_tools.get<bool>())) context.bodies.erase(tool_name);
  return true;
}

MirrorFeature::MirrorFeature(std::string name_, MirrorParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::MIRROR, Value::object(), std::move(id)) {
  parameters["body_name"] = optional_name_value(params.body_name);
  parameters["plane"] = std::move(params.plane);
  parameters["join_with_original"] = params.join_with_original;
}

MirrorFeature::MirrorFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::MIRROR, std::move(parameters_), std::move(id)) {}

bool MirrorFeature::compute(ModelingContext& context) {
  std::optional<std::string> body = body_or_last(context, get_string(parameters, "body_name"));
  if (!body) return fail("No 3D bodies available to mirror.");
  const TopoDS_Shape source = *context.bodies.find(*body);
  static const char* const invalid = "Mirror operation failed to produce a valid solid.";

  TopoDS_Shape image = kernel::mirrored(source, mirror_normal(get_string(parameters, "plane", MirrorParams{}.plane.get<std::string>())));
  if (!kernel::is_valid(image)) return fail(invalid);
  if (get_bool(parameters, "join_with_original", MirrorParams{}.join_with_original)) {
    TopoDS_Shape joined = kernel::boolean(kernel::BooleanOp::Fuse, source, image);
    if (!kernel::is_valid_change(source, joined)) return fail(invalid);
    context.bodies.set(*body, joined);
  } else {
    context.bodies.set(*body + "_Mirror", image);
  }
  return true;
}

MoveFeature::MoveFeature(std::string name_, MoveParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::MOVE, Value::object(), std::move(id)) {
  parameters["body_name"] = optional_name_value(params.body_name);
  parameters["dx"] = params.dx;
  parameters["dy"] = params.dy;
  parameters["dz"] = params.dz;
  parameters["rx"] = params.rx;
  parameters["ry"] = params.ry;
  parameters["rz"] = params.rz;
  parameters["copy"] = params.copy;
}

MoveFeature::MoveFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::MOVE, std::move(parameters_), std::move(id)) {}

bool MoveFeature::compute(ModelingContext& context) {
  const MoveParams defaults;
  gp_XYZ shift(get_model_number(parameters, "dx", defaults.dx), get_model_number(parameters, "dy", defaults.dy),
               get_model_number(parameters, "dz", defaults.dz));
  gp_XYZ angles(get_double(parameters, "rx", defaults.rx), get_double(parameters, "ry", defaults.ry),
                get_double(parameters, "rz", defaults.rz));
  bool copy = get_bool(parameters, "copy", defaults.copy);
  std::optional<std::string> body = body_or_last(context, get_string(parameters, "body_name"));
  if (!body) return fail("No 3D bodies available to move.");

  TopoDS_Shape result = kernel::moved(*context.bodies.find(*body), shift, angles);
  if (!kernel::is_valid(result)) return fail("Move/Transform produced invalid geometry.");
  if (!within_model_space(result)) return fail(beyond_model_space("Move/Transform"));
  context.bodies.set(copy ? *body + "_Copy" : *body, result);
  return true;
}

ScaleFeature::ScaleFeature(std::string name_, ScaleParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SCALE, Value::object(), std::move(id)) {
  parameters["body_name"] = optional_name_value(params.body_name);
  parameters["factor"] = params.factor;
}

ScaleFeature::ScaleFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SCALE, std::move(parameters_), std::move(id)) {}

bool ScaleFeature::compute(ModelingContext& context) {
  double factor = get_model_number(parameters, "factor", ScaleParams{}.factor);
  if (std::fabs(factor) < 0.0001) return fail("Scale factor cannot be zero.");
  std::optional<std::string> body = body_or_last(context, get_string(parameters, "body_name"));
  if (!body) return fail("No 3D bodies available to scale.");

  TopoDS_Shape result = kernel::scaled(*context.bodies.find(*body), factor);
  if (!kernel::is_valid(result)) return fail("Scale operation failed.");
  if (!within_model_space(result)) return fail(beyond_model_space("Scale"));
  context.bodies.set(*body, result);
  return true;
}

}  // namespace corvalen
