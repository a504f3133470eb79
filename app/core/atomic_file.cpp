#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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

// The path with every symbolic link in its last component followed, so a save replaces the file a
// link names and keeps the link.
fs::path followed_links(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) break;
    path = to.is_absolute() ? to : folder_of(path) / to;
  }
  return path;
}

// "." and the target's name, cut (never inside a UTF-8 character) so that it and `tail` more bytes
// fit in one name of the folder.
std::string temp_stem(const fs::path& folder, const std::string& name, std::size_t tail) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t name_max = limit > static_cast<long>(tail) + 1 ? static_cast<std::size_t>(limit) : 255;
  const std::size_t most = name_max - tail;
  std::string stem = "." + name;
  if (stem.size() <= most) return stem;
  std::size_t cut = most;
  while (cut > 1 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
  stem.resize(cut);
  return stem;
}

constexpr std::size_t suffix_length = 12;
const std::string temp_extension = ".tmp";
constexpr std::size_t temp_tail = 1 + suffix_length + 4;  // "." + suffix + ".tmp"

// Whether the file name is one of the temp files made for a target with this stem.
bool is_temp_of(const std::string& file_name, const std::string& stem) {
  if (file_name.size() != stem.size() + temp_tail || file_name.compare(0, stem.size(), stem) != 0 ||
      file_name[stem.size()] != '.' || file_name.compare(file_name.size() - 4, 4, temp_extension) != 0)
    return false;
  const std::string suffix = file_name.substr(stem.size() + 1, suffix_length);
  return suffix.find_first_not_of("0123456789abcdef") == std::string::npos;
}

constexpr std::size_t staging_tail = 7;  // "." + the six letters or digits mkdtemp puts in place of "XXXXXX"

// Whether the folder name is one of the staging folders made for a target with this stem.
bool is_staging_of(const std::string& folder_name, const std::string& stem) {
  if (folder_name.size() != stem.size() + staging_tail || folder_name.compare(0, stem.size(), stem) != 0 ||
      folder_name[stem.size()] != '.')
    return false;
  return std::all_of(folder_name.end() - 6, folder_name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether the folder holds nothing but files (what a writer leaves), so removing it takes nothing else.
bool holds_only_files(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
  return !ec;
}

// Removes what interrupted writes of a target left in its folder: the entries the name test picks
// that are of the kind it names (temp files, or staging folders of files). A write under way holds a
// lock on its temp file or staging folder, and that one stays.
void remove_leftovers(const fs::path& folder, const std::function<bool(const std::string&)>& is_leftover,
                      bool folders) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!is_leftover(entry.path().filename().string())) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat found {};
    const bool kind = ::fstat(fd, &found) == 0 && (folders ? S_ISDIR(found.st_mode) : S_ISREG(found.st_mode));
    if (kind && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (!folders)
        ::unlink(entry.path().c_str());
      else if (holds_only_files(entry.path()))
        fs::remove_all(entry.path(), ec);
    }
    ::close(fd);
  }
}

// Holds an exclusive lock on a file or folder while it lives: tells a later write that what it made
// is no leftover.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The folder as a message names it: absolute, without "." or a closing separator.
std::string shown_folder(const fs::path& folder) {
  std::error_code ec;
  fs::path shown = fs::absolute(folder, ec).lexically_normal();
  if (shown.has_relative_path() && !shown.has_filename()) shown = shown.parent_path();
  return shown.string();
}

// Whether its owner made the file or folder read-only (no write permission for anyone), or the
// program may not write it.
bool read_only(const fs::path& path, const struct stat& existing) {
  return (existing.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// A failure's text, followed by the advice, when the target's folder or the target is read-only, or the
// target is something a file cannot replace (a folder). `subject` names the target in the text: "The
// file" for the file the user chose, its name for a file written beside it.
std::optional<std::string> refusal(const fs::path& target, const std::string& subject, const std::string& advice) {
  const fs::path folder = folder_of(target);
  struct stat existing {};
  if (::stat(folder.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode) && read_only(folder, existing))
    return "The folder " + shown_folder(folder) + " is read-only. " + advice;
  if (::stat(target.c_str(), &existing) != 0) return std::nullopt;
  if (S_ISDIR(existing.st_mode)) return subject + " is a folder. " + advice;
  if (S_ISREG(existing.st_mode) && read_only(target, existing)) return subject + " is read-only. " + advice;
  return std::nullopt;
}

// Gives the new file the permissions of an existing target it is to replace.
void keep_permissions(const fs::path& file, const fs::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) ::chmod(file.c_str(), existing.st_mode & 07777);
}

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

// A file the writer made, with where it goes and what was there.
struct Placed {
  fs::path made, destination;
  fs::path kept{};  // the old file's second name in the staging folder, or empty
  bool replaces = false, moved = false;
};

// Moves what the writer made in the staging folder into the target's folder, companion files first (a
// glTF buffer), so the main file never names a missing one. Every destination is checked as the
// target is before anything moves; when a move fails, every file moved already goes back to what was
// there before (kept under a second name in the staging folder until the end).
std::optional<std::string> move_into_place(const fs::path& staging, const fs::path& staged_target,
                                           const fs::path& target, const std::string& advice) {
  const fs::path folder = folder_of(target);
  std::vector<Placed> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(staging, ec))
    if (entry.path() != staged_target) files.push_back({entry.path(), followed_links(folder / entry.path().filename())});
  files.push_back({staged_target, target});
  for (const Placed& file : files) {
    const std::string subject = file.destination == target ? "The file" : "The file " + file.destination.string();
    if (std::optional<std::string> refused = refusal(file.destination, subject, advice)) return refused;
  }
  std::optional<std::string> failure;
  for (Placed& file : files) {
    keep_permissions(file.made, file.destination);
    if (!sync_to_disk(file.made)) {
      failure = "Cannot write " + file.destination.string() + ": " + errno_text();
      break;
    }
    file.replaces = fs::is_regular_file(file.destination, ec);
    if (file.replaces) {
      file.kept = staging / (".kept." + file.made.filename().string());
      if (::link(file.destination.c_str(), file.kept.c_str()) != 0) file.kept.clear();
    }
    fs::rename(file.made, file.destination, ec);
    if (ec) {
      failure = "Cannot write " + file.destination.string() + ": " + ec.message();
      break;
    }
    file.moved = true;
  }
  if (!failure) return std::nullopt;
  for (const Placed& file : files) {
    if (!file.moved) continue;
    if (!file.kept.empty())
      fs::rename(file.kept, file.destination, ec);
    else if (!file.replaces)
      fs::remove(file.destination, ec);
  }
  return failure;
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::string& target, std::string_view bytes,
                                                const std::string& read_only_advice) {
  const fs::path target_path = followed_links(fs::path(target));
  if (std::optional<std::string> refused = refusal(target_path, "The file", read_only_advice)) return refused;
  const fs::path folder = folder_of(target_path);
  const std::string stem = temp_stem(folder, target_path.filename().string(), temp_tail);
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / (stem + "." + random_suffix() + temp_extension);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return "Cannot create a file in " + folder.string() + ": " + errno_text();
  HeldLock lock(temp);  // until the rename
  keep_permissions(temp, target_path);
  bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  std::string write_error = written ? std::string() : errno_text();
  if (::close(fd) != 0 && written) {
    written = false;
    write_error = errno_text();
  }
  const bool renamed = written && ::rename(temp.c_str(), target_path.c_str()) == 0;
  if (written && !renamed) write_error = errno_text();
  lock.release();
  if (renamed) {
    // The rename itself is durable only once the folder is flushed too.
    sync_to_disk(folder);
    remove_leftovers(folder, [&stem](const std::string& name) { return is_temp_of(name, stem); }, false);
    return std::nullopt;
  }
  std::error_code ignored;
  fs::remove(temp, ignored);
  return "Cannot write " + target + ": " + write_error;
}

std::optional<std::string> publish_atomically(const std::string& target, const PathWriter& writer,
                                              const std::string& read_only_advice) {
  const fs::path target_path = followed_links(fs::path(target));
  if (std::optional<std::string> refused = refusal(target_path, "The file", read_only_advice)) return refused;
  fs::path folder = folder_of(target_path);
  const std::string stem = temp_stem(folder, target_path.filename().string(), staging_tail);
  std::string pattern = (folder / (stem + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return "Cannot create a file in " + folder.string() + ": " + errno_text();
  fs::path staging(buffer.data());
  HeldLock lock(staging);  // until the folder is removed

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

  if (!failure) failure = move_into_place(staging, staged_target, target_path, read_only_advice);
  fs::remove_all(staging, ec);
  lock.release();
  if (!failure) {
    sync_to_disk(folder);
    remove_leftovers(folder, [&stem](const std::string& name) { return is_staging_of(name, stem); }, true);
  }
  return failure;
}

}  // namespace corvalen
