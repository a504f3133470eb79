/*
 * Settles a window's size first, then centres that final size in the screen area.
 */
#include "ui/shell/screen_placement.h"

#include "core/number_format.h"

namespace corvalen::ui {

QPoint centred_top_left(const QRect& area, const QSize& size) {
  // An 800 wide window in a 701 wide area starts at -50 from its left; plain integer division
  // would give -49.
  const auto x = area.x() + floor_div(area.width() - size.width(), 2);
  const auto y = area.y() + floor_div(area.height() - size.height(), 2);
  return {static_cast<int>(x), static_cast<int>(y)};
}

QRect window_rect_in(const QRect& area, const QSize& preferred, const QSize& minimum) {
  const QSize size = preferred.boundedTo(area.size()).expandedTo(minimum);
  return {centred_top_left(area, size), size};
}

}  // namespace corvalen::ui
