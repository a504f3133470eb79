#include "ui/viewport/view_cube_labels.h"

#include <QFontMetricsF>
#include <QPainter>

#include <map>
#include <utility>

#include "ui/look/ui_fonts.h"

namespace corvalen::ui {
namespace {

constexpr double kTextMargin = 1.5;  // between the text's ink and the face's sides

QFont label_font() { return ui_font(kViewCubeLabelPoints, QFont::Bold); }

// The name's ink box relative to its baseline origin, measured once per name and UI font (the cube
// repaints at every step of an orbit).
const QRectF& ink_of(const QString& name) {
  static std::map<std::pair<QString, QString>, QRectF> cache;
  const QFont font = label_font();
  const std::pair<QString, QString> key{name, font.key()};
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, QFontMetricsF(font).tightBoundingRect(name)).first;
  return it->second;
}

}  // namespace

std::vector<CubeLabel> view_cube_labels(const std::vector<CubeFace>& faces) {
  std::vector<CubeLabel> out;
  for (const CubeFace& face : faces) {
    if (face.polygon.size() != 4) continue;
    QPointF centre;
    for (const QPointF& p : face.polygon) centre += p / face.polygon.size();
    const QRectF& ink = ink_of(face.name);
    const QRectF box(centre.x() - ink.width() / 2, centre.y() - ink.height() / 2, ink.width(), ink.height());
    const QRectF room = box.adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
    bool fits = true;
    for (const QPointF& corner : {room.topLeft(), room.topRight(), room.bottomLeft(), room.bottomRight()})
      fits = fits && face.polygon.containsPoint(corner, Qt::OddEvenFill);
    if (!fits) continue;
    out.push_back({face.name, label_font(), box, box.topLeft() - ink.topLeft()});
  }
  return out;
}

void paint_view_cube_label(QPainter& painter, const CubeLabel& label) {
  painter.setFont(label.font);
  painter.setPen(QColor(240, 240, 240));
  painter.drawText(label.baseline, label.name);
}

}  // namespace corvalen::ui
