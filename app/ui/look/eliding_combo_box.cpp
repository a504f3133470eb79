/*
 * Shortens the current text to the edit field when painting and widens the drop-down list just
 * before it opens. The tool tip is refreshed when the text or the size changes, as either can
 * decide whether the text fits.
 */
#include "ui/look/eliding_combo_box.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace corvalen::ui {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With the adjust policy above, the width hint follows these six characters instead of the
  // items.
  setMinimumContentsLength(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QComboBox::currentTextChanged, this, &ElidingComboBox::update_tool_tip);
}

QString ElidingComboBox::shown_text() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::showPopup() {
  QAbstractItemView* list = view();
  // Applies the style sheet to the list first, so the row hints below use its final font and
  // padding.
  list->ensurePolished();
  int widest = 0;
  for (int row = 0; row < count(); ++row)
    widest = std::max(widest, list->sizeHintForIndex(model()->index(row, 0)).width());
  // The rows' side padding of the style sheet and the list's frame, then the scroll bar a long list shows.
  int needed = widest + 2 * list->frameWidth() + 24;
  if (count() > maxVisibleItems()) needed += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  const QRect screen_area = screen()->availableGeometry();
  // Must precede the base call, which lays out the popup; the screen's width is the upper limit.
  list->setMinimumWidth(std::min(needed, screen_area.width()));
  QComboBox::showPopup();
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The frame is already drawn; only the label needs the shortened text.
  option.currentText = shown_text();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  update_tool_tip();
}

void ElidingComboBox::update_tool_tip() { setToolTip(shown_text() == currentText() ? QString() : currentText()); }

}  // namespace corvalen::ui
