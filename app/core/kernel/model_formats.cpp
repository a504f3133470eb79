/*
 * Keeps the format table in one static vector and answers every lookup, change and write from it.
 * Formats differ only in their rows: a null reader or writer marks what a format cannot do, and
 * code tests that pointer instead of naming formats. Lookups hand out pointers into the vector, so
 * adding or removing a row can invalidate them, and nothing here locks the table against use from
 * several threads.
 */
#include "core/kernel/model_formats.h"

#include <algorithm>

namespace corvalen::kernel {
namespace {

std::vector<ModelFormatRow>& table() {
  using F = ModelFormat;
  // Fields a row leaves out keep their defaults: OBJ, glTF and glb have no reader, so
  // importable_formats() passes over them. The import places are STEP 0, STL 1 and BREP 2, which
  // differs from the row order.
  static std::vector<ModelFormatRow> rows = {
      {.format = F::Step,
       .name = "STEP",
       .extensions = {".step", ".stp"},
       .read = read_step,
       .write = write_step,
       .import_filter = "STEP CAD Model",
       .export_filter = "STEP Files",
       .export_noun = "model",
       .export_menu = "STEP CAD File",
       .export_description = "💾 Export solid geometry to industry-standard STEP",
       .export_icon = "step"},
      {.format = F::Brep,
       .name = "BREP",
       .extensions = {".brep"},
       .read = read_brep,
       .write = write_brep,
       .import_filter = "BREP Solid",
       .import_menu_place = 2},
      {.format = F::Stl,
       .name = "STL",
       .extensions = {".stl"},
       .read = read_stl,
       .reads_ahead = true,
       .write = write_stl_mesh,
       .import_filter = "STL 3D Mesh",
       .import_menu_place = 1,
       .export_filter = "STL Files",
       .export_noun = "mesh",
       .export_menu = "STL 3D Mesh",
       .export_purpose = "3D Print",
       .export_description = "🖨 Export triangulated mesh for 3D printing",
       .export_icon = "stl"},
      {.format = F::Obj, .name = "OBJ", .extensions = {".obj"}, .write = write_obj},
      {.format = F::Gltf, .name = "glTF", .extensions = {".gltf"}, .write = write_gltf},
      {.format = F::Glb, .name = "glb", .extensions = {".glb"}, .write = write_glb},
  };
  return rows;
}

}  // namespace

const std::vector<ModelFormatRow>& model_formats() { return table(); }

std::vector<const ModelFormatRow*> importable_formats() {
  std::vector<const ModelFormatRow*> rows;
  for (const ModelFormatRow& row : table()) {
    if (row.read) rows.push_back(&row);
  }
  return rows;
}

// The match is exact: ".stp" finds the STEP row, ".STP" finds none. If two rows list the same
// extension, the earlier one wins.
const ModelFormatRow* model_format_row(const std::string& extension) {
  for (const ModelFormatRow& row : table()) {
    if (std::find(row.extensions.begin(), row.extensions.end(), extension) != row.extensions.end()) return &row;
  }
  return nullptr;
}

const ModelFormatRow* model_format_row(ModelFormat format) {
  auto row = std::find_if(table().begin(), table().end(), [format](const auto& r) { return r.format == format; });
  return row == table().end() ? nullptr : &*row;
}

// Appended last, so a row already there with the same format or extension still wins the lookups.
void add_model_format(ModelFormatRow row) { table().push_back(std::move(row)); }

// Removes every row of the format, built-in ones included.
void remove_model_format(ModelFormat format) {
  std::erase_if(table(), [format](const ModelFormatRow& row) { return row.format == format; });
}

bool write_model(const TopoDS_Shape& shape, const std::string& path, ModelFormat format) {
  const ModelFormatRow* row = model_format_row(format);
  // False can mean no row, no writer or a writer that failed; the caller cannot tell which.
  return row && row->write && row->write(shape, path);
}

std::string extension_list(const std::vector<std::string_view>& extensions, std::string_view before,
                           std::string_view between) {
  std::string list;
  for (std::string_view extension : extensions) {
    // The separator goes before each item once the list has text, so none leads or trails, and no
    // extensions give an empty string.
    if (!list.empty()) list += between;
    list += before;
    list += extension;
  }
  return list;
}

std::string dialog_filter(std::string_view name, const std::vector<std::string_view>& extensions) {
  return std::string(name) + " (" + extension_list(extensions, "*", " ") + ")";
}

}  // namespace corvalen::kernel
