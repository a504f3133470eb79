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
// through to the file it names; a read-only target is refused with "The file is read-only. " and the
// advice. Returns the failure's text, or nullopt.
[[nodiscard]] std::optional<std::string> write_file_atomically(const std::string& target, std::string_view bytes,
                                                             const std::string& read_only_advice);

// Runs the writer on a path with the target's file name inside a new staging folder next to the
// target (the file a symbolic link names); when it succeeds and made the file, flushes and moves every
// file it made into the target's folder (the target itself last, with an existing target's
// permissions), flushes that folder and removes the staging folders that interrupted writes of the
// same target left. The staging folder is removed in every case. A read-only target is refused as
// write_file_atomically() refuses it, before the writer runs.
using PathWriter = std::function<std::optional<std::string>(const std::string& path)>;
[[nodiscard]] std::optional<std::string> publish_atomically(const std::string& target, const PathWriter& writer,
                                                          const std::string& read_only_advice);

}  // namespace corvalen
