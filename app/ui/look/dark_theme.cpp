/*
 * Builds two Qt style sheets at compile time and exposes each as a plain C string. The main sheet
 * is cut in two around the font family, which comes from the fonts header, and the tool tip rules
 * are a separate piece because both sheets end with them. The pieces are joined into constant
 * arrays, and the exported pointers refer to those arrays, so nothing is allocated or assembled at
 * run time. The order of the pieces matters, since the first ends in the middle of a declaration.
 */
#include "ui/look/dark_theme.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/look/ui_fonts.h"

namespace corvalen::ui {
namespace {

// The literals joined into one at compile time.
template <std::size_t... N>
constexpr auto join_literals(const char (&... parts)[N]) {
  // Each N counts its literal's terminating zero. Those are taken off and one is added back for
  // the whole: "ab" and "c" give 3 + 2 - 2 + 1 = 4, three letters and a zero. The braces zero the
  // array, and the loop leaves the last element untouched, so the result is always terminated.
  std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
  std::size_t at = 0;
  // N - 1 drops each literal's own zero. If one were copied, the C string would end there and the
  // rules after it would be lost.
  for (const std::string_view part : {std::string_view(parts, N - 1)...})
    for (const char c : part) joined[at++] = c;
  return joined;
}

// Stops after "font-family: " inside the QWidget rule, so a font family value must follow
// directly.
constexpr char SHEET_HEAD[] = R"QSS(
QMainWindow {
    background-color: #1e1e1e;
    color: #cccccc;
}
QWidget {
    background-color: #1e1e1e;
    color: #e0e0e0;
    font-size: 11pt;
    font-family: )QSS";

// Opens with the semicolon and brace that finish the QWidget rule left open by the head. Further
// down, rules of equal weight are settled by order, the later one winning: a selected tree row
// keeps its selected colours under the pointer, while a hovered tab takes the hover colours even
// when selected. Moving such rules changes the look. The arrow and check mark images are read from
// Qt resources, so the paths must match the names registered there.
constexpr char SHEET_BODY[] = R"QSS(;
}
QMenuBar {
    background-color: #252526;
    color: #cccccc;
    border-bottom: 1px solid #333333;
    padding: 2px 6px;
}
QMenuBar::item {
    background: transparent;
    padding: 4px 10px;
    border-radius: 2px;
}
QMenuBar::item:selected {
    background-color: #3e3e42;
    color: #ffffff;
}
QMenu {
    background-color: #252526;
    color: #cccccc;
    border: 1px solid #3f3f46;
    padding: 4px;
}
QMenu::item {
    padding: 6px 24px;
    border-radius: 2px;
}
QMenu::item:selected {
    background-color: #007acc;
    color: #ffffff;
}
QMenu::separator {
    height: 1px;
    background-color: #3f3f46;
    margin: 4px 8px;
}
QToolBar {
    background-color: #252526;
    border-bottom: 1px solid #333333;
    spacing: 4px;
    padding: 4px 6px;
}
QToolButton {
    background: transparent;
    color: #dddddd;
    border: 1px solid transparent;
    border-radius: 4px;
    padding: 5px 10px;
    font-size: 10pt;
    font-weight: 500;
}
QToolButton:hover {
    background-color: #37373d;
    border: 1px solid #4a4a50;
    color: #ffffff;
}
QToolButton:pressed {
    background-color: #094771;
    border: 1px solid #007acc;
}
QFileDialog QToolButton {
    padding: 2px;
    min-width: 24px;
    min-height: 24px;
}
QTreeView, QTreeWidget {
    background-color: #1b1b1c;
    border: 1px solid #2d2d30;
    color: #d4d4d4;
    padding: 2px;
}
QTreeView::item {
    padding: 4px 6px;
    border-radius: 2px;
}
QTreeView::item:hover {
    background-color: #2a2d2e;
}
QTreeView::item:selected {
    background-color: #094771;
    color: #ffffff;
}
QScrollArea#TimelineArea {
    background-color: #181819;
    border-top: 1px solid #2d2d30;
    border-bottom: none;
    border-left: none;
    border-right: none;
}
QPushButton {
    background-color: #2d2d30;
    color: #e0e0e0;
    border: 1px solid #3e3e42;
    border-radius: 4px;
    padding: 6px 14px;
    font-weight: 500;
}
QPushButton:hover {
    background-color: #3e3e42;
    color: #ffffff;
    border: 1px solid #007acc;
}
QPushButton:pressed {
    background-color: #007acc;
    color: #ffffff;
}
QPushButton:disabled {
    background-color: #252526;
    color: #666666;
    border: 1px solid #2d2d30;
}
QLineEdit, QDoubleSpinBox, QSpinBox, QComboBox {
    background-color: #2b2b2c;
    color: #f0f0f0;
    border: 1px solid #3e3e42;
    border-radius: 3px;
    padding: 4px 8px;
}
QLineEdit:focus, QDoubleSpinBox:focus, QSpinBox:focus, QComboBox:focus {
    border: 1px solid #007acc;
    background-color: #333335;
}
QComboBox::drop-down {
    border: none;
    width: 20px;
}
QComboBox {
    combobox-popup: 0;
}
QComboBox::down-arrow {
    image: url(:/look/arrow_down.xpm);
}
QComboBox QAbstractItemView {
    background-color: #252526;
    color: #e0e0e0;
    border: 1px solid #3f3f46;
    outline: none;
    padding: 2px;
}
QComboBox QAbstractItemView::item {
    min-height: 24px;
    padding: 0px 8px;
    background-color: #252526;
}
QComboBox QAbstractItemView::item:selected {
    background-color: #007acc;
    color: #ffffff;
}
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    background-color: #333335;
    border: none;
    border-left: 1px solid #3e3e42;
    width: 16px;
}
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover {
    background-color: #3e3e42;
}
QAbstractSpinBox::up-arrow {
    image: url(:/look/arrow_up.xpm);
}
QAbstractSpinBox::down-arrow {
    image: url(:/look/arrow_down.xpm);
}
QCheckBox {
    background: transparent;
    spacing: 8px;
}
QCheckBox::indicator {
    width: 14px;
    height: 14px;
    border: 1px solid #8a8a92;
    border-radius: 3px;
    background-color: #2b2b2c;
}
QCheckBox::indicator:hover {
    border: 1px solid #007acc;
}
QCheckBox::indicator:checked {
    background-color: #007acc;
    border: 1px solid #0098ff;
    image: url(:/look/check_mark.xpm);
}
QCheckBox::indicator:disabled {
    border: 1px solid #4a4a50;
    background-color: #252526;
}
QScrollBar:horizontal {
    background-color: #1e1e1e;
    height: 10px;
    border: none;
    margin: 0px;
}
QScrollBar:vertical {
    background-color: #1e1e1e;
    width: 10px;
    border: none;
    margin: 0px;
}
QScrollBar::handle {
    background-color: #4a4a50;
    border-radius: 3px;
    margin: 2px;
    min-width: 24px;
    min-height: 24px;
}
QScrollBar::handle:hover {
    background-color: #6a6a72;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
    border: none;
    background: none;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}
QStatusBar {
    background-color: #1e1e1e;
    color: #888888;
    border-top: 1px solid #2d2d30;
    font-size: 9.5pt;
}
QSplitter::handle {
    background-color: #252526;
}
QSplitter::handle:horizontal {
    width: 3px;
}
QSplitter::handle:vertical {
    height: 3px;
}
QTabWidget::pane {
    border: none;
    background-color: #252526;
}
QTabBar::tab {
    background-color: #1e1e1e;
    color: #999999;
    padding: 7px 20px;
    font-weight: bold;
    font-size: 9pt;
    border-top-left-radius: 4px;
    border-top-right-radius: 4px;
    margin-right: 3px;
    border: 1px solid #333333;
    border-bottom: none;
}
QTabBar::tab:selected {
    background-color: #252526;
    color: #0098ff;
    border-top: 2px solid #0098ff;
}
QTabBar::tab:hover {
    color: #ffffff;
    background-color: #2a2a2d;
}
)QSS";

// Kept apart so that a transparent panel's sheet can repeat the same tool tip colours as the
// theme.
constexpr char SHEET_TOOL_TIP[] = R"QSS(
QToolTip {
    background-color: #2b2d33;
    color: #f0f0f0;
    border: 1px solid #5a5e68;
    padding: 4px 6px;
}
)QSS";

// The font constant has to be a character array known at compile time, because join_literals takes
// the length from its type; a pointer would not match.
constexpr auto SHEET = join_literals(SHEET_HEAD, UI_FONT_FAMILY_CSS, SHEET_BODY, SHEET_TOOL_TIP);
// The star selector is less specific than QToolTip, so the tool tip's background holds against the
// transparent one.
constexpr auto TRANSPARENT_SHEET = join_literals("* { background: transparent; }", SHEET_TOOL_TIP);

}  // namespace

// The arrays have static storage, so these pointers stay valid for the whole run. They are also
// constant-initialised, which lets static objects in other source files use them during start-up.
const char* const DARK_THEME_QSS = SHEET.data();
const char* const TRANSPARENT_PANEL_QSS = TRANSPARENT_SHEET.data();

}  // namespace corvalen::ui
