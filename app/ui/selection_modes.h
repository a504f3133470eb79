#pragma once
// The viewport's selection modes, and the names the design gives them.
#include <optional>
#include <string_view>

#include "core/name_table.h"

namespace corvalen::ui {

enum class SelectionMode { automatic, plane_picker, edge_picker, sketch };

inline constexpr NameTable<SelectionMode, 4> SELECTION_MODE_NAMES{{{
    {SelectionMode::automatic, "auto"},
    {SelectionMode::plane_picker, "plane_picker"},
    {SelectionMode::edge_picker, "edge_picker"},
    {SelectionMode::sketch, "sketch"},
}}};

// "auto", "plane_picker", "edge_picker", "sketch".
constexpr std::string_view selection_mode_name(SelectionMode mode) { return SELECTION_MODE_NAMES.name(mode, "auto"); }

// The mode of that name; empty for a name the design does not give.
constexpr std::optional<SelectionMode> selection_mode_named(std::string_view name) {
  return SELECTION_MODE_NAMES.value(name);
}

}  // namespace corvalen::ui
