#pragma once
// The commands of the main window; their rows are written with the window (command_rows_*.cpp). The panels
// take the table they show from whoever builds them.
#include "ui/command_table.h"

namespace corvalen::ui {

const CommandTable& standard_commands();

}  // namespace corvalen::ui
