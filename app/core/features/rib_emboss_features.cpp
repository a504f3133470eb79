#include "core/features/rib_emboss_features.h"

#include <cmath>

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/curve_band.h"
#include "core/kernel/extrusion.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/solid_check.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

// A missing key counts as true; a stored value by its truth.
bool stored_flag_or_true(const Value& parameters, const char* key) {
  auto it = parameters.find(key);
  return it == parameters.end() || truthy(*it);
}

}  // namespace

RibFeature::RibFeature(std::string name, RibParams params, std::string id)
    : BaseFeature(std::move(name), FeatureType::RIB, Value::object(), std::move(id)) {
  parameters["sketch_name"] = params.sketch_name;
  parameters["thickness"] = params.thickness;
  parameters["depth"] = params.depth;
  parameters["symmetric"] = params.symmetric;
  parameters["target_body"] = profile::optional_text(params.target_body);
}

RibFeature::RibFeature(std::string name, Value parameters_, std::string id)
    : BaseFeature(std::move(name), FeatureType::RIB, std::move(parameters_), std::move(id)) {}

bool RibFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return attach_rib(context); });
  return message.empty() || fail(std::move(message));
}

std::string RibFeature::attach_rib(ModelingContext& context) {
  const std::string sketch_name = get_string(parameters, "sketch_name");
  const double thickness = get_model_number(parameters, "thickness", RibParams{}.thickness);
  const double depth = get_model_number(parameters, "depth", RibParams{}.depth);
  const bool symmetric = stored_flag_or_true(parameters, "symmetric");
  const std::string target_body = get_string(parameters, "target_body");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Sketch '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Sketch contains no valid profile.";
  if (context.bodies.empty()) return "No solid body available to attach rib to.";
  if (!target_body.empty() && !context.bodies.contains(target_body)) return profile::target_not_found(target_body);
  const std::string target = target_body.empty() ? context.bodies.back().first : target_body;

  TopoDS_Shape band = kernel::has_faces(record->sketch_obj)
                          ? record->sketch_obj
                          : kernel::curve_band(record->sketch_obj, record->plane, thickness);
  if (band.IsNull() || !kernel::is_valid(band)) return "Failed to construct valid rib profile.";

  TopoDS_Shape rib = kernel::extrude(band, record->plane.Direction(), depth, symmetric);
  if (!profile::is_valid_tool(rib)) return "Failed to construct valid rib solid.";
  TopoDS_Shape result = profile::checked_boolean(kernel::BooleanOp::Fuse, *context.bodies.find(target), rib);
  if (result.IsNull()) return "Rib attachment union failed.";
  context.bodies.set(target, result);
  return {};
}

EmbossFeature::EmbossFeature(std::string name, EmbossParams params, std::string id)
    : BaseFeature(std::move(name), FeatureType::EMBOSS, Value::object(), std::move(id)) {
  parameters["sketch_name"] = params.sketch_name;
  parameters["depth"] = params.depth;
  parameters["emboss_type"] = params.emboss_type;
  parameters["target_body"] = profile::optional_text(params.target_body);
}

EmbossFeature::EmbossFeature(std::string name, Value parameters_, std::string id)
    : BaseFeature(std::move(name), FeatureType::EMBOSS, std::move(parameters_), std::move(id)) {}

bool EmbossFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return emboss(context); });
  return message.empty() || fail(std::move(message));
}

std::string EmbossFeature::emboss(ModelingContext& context) {
  const std::string sketch_name = get_string(parameters, "sketch_name");
  const double depth = get_model_number(parameters, "depth", EmbossParams{}.depth);
  const std::string emboss_type = get_string(parameters, "emboss_type", EmbossParams{}.emboss_type);
  const std::string target_body = get_string(parameters, "target_body");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Sketch '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Sketch contains no valid geometry to emboss.";
  if (context.bodies.empty()) return "No solid bodies available to emboss onto.";
  if (!target_body.empty() && !context.bodies.contains(target_body)) return profile::target_not_found(target_body);
  const std::string target = target_body.empty() ? context.bodies.back().first : target_body;

  // A raise grows out of the body along the normal; a deboss (and any other type) goes against it.
  const double amount = emboss_type == "Raise" ? std::abs(depth) : -std::abs(depth);
  TopoDS_Shape tool = kernel::extrude(record->sketch_obj, profile::extrusion_direction(*record), amount, false);
  if (!profile::is_valid_tool(tool)) return "Failed to construct valid emboss solid.";
  const kernel::BooleanOp op = emboss_type == "Deboss" ? kernel::BooleanOp::Cut : kernel::BooleanOp::Fuse;
  TopoDS_Shape result = profile::checked_boolean(op, *context.bodies.find(target), tool);
  if (result.IsNull()) return "Emboss " + emboss_type + " operation failed.";
  context.bodies.set(target, result);
  return {};
}

}  // namespace corvalen
