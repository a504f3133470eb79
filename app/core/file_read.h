#pragma once
// Reading whole files into memory. Only regular files are read: a folder, a FIFO or a device (which
// may never end, or block until someone writes to it) is refused.
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

enum class FileKind { missing, regular, other };

// What the path names, symbolic links followed: nothing, a regular file, or something else (a folder,
// a FIFO, a device, a socket).
FileKind file_kind(const std::string& path);

// The refusal of a path that names something other than a regular file: "{subject} '{path}' is not a
// regular file." ("Artwork file '/dev/zero' is not a regular file.").
std::string not_a_regular_file(std::string_view subject, const std::string& path);

// The file's bytes, or nullopt when it is not a regular file, cannot be opened or read, or holds more
// than `max_bytes` (also when it grew past them while it was read).
std::optional<std::string> read_whole_file(const std::string& path,
                                           std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// Maps the file read-only and hands its bytes to the reader, so a large file is never copied onto the
// heap; false when it is not a regular file or cannot be opened or mapped.
bool read_mapped_file(const std::string& path, const std::function<void(std::string_view bytes)>& reader);

}  // namespace corvalen
