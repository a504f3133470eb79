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
// through to the file it names. Refused, each with the advice after it: a read-only folder ("The folder
// {folder} is read-only. "), a read-only target ("The file is read-only. ") and a folder in the target's
// place ("The file is a folder. "). Returns the failure's text, or nullopt.
[[nodiscard]] std::optional<std::string> write_file_atomically(const std::string& target, std::string_view bytes,
                                                             const std::string& read_only_advice);

// Runs the writer on a path with the target's file name inside a new staging folder next to the
// target (the file a symbolic link names); when it succeeds and made the file, flushes and moves every
// file it made into the target's folder (the target itself last, each with the permissions of the file
// it replaces), flushes that folder and removes the staging folders that interrupted writes of the same
// target left. The staging folder is removed in every case. The target is refused as
// write_file_atomically() refuses it, before the writer runs; each other file the writer made (a glTF's
// buffer) is checked the same way before anything moves ("The file {path} is read-only. "), and a
// failed move puts back every file moved before it: a failure leaves the folder as it was.
using PathWriter = std::function<std::optional<std::string>(const std::string& path)>;
[[nodiscard]] std::optional<std::string> publish_atomically(const std::string& target, const PathWriter& writer,
                                                          const std::string& read_only_advice);

}  // namespace corvalen
