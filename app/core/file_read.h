#pragma once
// Reading a whole file into memory.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::string& path);

// Maps the file read-only and hands its bytes to the reader, so a large file is never copied onto the
// heap; false when it cannot be opened or mapped.
bool read_mapped_file(const std::string& path, const std::function<void(std::string_view bytes)>& reader);

}  // namespace corvalen
