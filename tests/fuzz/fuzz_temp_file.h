/*
 * Gives code that reads from a path its input as a file: the constructor only forms the path,
 * `write` creates or replaces the file and returns that path, and the destructor deletes it.
 */
#pragma once
// One scratch file per harness process, rewritten for every input, removed at exit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace corvalen::fuzz {

class TempFile {
 public:
  // The process id keeps harnesses running side by side apart; within one process, each instance
  // needs its own name.
  explicit TempFile(const std::string& stem_and_extension)
      : path_((std::filesystem::temp_directory_path() /
               ("corvalen-fuzz-" + std::to_string(::getpid()) + "-" + stem_and_extension))
                  .string()) {}
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  // A copy would delete the file while the other still uses it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& write(const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path_;
  }
  const std::string& write(const std::string& text) {
    return write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace corvalen::fuzz
