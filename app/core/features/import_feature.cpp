#include "core/features/import_feature.h"

#include <filesystem>
#include <system_error>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/file_extension.h"
#include "core/kernel/guard.h"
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
  const char* format = nullptr;
  if (extension == ".step" || extension == ".stp") {
    format = "STEP";
  } else if (extension == ".brep") {
    format = "BREP";
  } else if (extension == ".stl") {
    format = "STL";
  } else {
    return fail("Unsupported import format: " + extension);
  }
  if (extension == ".stl") {
    // The STL reader parses outside any guard of its own and guards only the kernel's part.
    read = kernel::read_stl(filepath);
  } else {
    // A reader that fails inside the stream library ("basic_filebuf::underflow error") says nothing
    // about which file; the sentence names it.
    std::optional<std::string> raised = kernel::run_guarded([&] {
      read = extension == ".brep" ? kernel::read_brep(filepath) : kernel::read_step(filepath);
    });
    if (raised) return fail(std::string("Could not read ") + format + " file: " + filepath);
  }
  if (read.shape.IsNull()) return fail(read.error);

  context.bodies.set(claim_body_name(*this, context, name), read.shape);
  return true;
}

}  // namespace corvalen
