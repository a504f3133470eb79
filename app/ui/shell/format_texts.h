#pragma once
// What the file commands, the export dialogs and the welcome hub say of file formats, composed from the
// project's extensions and the format table (core/design_formats.h). Command texts are views: these hold
// their texts for the program's life.
#include <string>
#include <string_view>

#include "core/kernel/model_formats.h"
#include "ui/command_table.h"

namespace corvalen::ui {

// The palette descriptions of Save and Save As, and the texts of Open and Import.
std::string_view save_description();
std::string_view save_as_description();
std::string_view open_menu_text();
std::string_view open_description();
std::string_view import_menu_text();
std::string_view import_description();

// The File menu's, the ribbon's and the palette's texts of the format's export command, and its icon.
CommandTexts export_command_texts(const kernel::ModelFormatRow& format);
// The id of the format's export command, from its name: "export_step".
std::string_view export_command_id(kernel::ModelFormat format);

// The welcome hub's line under Open / Import: "Load .cvln, STEP, BREP, or STL".
std::string import_formats_line();

}  // namespace corvalen::ui
