#pragma once
// The dark style sheet the main window sets on itself; panels lay their own sheets over it.

namespace corvalen::ui {

extern const char* const DARK_THEME_QSS;
// Every descendant's ground transparent, tool tips excepted: a widget's own sheet outranks the window's, so
// the tool tips of its descendants keep the theme's colours only when its sheet names them again.
extern const char* const TRANSPARENT_PANEL_QSS;

}  // namespace corvalen::ui
