/*
 * Turns one key press and a snapshot of the window's state into an action for the caller to
 * perform; nothing is changed here. The tests run from top to bottom and the first match wins, so
 * their order is the priority between modes. A key that no test claims ends as pass_on, and
 * select_tool alone carries a tool id beside its action.
 */
#include "ui/shell/key_routing.h"

#include "ui/sketch_tools.h"

namespace corvalen::ui {
namespace {

KeyRoute act(KeyAction action) { return {action, {}}; }

// An empty result means that the letter has no tool; route_key tests for that and passes the key
// on.
QString sketch_tool_for_letter(int key) {
  switch (key) {
    case Qt::Key_L: return sketch_tool_id(SketchTool::line);
    case Qt::Key_R: return sketch_tool_id(SketchTool::rect);
    case Qt::Key_C: return sketch_tool_id(SketchTool::circle);
    case Qt::Key_D: return sketch_tool_id(SketchTool::dimension);
    case Qt::Key_P: return sketch_tool_id(SketchTool::project);
    default: return {};
  }
}

}  // namespace

KeyRoute route_key(const KeyPress& press, const KeyContext& context) {
  const int key = press.key;
  if (key == Qt::Key_S && !press.auto_repeat && !context.typing_in_field) return act(KeyAction::show_palette);
  if (key == Qt::Key_F && !context.typing_in_field) return act(KeyAction::zoom_to_fit);

  // Each Escape undoes one layer. With the dimension tool and its entry open, the first press
  // hides the entry, the second returns to the select tool, and a third clears a pick still
  // pending.
  if (key == Qt::Key_Escape) {
    if (context.sketch_mode) {
      if (context.dimension_entry_visible) return act(KeyAction::hide_dimension_entry);
      if (!context.select_tool_active) return {KeyAction::select_tool, sketch_tool_id(SketchTool::select)};
      if (context.dimension_pick_pending) return act(KeyAction::clear_dimension_pick);
    } else {
      if (context.inspector_visible) return act(KeyAction::cancel_inspector);
      if (context.extrude_arrow_visible) return act(KeyAction::hide_extrude_arrow);
    }
  }

  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (context.inspector_visible) return act(KeyAction::confirm_inspector);
    if (context.extrude_arrow_visible) return act(KeyAction::commit_extrude_arrow);
    // Keypad Enter confirms a form or the arrow but does not finish a sketch.
    if (key == Qt::Key_Return && context.sketch_mode) return act(KeyAction::finish_sketch);
  }

  if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && context.sketch_mode && context.dimension_hovered)
    return act(KeyAction::remove_hovered_dimension);

  const bool control = press.modifiers.testFlag(Qt::ControlModifier);
  if (key == Qt::Key_Z && control)
    return act(press.modifiers.testFlag(Qt::ShiftModifier) ? KeyAction::redo : KeyAction::undo);
  if (key == Qt::Key_Y && control) return act(KeyAction::redo);
  if (context.sketch_mode) {
    const QString tool = sketch_tool_for_letter(key);
    if (!tool.isEmpty()) return {KeyAction::select_tool, tool};
  }
  return act(KeyAction::pass_on);
}

}  // namespace corvalen::ui
