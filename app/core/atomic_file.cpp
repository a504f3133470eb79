#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace corvalen {
namespace fs = std::filesystem;
namespace {

std::string random_suffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string suffix(12, '0');
  for (char& c : suffix) {
    c = digits[bits & 0xF];
    bits >>= 4;
  }
  return suffix;
}

fs::path folder_of(const fs::path& target) {
  fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string errno_text() { return std::strerror(errno); }

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a file's or folder's contents to the disk; whether that succeeded.
bool sync_to_disk(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::string& target, std::string_view bytes) {
  fs::path target_path(target);
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder_of(target_path) / ("." + target_path.filename().string() + "." + random_suffix() + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return "Cannot create a file in " + folder_of(target_path).string() + ": " + errno_text();

  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
  bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  std::string write_error = written ? std::string() : errno_text();
  if (::close(fd) != 0 && written) {
    written = false;
    write_error = errno_text();
  }
  if (written && ::rename(temp.c_str(), target.c_str()) == 0) {
    // The rename itself is durable only once the folder is flushed too.
    sync_to_disk(folder_of(target_path));
    return std::nullopt;
  }
  if (written) write_error = errno_text();
  std::error_code ignored;
  fs::remove(temp, ignored);
  return "Cannot write " + target + ": " + write_error;
}

std::optional<std::string> publish_atomically(const std::string& target, const PathWriter& writer) {
  fs::path target_path(target);
  fs::path folder = folder_of(target_path);
  std::string pattern = (folder / ("." + target_path.filename().string() + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return "Cannot create a file in " + folder.string() + ": " + errno_text();
  fs::path staging(buffer.data());

  std::optional<std::string> failure;
  fs::path staged_target = staging / target_path.filename();
  std::error_code ec;
  try {
    failure = writer(staged_target.string());
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure && (!fs::is_regular_file(staged_target, ec) || fs::file_size(staged_target, ec) == 0))
    failure = "Nothing was written to " + target;

  if (!failure) {
    // Companion files first (a glTF buffer), so the main file never names a missing one.
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(staging, ec))
      if (entry.path() != staged_target) made.push_back(entry.path());
    made.push_back(staged_target);
    for (const fs::path& file : made) {
      if (!sync_to_disk(file)) {
        failure = "Cannot write " + (folder / file.filename()).string() + ": " + errno_text();
        break;
      }
      fs::rename(file, folder / file.filename(), ec);
      if (ec) {
        failure = "Cannot write " + (folder / file.filename()).string() + ": " + ec.message();
        break;
      }
    }
  }
  fs::remove_all(staging, ec);
  if (!failure) sync_to_disk(folder);
  return failure;
}

}  // namespace corvalen
