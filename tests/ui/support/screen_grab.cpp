#include "support/screen_grab.h"

#include <QOpenGLWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace corvalen::test {

QImage grab_from_screen(QWidget& window, QOpenGLWidget& viewport) {
  window.raise();  // tests running side by side share the screen
  QSignalSpy swapped(&viewport, &QOpenGLWidget::frameSwapped);
  viewport.update();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !swapped.isEmpty(); }, 5000));
  return window.screen()->grabWindow(window.winId()).toImage();
}

}  // namespace corvalen::test
