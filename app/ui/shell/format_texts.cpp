/*
 * Composes the texts that commands and the welcome hub show about file formats from the project
 * extensions and the format table, so they follow those lists. Functions returning a view pass
 * their text through held, which owns the characters. The fixed descriptions are built once, on
 * first call, while the export texts are composed on every call and deduplicated by held.
 */
#include "ui/shell/format_texts.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "core/design_formats.h"

namespace corvalen::ui {
namespace {

// The text, kept for the program's life; a text composed again is the one kept before.
std::string_view held(std::string text) {
  // A set does not move its elements when others are inserted, so views handed out earlier stay
  // valid. A vector of strings could move them when it grows.
  static std::set<std::string, std::less<>> texts;
  return *texts.insert(std::move(text)).first;
}

// The format's name in lower case.
std::string lower_name(kernel::ModelFormat format) {
  std::string name(kernel::model_format_row(format)->name);
  // The character arrives as unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// New projects take the first extension in the list, so that list must not be empty and its order
// matters.
std::string_view new_project_extension() { return project_extensions().front(); }

// Each importable format's first extension, in the given order.
std::vector<std::string_view> first_extensions(const std::vector<const kernel::ModelFormatRow*>& formats) {
  // Each format must list at least one extension, since front() on an empty list is undefined.
  std::vector<std::string_view> extensions;
  for (const kernel::ModelFormatRow* format : formats) extensions.push_back(format->extensions.front());
  return extensions;
}

}  // namespace

std::string_view save_description() {
  static const std::string_view text =
      held("💾 Save current CAD design to project file (" + std::string(new_project_extension()) + ")");
  return text;
}

std::string_view save_as_description() {
  static const std::string_view text =
      held("💾 Save current design to a new file (" + std::string(new_project_extension()) + ")");
  return text;
}

std::string_view open_menu_text() {
  static const std::string_view text =
      held("Open Design (" + kernel::extension_list(project_extensions(), "*", ", ") + ")...");
  return text;
}

std::string_view open_description() {
  static const std::string_view text =
      held("📂 Open existing CAD design (" + kernel::extension_list(project_extensions(), "", ", ") + ")");
  return text;
}

std::string_view import_menu_text() {
  static const std::string_view text = [] {
    std::vector<const kernel::ModelFormatRow*> formats = kernel::importable_formats();
    // The menu follows import_menu_place, and the stable sort keeps formats with equal places in
    // the order they came. Only this local list is reordered.
    std::stable_sort(formats.begin(), formats.end(),
                     [](const auto* a, const auto* b) { return a->import_menu_place < b->import_menu_place; });
    return held("Import CAD Model (" + kernel::extension_list(first_extensions(formats), "*", ", ") + ")...");
  }();
  return text;
}

std::string_view import_description() {
  static const std::string_view text = [] {
    std::vector<std::string_view> extensions = first_extensions(kernel::importable_formats());
    // The project's own extension goes in after the imported formats, so it closes the list.
    extensions.push_back(new_project_extension());
    return held("📥 Import external CAD file (" + kernel::extension_list(extensions, "", ", ") + ")");
  }();
  return text;
}

CommandTexts export_command_texts(const kernel::ModelFormatRow& format) {
  const std::string extension(format.extensions.front());
  const std::string title = "Export " + std::string(format.name);
  // The purpose brings its own leading space and brackets, so a format without one gets a menu
  // text with no gap before the dots.
  const std::string purpose = format.export_purpose.empty() ? "" : " (" + std::string(format.export_purpose) + ")";
  // The caption and icon come straight from the row and are not held, so the row must live as long
  // as the texts made from it.
  return {.caption = format.name,
          .menu_text = held(std::string(format.export_menu) + " (*" + extension + ")"),
          .file_menu_text = held(title + purpose + "..."),
          .icon = format.export_icon,
          .palette_title = held(title),
          .palette_description = held(std::string(format.export_description) + " (" + extension + ")"),
          .listed = Listed::always};
}

// The id depends on the format's name in the table, so renaming a format there changes its command
// id too.
std::string_view export_command_id(kernel::ModelFormat format) { return held("export_" + lower_name(format)); }

std::string import_formats_line() {
  std::string line = "Load " + std::string(new_project_extension());
  const std::vector<const kernel::ModelFormatRow*> formats = kernel::importable_formats();
  // Every format is preceded by a separator because the project extension already stands first.
  // With three formats, indexes 0 and 1 get a comma and index 2 gets ", or "; with none, the line
  // ends after the extension.
  for (std::size_t i = 0; i < formats.size(); ++i)
    line += (i + 1 == formats.size() ? ", or " : ", ") + std::string(formats[i]->name);
  return line;
}

}  // namespace corvalen::ui
