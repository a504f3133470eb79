/*
 * Cuts a label's text to a width, polishing the label first because a style sheet may still change
 * its font.
 */
#include "ui/look/text_fit.h"

#include <QFontMetrics>
#include <QLabel>

namespace corvalen::ui {

void set_elided_text(QLabel& label, const QString& text, int width, Qt::TextElideMode mode) {
  label.ensurePolished();
  const QString shown = QFontMetrics(label.font()).elidedText(text, mode, width);
  label.setText(shown);
  label.setToolTip(shown == text ? QString() : text);
}

}  // namespace corvalen::ui
