/*
 * Paints the emblem anew at seven pixel sizes and collects the pixmaps in one icon.
 */
#include <QPainter>
#include <QPixmap>

#include "ui/look/emblem.h"

namespace corvalen::ui {

QIcon create_corvalen_icon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw_veltraven_emblem(painter, QRectF(0, 0, size, size), true, size >= 32);
    // Ends painting before the pixmap is copied.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace corvalen::ui
