/*
 * Takes a model file from path to solids in stages, each of which can end the read with a message.
 * The file kind is tested first, then the mapped bytes go through the reader's defect check, and
 * only then does a worker run the kernel's reader under a limit set by the file's size. The
 * resulting shape is handed on to solids_only.
 */
#include "core/kernel/checked_model_read.h"

#include "core/file_read.h"
#include "core/kernel/model_solids.h"
#include "core/kernel/reader_process.h"
#include "core/kernel/shape_copy.h"

namespace corvalen::kernel {
namespace {

ShapeRead failed(std::string reason) { return ShapeRead{TopoDS_Shape(), std::move(reason), {}}; }

constexpr std::chrono::seconds kBaseReadLimit{20};
constexpr std::chrono::seconds kReadLimitPerMiB{2};

}  // namespace

std::chrono::seconds model_read_time_limit(std::uintmax_t bytes) {
  // The shift counts whole MiB only: 5.5 MiB gives 5 and so 30 seconds, and anything under 1 MiB
  // gets the base 20.
  return kBaseReadLimit + kReadLimitPerMiB * static_cast<std::int64_t>(bytes >> 20);
}

ShapeRead read_model_checked(const std::string& path, const CheckedModelReader& reader, const ShapeWork& beside_check) {
  const std::string format(reader.format);
  const std::string unreadable = "Could not read " + format + " file: " + path;
  switch (file_kind(path)) {
    case FileKind::missing: return failed(unreadable);
    case FileKind::other: return failed(not_a_regular_file(format + " file", path));
    case FileKind::regular: break;
  }
  std::optional<std::string> defect;
  std::uintmax_t size = 0;
  const bool mapped = read_mapped_file(path, [&](std::string_view bytes) {
    size = bytes.size();
    defect = reader.defect(bytes);
  });
  if (!mapped) return failed(unreadable);
  if (defect) return failed(unreadable + ". " + *defect);
  const std::chrono::seconds limit = model_read_time_limit(size);
  const BoundedShape read = read_in_worker(reader.read, path, limit);
  // Tested before the null shape, so that a timeout is reported with its reason.
  if (read.out_of_time)
    return failed(unreadable + ". Its reader did not finish within " + std::to_string(limit.count()) + " seconds.");
  if (read.shape.IsNull()) return failed(unreadable);
  // The check's copy is read from the worker's bytes beside the display mesh; a read made here (no
  // reader process) has none, and leaves the mesh until after the check.
  const std::function<TopoDS_Shape()> read_copy = [&read] { return binary_shape(read.binary); };
  // read_copy refers to the local read, so it must not be called after this function returns.
  return solids_only(read.shape, format, path, beside_check, read.binary.empty() ? nullptr : read_copy);
}

}  // namespace corvalen::kernel
