#pragma once
// Keeping a screen box inside an area, for the overlay's badges and the dimension labels.
#include <algorithm>

#include <QRectF>

namespace corvalen::ui {

// The box moved (not resized) so that it lies inside `area`; a box larger than the area keeps to its
// top-left corner.
inline QRectF kept_inside(const QRectF& box, const QRectF& area) {
  const qreal x = std::max(area.left(), std::min(box.left(), area.right() - box.width()));
  const qreal y = std::max(area.top(), std::min(box.top(), area.bottom() - box.height()));
  return {x, y, box.width(), box.height()};
}

}  // namespace corvalen::ui
