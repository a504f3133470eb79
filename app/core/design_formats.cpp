/*
 * Builds the extension lists and dialog filter strings from two sources: the project extensions
 * held here and the rows of the kernel's format table. The import list and the import filter walk
 * the same importable rows, so a row added there reaches both without a change here.
 */
#include "core/design_formats.h"

#include <algorithm>

namespace corvalen {
namespace {

constexpr std::string_view kProjectFilter = "Corvalen Design";
constexpr std::string_view kLegacyProjectExtension = ".plmr";
constexpr std::string_view kAllFiles = ";;All Files (*)";

}  // namespace

const std::vector<std::string_view>& project_extensions() {
  static const std::vector<std::string_view> extensions = {".cvln", ".json"};
  return extensions;
}

// The comparison is exact, so ".JSON" fails. The legacy extension passes although
// project_extensions() leaves it out, so the project dialog shows such files only under All Files.
bool is_project_extension(const std::string& extension) {
  const std::vector<std::string_view>& offered = project_extensions();
  return extension == kLegacyProjectExtension ||
         std::find(offered.begin(), offered.end(), extension) != offered.end();
}

std::vector<std::string_view> import_extensions() {
  std::vector<std::string_view> extensions = project_extensions();
  for (const kernel::ModelFormatRow* format : kernel::importable_formats())
    extensions.insert(extensions.end(), format->extensions.begin(), format->extensions.end());
  return extensions;
}

std::string project_dialog_filter() {
  return kernel::dialog_filter(kProjectFilter, project_extensions()) + std::string(kAllFiles);
}

std::string import_dialog_filter() {
  std::string filter = kernel::dialog_filter("All Supported CAD Files", import_extensions());
  for (const kernel::ModelFormatRow* format : kernel::importable_formats())
    filter += ";;" + kernel::dialog_filter(format->import_filter, format->extensions);
  return filter + ";;" + project_dialog_filter();
}

std::string export_dialog_filter(const kernel::ModelFormatRow& format) {
  return kernel::dialog_filter(format.export_filter, format.extensions);
}

}  // namespace corvalen
