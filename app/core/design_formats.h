#pragma once
// The files a design is opened from, imported from and exported to: project files, named here, and the
// model formats of the format table (kernel/model_formats.h), as the file dialogs and the import list them.
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/model_formats.h"

namespace corvalen {

// The project file extensions the dialogs offer; a new project file gets the first.
const std::vector<std::string_view>& project_extensions();
// Whether a lower-cased extension with its dot names a project file: an offered one, or the legacy one
// an import still opens.
bool is_project_extension(const std::string& extension);

// Every extension an import offers: the project's, then each importable format's in table order.
std::vector<std::string_view> import_extensions();

// "Corvalen Design (*.cvln *.json);;All Files (*)".
std::string project_dialog_filter();
// All that an import reads, then each importable format, then the project files.
std::string import_dialog_filter();
// The export dialog's filter of the format: "STEP Files (*.step *.stp)".
std::string export_dialog_filter(const kernel::ModelFormatRow& format);

}  // namespace corvalen
