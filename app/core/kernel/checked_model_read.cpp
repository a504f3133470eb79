#include "core/kernel/checked_model_read.h"

#include "core/file_read.h"
#include "core/kernel/model_solids.h"

namespace corvalen::kernel {
namespace {

ShapeRead failed(std::string reason) { return ShapeRead{TopoDS_Shape(), std::move(reason), {}}; }

}  // namespace

ShapeRead read_model_checked(const std::string& path, const CheckedModelReader& reader) {
  const std::string format(reader.format);
  const std::string unreadable = "Could not read " + format + " file: " + path;
  switch (file_kind(path)) {
    case FileKind::missing: return failed(unreadable);
    case FileKind::other: return failed(not_a_regular_file(format + " file", path));
    case FileKind::regular: break;
  }
  std::optional<std::string> defect;
  if (!read_mapped_file(path, [&](std::string_view bytes) { defect = reader.defect(bytes); }))
    return failed(unreadable);
  if (defect) return failed(unreadable + ". " + *defect);
  const TopoDS_Shape shape = reader.read(path);
  if (shape.IsNull()) return failed(unreadable);
  return solids_only(shape, format, path);
}

}  // namespace corvalen::kernel
