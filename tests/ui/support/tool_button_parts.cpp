/*
 * Finds where to click a tool button by asking its own style where the arrow lies. Both click
 * points start from that rectangle, and an empty one makes the whole button count as the main
 * part.
 */
#include "support/tool_button_parts.h"

#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace corvalen::test {
namespace {

// What the button's style draws as its arrow; empty for a button without a separate one.
QRect arrow_rect(const QToolButton& button) {
  if (button.popupMode() != QToolButton::MenuButtonPopup) return {};
  QStyleOptionToolButton option;
  option.initFrom(&button);
  option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
  option.features = QStyleOptionToolButton::MenuButtonPopup;
  return button.style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, &button);
}

}  // namespace

QPoint menu_opening_point(const QToolButton& button) {
  const QRect arrow = arrow_rect(button);
  return arrow.isEmpty() ? button.rect().center() : arrow.center();
}

QPoint main_part_point(const QToolButton& button) {
  const QRect arrow = arrow_rect(button);
  // A button 80 wide whose arrow starts at x 60 gives x 30; without an arrow it gives 40.
  const int right = arrow.isEmpty() ? button.width() : arrow.left();
  return {right / 2, button.height() / 2};
}

}  // namespace corvalen::test
