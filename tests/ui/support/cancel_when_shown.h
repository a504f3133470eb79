#pragma once
// Clicks Cancel of the window's progress dialog once it shows, after a check of the dialog; keeps the
// time since the click, so that a test sees how soon the window is given back.
#include <functional>

#include <QElapsedTimer>
#include <QTimer>

class QProgressDialog;
class QWidget;

namespace corvalen::test {

class CancelWhenShown {
 public:
  CancelWhenShown(QWidget& window, std::function<void(QProgressDialog&)> check);
  void start() { timer_.start(); }
  QElapsedTimer since_click;

 private:
  QWidget& window_;
  std::function<void(QProgressDialog&)> check_;
  QTimer timer_;
};

}  // namespace corvalen::test
