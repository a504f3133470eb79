#pragma once
// Reading a whole file into memory, and which paths are read at all.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

// Nullopt when the path names a regular file (a link is followed); else "{what} '{path}' is not a
// regular file." (also when nothing is there). A folder, FIFO or device is never read: reading one
// blocks until another program writes, or never ends.
std::optional<std::string> regular_file_refusal(std::string_view what, const std::string& path);

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::string& path);

// Maps the file read-only and hands its bytes to the reader, so a large file is never copied onto the
// heap; false when it cannot be opened or mapped.
bool read_mapped_file(const std::string& path, const std::function<void(std::string_view bytes)>& reader);

}  // namespace corvalen
