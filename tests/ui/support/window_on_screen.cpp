/*
 * Shows the main window where the program's placement rule puts it and returns whether it was
 * exposed in time.
 */
#include "support/window_on_screen.h"

#include <QTest>

#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"

namespace corvalen::test {

bool show_on_screen(ui::MainWindow& window, QSize size) {
  // Polishing applies the style first, so the minimum size hint read next already reflects it.
  window.ensurePolished();
  window.setGeometry(ui::window_rect_in(QRect(QPoint(0, 0), size), QSize(1300, 840), window.minimumSizeHint()));
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace corvalen::test
