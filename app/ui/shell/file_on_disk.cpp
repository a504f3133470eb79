/*
 * Detects whether a file's content has changed since it was remembered, by comparing hashes of its
 * bytes rather than times or sizes. remember stores the path and hash, and changed_since reads the
 * file again, so remember has to run after each open or save for the comparison to mean anything.
 * The message builder words the question for a file that did change.
 */
#include "ui/shell/file_on_disk.h"

#include <functional>

#include "core/file_read.h"

namespace corvalen::ui {
namespace {

std::optional<std::size_t> content_hash(const std::string& path) {
  const std::optional<std::string> bytes = read_whole_file(path);
  if (!bytes) return std::nullopt;
  // std::hash promises equal results only within one run of the program, so this value must not be
  // stored for a later one.
  return std::hash<std::string>{}(*bytes);
}

}  // namespace

void FileOnDisk::remember(const std::string& path) {
  path_ = path;
  content_hash_ = content_hash(path);
}

bool FileOnDisk::changed_since(const std::string& path) const {
  if (path_.empty() || path != path_) return false;
  const std::optional<std::size_t> now = content_hash(path);
  // An absent hash differs from a present one, so a file that was missing and now exists counts as
  // changed, while one that cannot be read now gives false.
  return now && now != content_hash_;
}

MessageRequest changed_on_disk_request(const QString& file_name) {
  MessageRequest request;
  request.kind = MessageKind::warning;
  request.title = QStringLiteral("File Changed on Disk");
  request.text = QStringLiteral(
                     "The file \"%1\" was changed on disk since it was opened or saved here.\n"
                     "Overwrite it, save the design under another name, or cancel?")
                     .arg(file_name);
  request.buttons = QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel;
  request.default_button = QMessageBox::Cancel;
  request.button_texts = {{QMessageBox::Yes, QStringLiteral("Overwrite")},
                          {QMessageBox::Save, QStringLiteral("Save As...")},
                          {QMessageBox::Cancel, QStringLiteral("Cancel")}};
  return request;
}

}  // namespace corvalen::ui
