#pragma once
// What the design's file held when this window last opened or saved it, so that a save can tell
// whether another program changed the file since, and the question asked then.
#include <cstddef>
#include <optional>
#include <string>

#include <QString>

#include "ui/dialogs.h"

namespace corvalen::ui {

class FileOnDisk {
 public:
  // Reads the file as it is now; a missing file is remembered as missing.
  void remember(const std::string& path);
  // True when `path` is the remembered file and it now holds other bytes than remembered (or exists
  // again after it was missing). A file that is gone has nothing left to overwrite.
  bool changed_since(const std::string& path) const;

 private:
  std::string path_;
  std::optional<std::size_t> content_hash_;  // absent: the file was missing or unreadable
};

// "File Changed on Disk": Overwrite (Yes), Save As (Save) or Cancel, Cancel by default.
MessageRequest changed_on_disk_request(const QString& file_name);

}  // namespace corvalen::ui
