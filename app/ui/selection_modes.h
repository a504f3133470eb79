#pragma once
// The viewport's selection modes by the names the rest of the program reads and writes.
#include <string_view>

namespace corvalen::ui::selection_modes {

inline constexpr const char* AUTO = "auto";
inline constexpr const char* PLANE_PICKER = "plane_picker";
inline constexpr const char* EDGE_PICKER = "edge_picker";
inline constexpr const char* SKETCH = "sketch";

inline bool is_known(std::string_view mode) {
  return mode == AUTO || mode == PLANE_PICKER || mode == EDGE_PICKER || mode == SKETCH;
}

}  // namespace corvalen::ui::selection_modes
