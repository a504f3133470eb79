/*
 * Tells menu tips from ordinary messages on the status bar. eventFilter notes each tip before it
 * shows it, and the messageChanged handler uses that note to decide whether the new text is a
 * message to remember.
 */
#include "ui/shell/status_tip_keeper.h"

#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWidget>

namespace corvalen::ui {

StatusTipKeeper::StatusTipKeeper(QWidget* window, QStatusBar* status_bar)
    : QObject(window), status_bar_(status_bar), message_(status_bar->currentMessage()) {
  connect(status_bar_, &QStatusBar::messageChanged, this, [this](const QString& text) {
    if (!tip_.isEmpty() && text == tip_) return;
    message_ = text;
    tip_.clear();
  });
  window->installEventFilter(this);
}

bool StatusTipKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::StatusTip) return QObject::eventFilter(watched, event);
  const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
  // Must be set before showMessage, which emits messageChanged at once.
  tip_ = tip;
  status_bar_->showMessage(tip.isEmpty() ? message_ : tip);
  // The event stops here; the window's own handling would write to the bar again.
  return true;
}

void show_cut_messages_in_tool_tip(QStatusBar& status_bar) {
  QObject::connect(&status_bar, &QStatusBar::messageChanged, &status_bar, [&status_bar](const QString& message) {
    // The bar draws its message with a few pixels of margin on each side.
    const bool cut = status_bar.fontMetrics().horizontalAdvance(message) > status_bar.contentsRect().width() - 12;
    status_bar.setToolTip(cut ? message : QString());
  });
}

QString menu_text(const QString& title) { return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace corvalen::ui
