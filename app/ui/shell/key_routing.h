#pragma once
// Which handler a key pressed in the main window reaches, decided from the window's modes alone.
#include <QString>
#include <Qt>

namespace corvalen::ui {

enum class KeyAction {
  pass_on,                  // QMainWindow's own key handling
  show_palette,
  zoom_to_fit,
  hide_dimension_entry,
  select_tool,              // KeyRoute::tool names the sketch tool
  clear_dimension_pick,
  cancel_inspector,
  hide_extrude_arrow,
  confirm_inspector,
  commit_extrude_arrow,
  finish_sketch,
  remove_hovered_dimension,
  undo,
  redo,
};

struct KeyPress {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  bool auto_repeat = false;
};

struct KeyContext {
  bool sketch_mode = false;
  bool typing_in_field = false;        // the focus is in an editable text field
  bool inspector_visible = false;
  bool extrude_arrow_visible = false;
  bool dimension_entry_visible = false;
  bool select_tool_active = true;      // the active sketch tool is "select"
  bool dimension_pick_pending = false; // a first dimension entity is picked or placement is under way
  bool dimension_hovered = false;
};

struct KeyRoute {
  KeyAction action = KeyAction::pass_on;
  QString tool;  // for KeyAction::select_tool
};

KeyRoute route_key(const KeyPress& press, const KeyContext& context);

}  // namespace corvalen::ui
