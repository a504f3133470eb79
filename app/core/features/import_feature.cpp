#include "core/features/import_feature.h"

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/file_extension.h"
#include "core/file_read.h"
#include "core/kernel/guard.h"
#include "core/kernel/model_formats.h"
#include "core/tessellation/display_mesh_ahead.h"

namespace corvalen {

const FieldTable<ImportParams>& ImportParams::fields() {
  using P = ImportParams;
  static const FieldTable<P> table = {
      fields::reference("filepath", &P::filepath),
      fields::optional_text("body_name", &P::body_name),
  };
  return table;
}

bool ImportFeature::compute(ModelingContext& context) {
  notes.clear();
  const std::string filepath = stored_params().filepath;
  const FileKind kind = filepath.empty() ? FileKind::missing : file_kind(filepath);
  if (kind == FileKind::missing) return fail("File not found: " + filepath);

  const std::string extension = lower_extension(filepath);
  const kernel::ModelFormatRow* format = kernel::model_format_row(extension);
  if (!format || !format->read) return fail("Unsupported import format: " + extension);
  // A folder, a FIFO or a device named by a project file is no model (and may never end, or block).
  if (kind == FileKind::other) return fail(not_a_regular_file(std::string(format->name) + " file", filepath));
  const kernel::ModelReader reader = format->read;
  kernel::ShapeRead read;
  // The body's display mesh is made next: the reader may make it beside its validity check.
  if (format->reads_ahead) {
    read = reader(filepath, mesh_ahead_for_display);
  } else {
    // A reader that fails inside the stream library ("basic_filebuf::underflow error") says nothing
    // about which file; the sentence names it.
    std::optional<std::string> raised = kernel::run_guarded([&] { read = reader(filepath, mesh_ahead_for_display); });
    if (raised) return fail("Could not read " + std::string(format->name) + " file: " + filepath);
  }
  if (read.shape.IsNull()) return fail(read.error);
  notes = read.notes;

  context.bodies.set(claim_body_name(*this, context, name), read.shape);
  return true;
}

}  // namespace corvalen
