#pragma once
// The dark style sheet the main window sets on itself; panels lay their own sheets over it.

namespace corvalen::ui {

extern const char* const DARK_THEME_QSS;

}  // namespace corvalen::ui
