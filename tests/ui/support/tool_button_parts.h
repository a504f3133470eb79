#pragma once
// Where a user clicks a tool button: its main part, or the part that opens its menu.
#include <QPoint>

class QToolButton;

namespace corvalen::test {

// The centre of the arrow of a split button; the button's centre for any other.
QPoint menu_opening_point(const QToolButton& button);
// The centre of a split button's main part, left of its arrow.
QPoint main_part_point(const QToolButton& button);

}  // namespace corvalen::test
