#include "ui/look/dark_theme.h"

namespace corvalen::ui {

const char* const DARK_THEME_QSS = R"QSS(
QMainWindow {
    background-color: #1e1e1e;
    color: #cccccc;
}
QWidget {
    background-color: #1e1e1e;
    color: #e0e0e0;
    font-family: "Ubuntu", "Segoe UI", "Cantarell", sans-serif;
    font-size: 11pt;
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

}  // namespace corvalen::ui
