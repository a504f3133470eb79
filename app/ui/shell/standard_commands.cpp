// The main window's commands: the actions its rows run on the window and the panels, and the table of both halves of the rows.
#include "ui/shell/standard_commands.h"

#include "ui/shell/command_row_parts.h"

namespace corvalen::ui {

namespace command_parts {

void hole_form(Panel& panel, const FormInput& input) { panel.show_hole(input.names, input.params, input.sketches); }

void zoom_to_fit(MainWindow& window, const CommandRow&) { window.zoom_to_fit(); }

void sketch_pattern(MainWindow& window, const CommandRow& row) { window.run_pattern_command(tool_id(row.tool)); }

void sketch_constraint(MainWindow& window, const CommandRow& row) { window.on_apply_constraint(qt_text(row.id)); }

void without_form(MainWindow& window, const CommandRow& row) { window.create_without_form(row); }

void export_model(MainWindow& window, const CommandRow& row) { window.export_as(*row.export_format); }

}  // namespace command_parts

std::vector<CommandRow> standard_command_rows() {
  std::vector<CommandRow> rows = command_parts::listed_rows();
  for (CommandRow& row : command_parts::unlisted_rows()) rows.push_back(row);
  return rows;
}

const CommandTable& standard_commands() {
  static const CommandTable table(standard_command_rows());
  return table;
}

}  // namespace corvalen::ui
