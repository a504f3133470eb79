/*
 * Paints the emblem inside a margin of two pixels on each side, so a widget of size 64 gives it a
 * square of 60.
 */
#include "ui/shell/emblem_badge.h"

#include <QPainter>

#include "ui/look/emblem.h"

namespace corvalen::ui {

EmblemBadgeWidget::EmblemBadgeWidget(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

void EmblemBadgeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  draw_veltraven_emblem(painter, QRectF(2, 2, width() - 4, height() - 4), true, true);
}

}  // namespace corvalen::ui
