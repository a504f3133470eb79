/*
 * Writes a design's bodies to one model file. Checks that need no geometry work come first: there
 * must be bodies, an extension with a writer, and an existing folder. The bodies are then reduced
 * to a single shape, and the format's writer runs inside a callback that publish_atomically calls
 * with the path to write to. That callback answers with a failure sentence or nullopt for success,
 * and the sentence becomes the result's message.
 */
#include "core/export.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/file_extension.h"
#include "core/kernel/guard.h"
#include "core/kernel/model_formats.h"
#include "core/progress.h"

namespace corvalen {
namespace fs = std::filesystem;
namespace {

// A name that matches no body is not an error but falls through to the choices made without a
// name: asked for "C" among A and B, this gives a compound of both.
TopoDS_Shape shape_to_write(const OrderedMap<TopoDS_Shape>& bodies, const std::optional<std::string>& body_name) {
  if (body_name) {
    if (const TopoDS_Shape* named = bodies.find(*body_name)) return *named;
  }
  if (bodies.size() == 1) return bodies.front().second;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const auto& [name, body] : bodies) builder.Add(compound, body);
  return compound;
}

// Whether the file system that holds the path has (next to) no room left for it.
bool disk_full(const std::string& path) {
  // This is 65536 bytes: 10 available blocks of 4096 bytes (40960) count as full, 16 blocks
  // (65536) do not.
  constexpr unsigned long long kRoomEnough = 64u << 10;
  struct statvfs disk {};
  // The folder is queried because the file itself may not exist; a failed query answers false, so
  // the caller falls back to its general message.
  if (::statvfs(fs::path(path).parent_path().c_str(), &disk) != 0) return false;
  return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomEnough;
}

}  // namespace

IoResult export_document(const OrderedMap<TopoDS_Shape>& bodies, const std::string& filepath,
                         const std::optional<std::string>& body_name) {
  if (bodies.empty()) return IoResult{false, "Document has no 3D bodies to export."};
  std::string ext = lower_extension(filepath);
  if (ext.empty()) return IoResult{false, "Unsupported export file format: the file name has no extension."};
  const kernel::ModelFormatRow* format = kernel::model_format_row(ext);
  if (!format || !format->write) return IoResult{false, "Unsupported export file format: " + ext};
  const kernel::ModelWriter write = format->write;
  const std::string name(format->name);

  std::error_code ec;
  // A bare file name has an empty parent path; making it absolute first gives the current folder
  // to check.
  const fs::path folder = fs::absolute(fs::path(filepath), ec).parent_path();
  if (!ec && !fs::is_directory(folder, ec)) {
    const char* what = fs::exists(folder, ec) ? " is not a folder." : " does not exist.";
    return IoResult{false, "The folder " + folder.string() + what + " Export the design into an existing folder."};
  }

  TopoDS_Shape shape = shape_to_write(bodies, body_name);
  const auto writer = [&](const std::string& path) -> std::optional<std::string> {
    bool written = false;
    // A writer's own exception text ("std::bad_cast" from a full disk) tells the user nothing.
    bool raised = kernel::run_guarded([&] { written = write(shape, path); }).has_value();
    // Tested before success, so a writer that still finished after a stop request reports a
    // failure.
    if (progress_cancelled()) return "The export was cancelled.";
    if (written && !raised) return std::nullopt;
    // The writers do not say why; a full disk is the cause the user can mend.
    if (disk_full(path)) return "Cannot write " + filepath + ": No space left on device";
    return "Failed to write " + name + " file: " + filepath;
  };
  std::optional<std::string> failure =
      publish_atomically(filepath, writer, "Export the design under another name.");
  if (failure) return IoResult{false, *failure};
  return IoResult{true, {}};
}

}  // namespace corvalen
