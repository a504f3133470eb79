// The sketch tab's split buttons in the themed window: the main part picks the button's own tool at once and
// the canvas takes the very next click; the arrow opens the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/records.h"
#include "support/artifacts.h"
#include "support/tool_button_parts.h"
#include "support/window_on_screen.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Puts a window into an open sketch on the XY plane before each test. GoogleTest builds a new
// fixture per test, so tools and shapes picked in one do not reach the other.
class SplitButtons : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::show_on_screen(window, QSize(1366, 768)));
    // The order matters: the sketch command comes first, then the plane is chosen for it, and the
    // last assertion confirms that the viewport really entered the sketch.
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  }

  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }

  void click_canvas(QPoint at) { QTest::mouseClick(probe_of(window).viewport(), Qt::LeftButton, {}, at); }

  MainWindow window{nullptr, false};
};

TEST_F(SplitButtons, TheMainPartPicksItsToolAndTheNextCanvasClickDraws) {
  const struct {
    // A pointer to member, so the table can name a button before there is a ribbon to read it
    // from.
    RibbonMenuButton* RibbonBar::*button;
    const char* first_tool;  // a tool the button does not run, picked before
    const char* tool;
  } cases[] = {
      {&RibbonBar::btn_sk_circle_menu, "line", "circle"},
      {&RibbonBar::btn_sk_rect_menu, "circle", "rect"},
  };
  for (const auto& c : cases) {
    // Starting from another tool means the later check on the active tool can pass only if the
    // click on the button changed it.
    probe_of(window).ribbon()->select_sketch_tool(QString::fromLatin1(c.first_tool));
    // A null start point means no shape is begun; clearing it ties the check after the first
    // canvas click to that click.
    sketch().temp_start_point = nullptr;
    RibbonMenuButton* button = probe_of(window).ribbon()->*c.button;
    QTest::mouseClick(button, Qt::LeftButton, {}, test::main_part_point(*button));
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->menu->isVisible()) << c.tool;
    EXPECT_EQ(sketch_tool_name(sketch().active_tool), c.tool);

    const QPoint centre = probe_of(window).viewport()->rect().center();
    click_canvas(centre);
    // Fatal, since without a first point the second click would begin a shape instead of finishing
    // one.
    ASSERT_NE(sketch().temp_start_point, nullptr) << c.tool << ": the first canvas click was lost";
    // The second point lies 50 pixels away, which gives the shape a size; finishing it resets the
    // start point to null.
    click_canvas(centre + QPoint(40, 30));
    EXPECT_EQ(sketch().temp_start_point, nullptr) << c.tool;
  }
  EXPECT_EQ(sketch().circles.size(), 1u);
  EXPECT_EQ(sketch().rects.size(), 1u);
  test::save_artifact(window.grab().toImage(), QStringLiteral("split_buttons_1366x768_drawn"));
}

TEST_F(SplitButtons, TheArrowOpensTheMenu) {
  RibbonMenuButton* button = probe_of(window).ribbon()->btn_sk_circle_menu;
  QAction* ellipse = nullptr;
  for (QAction* action : button->menu->actions())
    if (action->text() == QStringLiteral("Parametric Ellipse")) ellipse = action;
  ASSERT_NE(ellipse, nullptr);
  bool shown = false;
  // Queued before the click because an opening menu can run its own event loop and hold the click
  // until it closes; the timer then fires inside that loop.
  QTimer::singleShot(0, button->menu, [&] {
    QMenu* menu = button->menu;
    shown = menu->isVisible();
    if (shown) test::save_artifact(window.grab().toImage(), QStringLiteral("split_buttons_1366x768_menu"));
    if (shown) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ellipse).center());
    // Closes a menu that the click on the entry left open, so that the outer mouse click can
    // return.
    if (menu->isVisible()) menu->close();
  });
  QTest::mouseClick(button, Qt::LeftButton, {}, test::menu_opening_point(*button));
  EXPECT_TRUE(shown);
  EXPECT_EQ(sketch_tool_name(sketch().active_tool), "ellipse");
}

}  // namespace
}  // namespace corvalen::ui
