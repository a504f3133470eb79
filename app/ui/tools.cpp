/*
 * Links the inspector's tools with their names and with pattern kinds through two constant tables.
 * The QString functions convert and hand over to the string_view ones, so both spellings share one
 * lookup.
 */
#include "ui/tools.h"

#include <array>
#include <string>
#include <utility>

#include <QtGlobal>

#include "core/name_table.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// Tool::none has no row, so it has no name to be found by. A new row also needs the table's size
// of 24 raised.
constexpr NameTable<Tool, 24> NAMES{{{
    {Tool::select_plane, "select_plane"},
    {Tool::extrude, "extrude"},
    {Tool::revolve, "revolve"},
    {Tool::sweep, "sweep"},
    {Tool::loft, "loft"},
    {Tool::rib, "rib"},
    {Tool::emboss, "emboss"},
    {Tool::hole, "hole"},
    {Tool::box, "box"},
    {Tool::cylinder, "cylinder"},
    {Tool::sphere, "sphere"},
    {Tool::fillet, "fillet"},
    {Tool::chamfer, "chamfer"},
    {Tool::shell, "shell"},
    {Tool::combine, "combine"},
    {Tool::mirror, "mirror"},
    {Tool::move, "move"},
    {Tool::scale, "scale"},
    {Tool::offset_plane, "offset_plane"},
    {Tool::angle_plane, "angle_plane"},
    {Tool::midplane, "midplane"},
    {Tool::grid_pattern, "grid_pattern"},
    {Tool::circular_pattern, "circular_pattern"},
    {Tool::linear_pattern, "linear_pattern"},
}}};

// Read in both directions, so each kind and each tool may appear only once.
constexpr std::array<std::pair<PatternKind, Tool>, 3> PATTERN_TOOLS{{
    {PatternKind::grid, Tool::grid_pattern},
    {PatternKind::circular, Tool::circular_pattern},
    {PatternKind::linear, Tool::linear_pattern},
}};

}  // namespace

std::string_view tool_name(Tool tool) { return NAMES.name(tool); }

QString tool_id(Tool tool) { return qt_text(tool_name(tool)); }

std::optional<Tool> tool_of(std::string_view name) { return NAMES.value(name); }

std::optional<Tool> tool_of(const QString& name) { return tool_of(name.toStdString()); }

std::optional<Tool> known_tool(std::string_view name) {
  const std::optional<Tool> tool = tool_of(name);
  // The copy supplies the terminating null that %s needs and a string_view may lack. An empty name
  // is warned about too.
  if (!tool) qWarning("Unknown tool name '%s'", std::string(name).c_str());
  return tool;
}

Tool pattern_form_tool(PatternKind kind) {
  for (const auto& [known, tool] : PATTERN_TOOLS)
    if (known == kind) return tool;
  // A kind without a row falls back to the grid form, so callers always get a tool.
  return Tool::grid_pattern;
}

std::optional<PatternKind> pattern_kind_of(Tool tool) {
  for (const auto& [kind, known] : PATTERN_TOOLS)
    if (known == tool) return kind;
  return std::nullopt;
}

}  // namespace corvalen::ui
