#pragma once
// The kernel's STEP and BREP readers run where they can be stopped: on a damaged or hostile file a
// reader may loop without end (the BREP text reader never checks for the end of its file), so the
// read runs in a child process with a time limit that grows with the file's size.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>

#include "core/kernel/shape_io.h"

namespace corvalen::kernel {

// The longest a file of this many bytes may take to read: 20 seconds and 2 more per MiB.
std::chrono::seconds model_read_time_limit(std::uintmax_t bytes);

struct BoundedModelReader {
  std::string_view format;  // "STEP": in messages
  // Why the file's bytes cannot be a whole model, before the kernel sees them; nullopt to read them.
  std::function<std::optional<std::string>(std::string_view bytes)> defect;
  // The kernel's reader; a null shape is a failure, an empty compound a file that holds nothing.
  std::function<TopoDS_Shape(const std::string& path)> read;
};

// Refuses what is not a regular file and what the defect check finds, then reads the file in a child
// process within model_read_time_limit() and keeps its solids (model_solids.h). Messages: "Could not
// read {format} file: {path}" followed by the reason when one is known, or "{format} file '{path}' is
// not a regular file.".
ShapeRead read_model_bounded(const std::string& path, const BoundedModelReader& reader);

}  // namespace corvalen::kernel
