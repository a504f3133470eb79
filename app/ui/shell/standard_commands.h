#pragma once
// The commands of the main window; their rows are written with the window (command_rows_*.cpp). The panels
// take the table they show from whoever builds them.
#include <vector>

#include "ui/command_table.h"

namespace corvalen::ui {

// The rows as the format table stands now, and the table of them made at the first call.
std::vector<CommandRow> standard_command_rows();
const CommandTable& standard_commands();

}  // namespace corvalen::ui
