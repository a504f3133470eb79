#pragma once
// The viewport's selection modes, and the names the design gives them.
#include <optional>
#include <string_view>

namespace corvalen::ui {

enum class SelectionMode { automatic, plane_picker, edge_picker, sketch };

// "auto", "plane_picker", "edge_picker", "sketch".
constexpr std::string_view selection_mode_name(SelectionMode mode) {
  switch (mode) {
    case SelectionMode::automatic: return "auto";
    case SelectionMode::plane_picker: return "plane_picker";
    case SelectionMode::edge_picker: return "edge_picker";
    case SelectionMode::sketch: return "sketch";
  }
  return "auto";
}

// The mode of that name; empty for a name the design does not give.
constexpr std::optional<SelectionMode> selection_mode_named(std::string_view name) {
  for (SelectionMode mode : {SelectionMode::automatic, SelectionMode::plane_picker, SelectionMode::edge_picker,
                             SelectionMode::sketch})
    if (selection_mode_name(mode) == name) return mode;
  return std::nullopt;
}

}  // namespace corvalen::ui
