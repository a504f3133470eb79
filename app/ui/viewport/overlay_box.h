#pragma once
// Keeping a screen box inside an area and clear of others, for the overlay's boxes and the dimension
// labels.
#include <algorithm>
#include <vector>

#include <QRectF>

namespace corvalen::ui {

// The box moved (not resized) so that it lies inside `area`; a box larger than the area keeps to its
// top-left corner.
inline QRectF kept_inside(const QRectF& box, const QRectF& area) {
  const qreal x = std::max(area.left(), std::min(box.left(), area.right() - box.width()));
  const qreal y = std::max(area.top(), std::min(box.top(), area.bottom() - box.height()));
  return {x, y, box.width(), box.height()};
}

// The box kept inside `area` and moved the shortest way to where it overlaps none of `taken`, standing
// `gap` off the boxes it moved beside; kept inside only when no such place is found.
QRectF kept_clear(const QRectF& box, const std::vector<QRectF>& taken, const QRectF& area, qreal gap);

// Whether the box overlaps any of `taken` (touching is no overlap).
bool overlaps_any(const QRectF& box, const std::vector<QRectF>& taken);

}  // namespace corvalen::ui
