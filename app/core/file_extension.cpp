/*
 * Lower-cases the extension byte by byte, through unsigned char because std::tolower is undefined
 * for negative values.
 */
#include "core/file_extension.h"

#include <cctype>
#include <filesystem>

namespace corvalen {

std::string lower_extension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace corvalen
