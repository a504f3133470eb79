#pragma once
// Replacing files so that a reader never sees a half-written one and a failure leaves the old one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

// Writes the bytes to a new file in the target's folder, flushes it to the disk, renames it over the
// target (keeping an existing target's permissions) and flushes the folder; then removes the temp
// files that interrupted writes of the same target left. A target that is a symbolic link is written
// through to the file it names; a read-only target is refused. Returns the failure's text, or nullopt.
[[nodiscard]] std::optional<std::string> write_file_atomically(const std::string& target, std::string_view bytes);

// Runs the writer on a path with the target's file name inside a new temporary folder next to the
// target (the file a symbolic link names); when it succeeds and made the file, flushes and moves every file it made into the target's
// folder (the target itself last), then flushes that folder. The temporary folder is removed in every case.
using PathWriter = std::function<std::optional<std::string>(const std::string& path)>;
[[nodiscard]] std::optional<std::string> publish_atomically(const std::string& target, const PathWriter& writer);

}  // namespace corvalen
