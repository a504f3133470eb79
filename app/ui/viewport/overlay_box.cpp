#include "ui/viewport/overlay_box.h"

#include <cmath>
#include <optional>

namespace corvalen::ui {
namespace {

// Overlaps by less than this count as touching, so boxes placed edge to edge are clear of each other.
constexpr qreal kTouch = 0.01;

double moved_by(const QRectF& from, const QRectF& to) {
  return std::hypot(to.left() - from.left(), to.top() - from.top());
}

}  // namespace

bool overlaps_any(const QRectF& box, const std::vector<QRectF>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) {
    const QRectF common = box.intersected(t);
    return common.width() > kTouch && common.height() > kTouch;
  });
}

QRectF kept_clear(const QRectF& box, const std::vector<QRectF>& taken, const QRectF& area, qreal gap) {
  const QRectF start = kept_inside(box, area);
  if (!overlaps_any(start, taken)) return start;
  // Places beside each box in the way, then beside the boxes in the way of those: two steps reach a
  // corner between two boxes.
  std::vector<QRectF> frontier{start};
  std::optional<QRectF> best;
  for (int step = 0; step < 2 && !frontier.empty(); ++step) {
    std::vector<QRectF> next;
    for (const QRectF& at : frontier)
      for (const QRectF& t : taken) {
        if (!overlaps_any(at, {t})) continue;
        for (const QPointF& top_left : {QPointF(t.left() - gap - at.width(), at.top()), QPointF(t.right() + gap, at.top()),
                                        QPointF(at.left(), t.top() - gap - at.height()), QPointF(at.left(), t.bottom() + gap)}) {
          const QRectF moved = kept_inside(QRectF(top_left, at.size()), area);
          if (!overlaps_any(moved, taken)) {
            if (!best || moved_by(box, moved) < moved_by(box, *best)) best = moved;
          } else {
            next.push_back(moved);
          }
        }
      }
    frontier = std::move(next);
  }
  return best.value_or(start);
}

}  // namespace corvalen::ui
