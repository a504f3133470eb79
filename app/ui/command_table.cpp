/*
 * Looks up command rows by id, tool or feature with a linear scan. The pointers handed out refer
 * into the table's own vector, so they must not be kept across a call to add, which may move the
 * rows.
 */
#include "ui/command_table.h"

#include <string>

#include <QtGlobal>

#include "core/features/plane_feature.h"

namespace corvalen::ui {

CommandTable::CommandTable(std::vector<CommandRow> rows) : rows_(std::move(rows)) {}

const CommandRow* CommandTable::command(std::string_view id) const {
  for (const CommandRow& row : rows_)
    if (row.id == id) return &row;
  qWarning("Unknown command id '%s'", std::string(id).c_str());
  return nullptr;
}

const CommandRow* CommandTable::find_tool(Tool tool) const {
  // Rows without a tool hold Tool::none, so a search for it would return an unrelated command.
  if (tool == Tool::none) return nullptr;
  for (const CommandRow& row : rows_)
    if (row.tool == tool) return &row;
  return nullptr;
}

const CommandRow* CommandTable::command_for_tool(Tool tool) const {
  const CommandRow* row = find_tool(tool);
  if (!row) qWarning("Unknown tool name '%s'", std::string(tool_name(tool)).c_str());
  return row;
}

const CommandRow* CommandTable::form_for(const BaseFeature& feature) const {
  const CommandRow* form = nullptr;
  // Tells a kind whose rows have no form, which gives null silently, from a kind without rows,
  // which is logged.
  bool known = false;
  const std::string stored_plane_type = get_string(feature.parameters, key_of(&PlaneParams::plane_type));
  for (const CommandRow& row : rows_) {
    if (row.feature_type != feature.feature_type) continue;
    known = true;
    if (!row.open_form) continue;
    // Construction planes: the form of the stored plane type, else the first (the offset plane).
    if (!form || (!row.plane_type.empty() && row.plane_type == stored_plane_type)) form = &row;
  }
  if (!known) {
    qWarning("Unknown feature type '%s'", std::string(feature_type_value(feature.feature_type)).c_str());
  }
  return form;
}

void CommandTable::add(CommandRow row) { rows_.push_back(row); }

}  // namespace corvalen::ui
