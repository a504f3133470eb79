/*
 * Makes a check box report a height that depends on its width and paint its own wrapped text.
 * Measuring and painting both take the text's place from text_rect, so the lines counted for the
 * layout are the lines drawn.
 */
#include "ui/look/wrapping_check_box.h"

#include <algorithm>

#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvalen::ui {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QRect WrappingCheckBox::text_rect(int width, int height) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.rect = QRect(0, 0, width, height);
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

int WrappingCheckBox::heightForWidth(int width) const {
  const QRect room = text_rect(width, sizeHint().height());
  const QRect needed = fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width()), 100000),
                                                  Qt::TextWordWrap, text());
  // Keeps the style's space around one line: with a hint of 22 px, a 16 px font and 48 px of
  // wrapped text, the height is 48 + 22 - 16 = 54.
  return std::max(sizeHint().height(), needed.height() + sizeHint().height() - fontMetrics().height());
}

QSize WrappingCheckBox::minimumSizeHint() const {
  int longest_word = 0;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    longest_word = std::max(longest_word, fontMetrics().horizontalAdvance(word));
  const QSize hint = sizeHint();
  // Indicator and spacing, the part of the width that cannot wrap.
  const int chrome = hint.width() - text_rect(hint.width(), hint.height()).width();
  return {chrome + longest_word, hint.height()};
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString text = option.text;
  // With the text cleared the style draws just the indicator, and the wrapped text follows.
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  painter.drawItemText(text_rect(width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                       option.palette, isEnabled(), text, QPalette::WindowText);
}

}  // namespace corvalen::ui
