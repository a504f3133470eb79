/*
 * Runs route_key over a table of key presses and window states and compares the action and tool
 * name it returns. No window is built: the flags of a KeyContext stand for its state, and small
 * builder functions derive one context from another. Some contexts set several flags at once,
 * which fixes the handler that wins when more than one could take the key.
 */
#include <gtest/gtest.h>

#include "ui/shell/key_routing.h"

namespace corvalen::ui {
namespace {

struct KeyCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  KeyContext context;
  KeyAction action;
  // Stays empty for rows whose action picks no tool, so the test also proves that such routes name
  // none.
  const char* tool = "";
};

KeyContext sketch() {
  KeyContext c;
  c.sketch_mode = true;
  return c;
}
// Leaving the select tool is what gives Escape something to do here; in the plain sketch() context
// the same key passes on.
KeyContext sketch_with_tool() {
  KeyContext c = sketch();
  c.select_tool_active = false;
  return c;
}
// Keeps the drawing tool active as well, so that Escape has two candidates. The entry has to be
// hidden first, and the tool is left for another press.
KeyContext sketch_entry_open() {
  KeyContext c = sketch_with_tool();
  c.dimension_entry_visible = true;
  return c;
}
// The select tool stays active, so the pending pick alone decides what Escape does.
KeyContext sketch_dimension_pending() {
  KeyContext c = sketch();
  c.dimension_pick_pending = true;
  return c;
}
KeyContext sketch_dimension_hovered() {
  KeyContext c = sketch();
  c.dimension_hovered = true;
  return c;
}
// The arrow is visible too, which shows that Escape and Return go to the inspector before the
// arrow. With in_sketch set, Return must confirm the form rather than finish the sketch
// underneath.
KeyContext inspector(bool in_sketch = false) {
  KeyContext c;
  c.sketch_mode = in_sketch;
  c.inspector_visible = true;
  c.extrude_arrow_visible = true;
  return c;
}
// The same arrow without the inspector, where Escape and Return do reach it.
KeyContext arrow() {
  KeyContext c;
  c.extrude_arrow_visible = true;
  return c;
}
// A sketch is open as well, so S would open the palette if the field didn't have the focus.
KeyContext typing() {
  KeyContext c = sketch();
  c.typing_in_field = true;
  return c;
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;

// Rows are independent, so their order has no effect. Some come in pairs that differ in one point:
// Return finishes a sketch while keypad Enter passes on, and both confirm the inspector. Z needs
// Ctrl to undo, whereas P picks its tool even with Ctrl held. An empty context means outside a
// sketch with nothing open.
const KeyCase KEY_CASES[] = {
    {"S opens the palette", Qt::Key_S, none, {}, KeyAction::show_palette},
    {"S in a sketch opens the palette", Qt::Key_S, none, sketch(), KeyAction::show_palette},
    {"S typed into a field stays there", Qt::Key_S, none, typing(), KeyAction::pass_on},
    {"F fits the view", Qt::Key_F, none, inspector(), KeyAction::zoom_to_fit},
    {"F typed into a field stays there", Qt::Key_F, none, typing(), KeyAction::pass_on},
    {"Escape closes the entry frame first", Qt::Key_Escape, none, sketch_entry_open(), KeyAction::hide_dimension_entry},
    {"Escape returns to the select tool", Qt::Key_Escape, none, sketch_with_tool(), KeyAction::select_tool, "select"},
    {"Escape drops a pending dimension", Qt::Key_Escape, none, sketch_dimension_pending(),
     KeyAction::clear_dimension_pick},
    {"Escape in an idle sketch passes on", Qt::Key_Escape, none, sketch(), KeyAction::pass_on},
    {"Escape cancels the inspector", Qt::Key_Escape, none, inspector(), KeyAction::cancel_inspector},
    {"Escape hides the arrow", Qt::Key_Escape, none, arrow(), KeyAction::hide_extrude_arrow},
    {"Escape with nothing open passes on", Qt::Key_Escape, none, {}, KeyAction::pass_on},
    {"Return confirms the inspector", Qt::Key_Return, none, inspector(), KeyAction::confirm_inspector},
    {"Return confirms a form in a sketch", Qt::Key_Return, none, inspector(true), KeyAction::confirm_inspector},
    {"Enter confirms the inspector", Qt::Key_Enter, none, inspector(), KeyAction::confirm_inspector},
    {"Return commits the arrow", Qt::Key_Return, none, arrow(), KeyAction::commit_extrude_arrow},
    {"Return finishes the sketch", Qt::Key_Return, none, sketch(), KeyAction::finish_sketch},
    {"keypad Enter in a sketch does nothing", Qt::Key_Enter, none, sketch(), KeyAction::pass_on},
    {"Return outside a sketch passes on", Qt::Key_Return, none, {}, KeyAction::pass_on},
    {"Delete removes the hovered dimension", Qt::Key_Delete, none, sketch_dimension_hovered(),
     KeyAction::remove_hovered_dimension},
    {"Backspace removes the hovered dimension", Qt::Key_Backspace, none, sketch_dimension_hovered(),
     KeyAction::remove_hovered_dimension},
    {"Delete with nothing hovered passes on", Qt::Key_Delete, none, sketch(), KeyAction::pass_on},
    {"Delete outside a sketch passes on", Qt::Key_Delete, none, {}, KeyAction::pass_on},
    {"Ctrl+Z undoes", Qt::Key_Z, ctrl, {}, KeyAction::undo},
    {"Ctrl+Shift+Z redoes", Qt::Key_Z, ctrl_shift, sketch(), KeyAction::redo},
    {"Ctrl+Y redoes", Qt::Key_Y, ctrl, {}, KeyAction::redo},
    {"Z alone passes on", Qt::Key_Z, none, {}, KeyAction::pass_on},
    {"L picks the line tool", Qt::Key_L, none, sketch(), KeyAction::select_tool, "line"},
    {"R picks the rectangle tool", Qt::Key_R, none, sketch(), KeyAction::select_tool, "rect"},
    {"C picks the circle tool", Qt::Key_C, none, sketch(), KeyAction::select_tool, "circle"},
    {"D picks the dimension tool", Qt::Key_D, none, sketch(), KeyAction::select_tool, "dimension"},
    {"Ctrl+P still picks the project tool", Qt::Key_P, ctrl, sketch(), KeyAction::select_tool, "project"},
    {"L outside a sketch passes on", Qt::Key_L, none, {}, KeyAction::pass_on},
};

TEST(KeyRouting, EachKeyReachesTheHandlerOfTheWindowsMode) {
  for (const KeyCase& c : KEY_CASES) {
    SCOPED_TRACE(c.what);
    // The third value marks an auto-repeated press; false makes each row a first press.
    const KeyRoute route = route_key({c.key, c.modifiers, false}, c.context);
    EXPECT_EQ(route.action, c.action);
    // A route without a tool may hold a null string, which QString treats as equal to the empty
    // one from the table.
    EXPECT_EQ(route.tool, QString::fromUtf8(c.tool));
  }
}

// Holding S down sends repeated presses. The first table row has the same key and context without
// the repeat and opens the palette, so the repeat flag alone makes the difference.
TEST(KeyRouting, AnAutoRepeatedSDoesNotReopenThePalette) {
  EXPECT_EQ(route_key({Qt::Key_S, Qt::NoModifier, true}, {}).action, KeyAction::pass_on);
}

}  // namespace
}  // namespace corvalen::ui
