#include "core/file_read.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace corvalen {
namespace {

// An open regular file, or -1. Opened without blocking, so a FIFO without a writer cannot stall the
// open; the kind is taken from the open file, so nothing can swap the path between check and read.
int open_regular(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() { ::close(fd); }
};

}  // namespace

FileKind file_kind(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::missing : FileKind::other;
  return S_ISREG(info.st_mode) ? FileKind::regular : FileKind::other;
}

std::string not_a_regular_file(std::string_view subject, const std::string& path) {
  return std::string(subject) + " '" + path + "' is not a regular file.";
}

std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes) {
  struct stat info {};
  const int fd = open_regular(path, info);
  if (fd < 0) return std::nullopt;
  const ClosedAtEnd closed{fd};
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  // Read in chunks up to the end: the file may have grown since its size was taken, and special files
  // under /proc tell their size only by being read.
  std::array<char, 1 << 16> chunk;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) return std::nullopt;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

bool read_mapped_file(const std::string& path, const std::function<void(std::string_view bytes)>& reader) {
  struct stat info {};
  const int fd = open_regular(path, info);
  if (fd < 0) return false;
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return false;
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
