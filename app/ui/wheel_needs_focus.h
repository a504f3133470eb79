#pragma once
// Form fields that take the mouse wheel only while they have keyboard focus (a click or Tab): over an
// unfocused field the wheel goes on to the field's parents, so the form scrolls instead of the value changing.
class QWidget;

namespace corvalen::ui {

void take_wheel_only_with_focus(QWidget* field);

}  // namespace corvalen::ui
