#pragma once
// The kernel's STEP and BREP readers see only a regular file whose text passed a check first (on a
// file cut off part-way the BREP reader loops without end: it never checks for the end of its file),
// and run in a worker process with a time limit (reader_process.h): other damage makes them loop too.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>

#include "core/kernel/shape_io.h"

namespace corvalen::kernel {

struct CheckedModelReader {
  std::string_view format;  // "STEP": in messages
  // Why the file's bytes cannot be a whole model, before the kernel sees them; nullopt to read them.
  std::optional<std::string> (*defect)(std::string_view bytes) = nullptr;
  // The kernel's reader; a null shape is a failure, an empty compound a file that holds nothing.
  TopoDS_Shape (*read)(const std::string& path) = nullptr;
};

// The longest a file of this many bytes may take to read: 20 seconds and 2 more per MiB.
std::chrono::seconds model_read_time_limit(std::uintmax_t bytes);

// Refuses what is not a regular file and what the defect check finds, then reads the file within
// model_read_time_limit() and keeps its solids (model_solids.h). Messages: "Could not read {format}
// file: {path}", followed by the reason when one is known ("… did not finish within 20 seconds."), or
// "{format} file '{path}' is not a regular file.". `beside_check` as in shape_io.h. Kernel work: run
// it guarded.
ShapeRead read_model_checked(const std::string& path, const CheckedModelReader& reader, const ShapeWork& beside_check);

}  // namespace corvalen::kernel
