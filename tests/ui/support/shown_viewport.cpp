/*
 * Puts a viewport over a document on screen and grabs its frame; a window not exposed in time
 * records a test failure but is still returned.
 */
#include "support/shown_viewport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace corvalen::test {

std::unique_ptr<ui::Viewport3D> show_viewport(Document& document, QSize size) {
  auto viewport = std::make_unique<ui::Viewport3D>(&document);
  viewport->resize(size);
  viewport->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
  return viewport;
}

QImage draw_frame(ui::Viewport3D& viewport) { return viewport.grabFramebuffer(); }

}  // namespace corvalen::test
