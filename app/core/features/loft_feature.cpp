#include "core/features/loft_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/sweep_loft.h"

namespace corvalen {
namespace {

std::vector<std::string> name_list(const Value& parameters) {
  auto it = parameters.find("sketch_names");
  if (it == parameters.end() || it->is_null()) return {};
  if (!it->is_array()) throw ParameterError("Parameter 'sketch_names' must be a list of sketch names.");
  std::vector<std::string> names;
  for (const Value& name : *it) names.push_back(name.is_string() ? name.get<std::string>() : name.dump());
  return names;
}

}  // namespace

LoftFeature::LoftFeature(std::string name, LoftParams params, std::string id)
    : BaseFeature(std::move(name), FeatureType::LOFT, Value::object(), std::move(id)) {
  parameters["sketch_names"] = params.sketch_names;
  parameters["ruled"] = params.ruled;
  parameters["operation"] = params.operation;
  parameters["target_body"] = profile::optional_text(params.target_body);
}

LoftFeature::LoftFeature(std::string name, Value parameters_, std::string id)
    : BaseFeature(std::move(name), FeatureType::LOFT, std::move(parameters_), std::move(id)) {}

bool LoftFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return loft(context); });
  return message.empty() || fail(std::move(message));
}

std::string LoftFeature::loft(ModelingContext& context) {
  const std::vector<std::string> names = name_list(parameters);
  const bool ruled = get_bool(parameters, "ruled", LoftParams{}.ruled);
  const std::string operation = get_string(parameters, "operation", LoftParams{}.operation);
  const std::string target_body = get_string(parameters, "target_body");

  if (names.size() < 2) return "Loft requires at least two sketch profiles.";
  context.sync_body_surfaces();
  std::vector<TopoDS_Shape> sections;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const SketchRecord* record = context.sketches.find(name);
    if (!record) return "Referenced sketch '" + name + "' not found.";
    // The kernel cannot loft a section onto itself (and may read a null pointer trying).
    if (i > 0 && name == names[i - 1])
      return "Loft sections must differ from the one before: '" + name + "' follows itself.";
    TopoDS_Shape section = profile::has_geometry(*record) ? kernel::loft_section(record->sketch_obj) : TopoDS_Shape();
    if (section.IsNull()) return "Sketch '" + name + "' contains no valid geometry.";
    sections.push_back(section);
  }

  TopoDS_Shape tool = kernel::loft(sections, ruled);
  if (!profile::is_valid_tool(tool)) return "Loft generation produced an invalid solid.";
  return profile::place_or_combine_with_last(context, tool, operation, target_body, "Loft");
}

}  // namespace corvalen
