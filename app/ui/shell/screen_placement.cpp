#include "ui/shell/screen_placement.h"

#include "core/number_format.h"

namespace corvalen::ui {

QPoint centred_top_left(const QRect& area, const QSize& size) {
  const auto x = area.x() + floor_div(area.width() - size.width(), 2);
  const auto y = area.y() + floor_div(area.height() - size.height(), 2);
  return {static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace corvalen::ui
