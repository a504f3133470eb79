#include "core/features/import_feature.h"

#include <filesystem>
#include <system_error>

#include "core/document/modeling_context.h"
#include "core/features/body_selection.h"
#include "core/file_extension.h"
#include "core/kernel/shape_io.h"

namespace corvalen {

ImportFeature::ImportFeature(std::string name_, ImportParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::IMPORT, Value::object(), std::move(id)) {
  parameters["filepath"] = std::move(params.filepath);
  parameters["body_name"] = optional_name_value(params.body_name);
}

ImportFeature::ImportFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::IMPORT, std::move(parameters_), std::move(id)) {}

bool ImportFeature::compute(ModelingContext& context) {
  std::string filepath = get_string(parameters, "filepath");
  std::error_code ec;
  // Only regular files are read: a folder or device named by a project file is not a model.
  if (filepath.empty() || !std::filesystem::is_regular_file(filepath, ec)) return fail("File not found: " + filepath);

  std::string extension = lower_extension(filepath);
  kernel::ShapeRead read;
  if (extension == ".step" || extension == ".stp") {
    read = kernel::read_step(filepath);
  } else if (extension == ".brep") {
    read = kernel::read_brep(filepath);
  } else if (extension == ".stl") {
    read = kernel::read_stl(filepath);
  } else {
    return fail("Unsupported import format: " + extension);
  }
  if (read.shape.IsNull()) return fail(read.error);

  context.bodies.set(claim_body_name(*this, context, name), read.shape);
  return true;
}

}  // namespace corvalen
