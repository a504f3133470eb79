/*
 * Loads files either into an owned string through a stream or as a private read-only mapping that
 * lasts only while the callback runs. Failures to open or read come back as nullopt or false,
 * while an exception thrown by the callback passes through to the caller.
 */
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvalen {

std::optional<std::string> regular_file_refusal(std::string_view what, const std::string& path) {
  std::error_code error;
  // The error_code overload gives false for a missing path instead of throwing.
  if (std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return std::string(what) + " '" + path + "' is not a regular file.";
}

std::optional<std::string> read_whole_file(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::exception&) {
    // The stream library raises on a failed read of a special file.
    return std::nullopt;
  }
}

bool read_mapped_file(const std::string& path, const std::function<void(std::string_view bytes)>& reader) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file skips it and the reader gets an empty view.
  void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return false;
  // Unmaps also when the reader throws; the reader must not keep the view after it returns.
  struct Unmap {
    void* at;
    std::size_t size;
    ~Unmap() {
      if (at) ::munmap(at, size);
    }
  } unmap{mapped, size};
  reader(size == 0 ? std::string_view() : std::string_view(static_cast<const char*>(mapped), size));
  return true;
}

}  // namespace corvalen
