/*
 * Polls for a visible progress dialog under the window, runs the check on it, then starts the
 * clock just before clicking its button.
 */
#include "support/cancel_when_shown.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace corvalen::test {

CancelWhenShown::CancelWhenShown(QWidget& window, std::function<void(QProgressDialog&)> check)
    : window_(window), check_(std::move(check)) {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, &window_, [this] {
    auto* dialog = window_.findChild<QProgressDialog*>();
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before anything else, so that one start() leads to at most one check and one click.
    timer_.stop();
    QCoreApplication::processEvents();
    check_(*dialog);
    since_click.start();
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
  });
}

}  // namespace corvalen::test
