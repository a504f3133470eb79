#include "core/features/sweep_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/sweep_loft.h"

namespace corvalen {

SweepFeature::SweepFeature(std::string name, SweepParams params, std::string id)
    : BaseFeature(std::move(name), FeatureType::SWEEP, Value::object(), std::move(id)) {
  parameters["profile_sketch"] = params.profile_sketch;
  parameters["path_sketch"] = params.path_sketch;
  parameters["operation"] = params.operation;
  parameters["target_body"] = profile::optional_text(params.target_body);
}

SweepFeature::SweepFeature(std::string name, Value parameters_, std::string id)
    : BaseFeature(std::move(name), FeatureType::SWEEP, std::move(parameters_), std::move(id)) {}

bool SweepFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return sweep(context); });
  return message.empty() || fail(std::move(message));
}

std::string SweepFeature::sweep(ModelingContext& context) {
  const std::string profile_sketch = get_string(parameters, "profile_sketch");
  const std::string path_sketch = get_string(parameters, "path_sketch");
  const std::string operation = get_string(parameters, "operation", SweepParams{}.operation);
  const std::string target_body = get_string(parameters, "target_body");

  context.sync_body_surfaces();
  const SketchRecord* profile_record = context.sketches.find(profile_sketch);
  if (!profile_record) return "Profile sketch '" + profile_sketch + "' not found.";
  const SketchRecord* path_record = context.sketches.find(path_sketch);
  if (!path_record) return "Path sketch '" + path_sketch + "' not found.";
  if (path_record == profile_record)
    return "Sketch '" + path_sketch + "' cannot be swept along itself: choose a different sketch for the path.";
  if (!profile::has_geometry(*profile_record) || !profile::has_geometry(*path_record)) {
    return "Profile or path sketch geometry is invalid.";
  }
  std::optional<TopoDS_Wire> path = kernel::first_curve(path_record->sketch_obj);
  if (!path) return "Path sketch contains no valid guide wire or edges.";

  TopoDS_Shape tool = kernel::sweep(profile_record->sketch_obj, *path);
  if (!profile::is_valid_tool(tool)) return "Sweep generated an invalid solid body.";
  return profile::place_or_combine_with_last(context, tool, operation, target_body, "Sweep");
}

}  // namespace corvalen
