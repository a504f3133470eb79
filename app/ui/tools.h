#pragma once
// The inspector's tools (which form is open) and the names that the forms' signals, the files and the
// texts know them by.
#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>

#include "ui/pattern_kinds.h"

namespace corvalen::ui {

// A command added later may use a value past the named ones; such a tool has no name.
enum class Tool : std::uint8_t {
  none,
  select_plane,
  extrude,
  revolve,
  sweep,
  loft,
  rib,
  emboss,
  hole,
  box,
  cylinder,
  sphere,
  fillet,
  chamfer,
  shell,
  combine,
  mirror,
  move,
  scale,
  offset_plane,
  angle_plane,
  midplane,
  grid_pattern,
  circular_pattern,
  linear_pattern,
};

// "extrude", "select_plane", ...; empty for none and for a tool without a name.
std::string_view tool_name(Tool tool);
QString tool_id(Tool tool);
// The tool of a name; none for an empty name or one no tool carries.
std::optional<Tool> tool_of(std::string_view name);
std::optional<Tool> tool_of(const QString& name);
// The same, with a name no tool carries logged as a warning.
std::optional<Tool> known_tool(std::string_view name);

// The pattern form's tool of a pattern kind, and the kind of a pattern tool (none for any other tool).
Tool pattern_form_tool(PatternKind kind);
std::optional<PatternKind> pattern_kind_of(Tool tool);

}  // namespace corvalen::ui
