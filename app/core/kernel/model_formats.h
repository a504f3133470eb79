#pragma once
// The one table of model file formats: each row a format's extensions, reader, writer and what the file
// dialogs and commands call it. The import, the export, the project's import entry and the UI read it: a
// format the table writes and names an export item for is offered by the File menu, the ribbon and the palette.
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/shape_io.h"

namespace corvalen::kernel {

using ModelReader = ShapeRead (*)(const std::string& path, const ShapeWork& beside_check);
using ModelWriter = bool (*)(const TopoDS_Shape& shape, const std::string& path);

struct ModelFormatRow {
  ModelFormat format{};
  std::string_view name{};                     // in messages: "Could not read STEP file: …", "Export STEP"
  std::vector<std::string_view> extensions{};  // lower-cased with their dots; a new file gets the first
  ModelReader read = nullptr;                  // null: not imported
  // The reader guards its own kernel work, may run on any thread and remembers what it read: the UI reads
  // the file ahead with progress and the import then takes the shape at once. Other readers run guarded.
  bool reads_ahead = false;
  ModelWriter write = nullptr;       // null: not exported
  std::string_view import_filter{};  // the name of its filter in the import dialog
  int import_menu_place = 0;         // its place in the import command's menu text; ties keep table order
  std::string_view export_filter{};  // the name of its filter in the export dialog
  std::string_view export_noun{};    // what its export writes: "model", "mesh"
  std::string_view export_menu{};    // the name of its item in the ribbon's Export menu
  std::string_view export_purpose{};  // after its name in the File menu: "Export STL (3D Print)..."
  std::string_view export_description{};  // the search palette's description of its export
  std::string_view export_icon{};         // the icon key of its export items
};

// The rows in table order, the order in which the import dialog, its refusal and the texts list them.
const std::vector<ModelFormatRow>& model_formats();
// The rows with a reader, in table order.
std::vector<const ModelFormatRow*> importable_formats();
// The row of a lower-cased extension with its dot, or of a format; null when there is none.
const ModelFormatRow* model_format_row(const std::string& extension);
const ModelFormatRow* model_format_row(ModelFormat format);

// Adds a row after the others, for a format the table does not have; removing it restores the table.
void add_model_format(ModelFormatRow row);
void remove_model_format(ModelFormat format);

// The extensions, each after `before`, with `between` between them: ("*", " ") gives "*.step *.stp".
std::string extension_list(const std::vector<std::string_view>& extensions, std::string_view before,
                           std::string_view between);
// A file dialog's filter: "STEP Files (*.step *.stp)".
std::string dialog_filter(std::string_view name, const std::vector<std::string_view>& extensions);

}  // namespace corvalen::kernel
