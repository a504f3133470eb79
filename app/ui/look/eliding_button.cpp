/*
 * Cuts a button's label to the width the style leaves for it, each time it is painted, while
 * text() keeps the full string.
 */
#include "ui/look/eliding_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvalen::ui {

ElidingButton::ElidingButton(const QString& text, QWidget* parent, Qt::TextElideMode mode)
    : QPushButton(text, parent), mode_(mode) {
  // Ignored makes layouts disregard the hint's width, which would otherwise follow the text.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString ElidingButton::shown_text() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
  // The icon and a gap of 4 share the contents area: 100 wide with a 16 icon leaves 80.
  if (!icon().isNull()) room -= iconSize().width() + 4;
  return fontMetrics().elidedText(text(), mode_, room);
}

QSize ElidingButton::minimumSizeHint() const { return {sizeHint().height(), sizeHint().height()}; }

void ElidingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = shown_text();
  painter.drawControl(QStyle::CE_PushButton, option);
}

void ElidingButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  // The tip is set only while something is cut; an empty string removes it.
  setToolTip(shown_text() == text() ? QString() : text());
}

}  // namespace corvalen::ui
