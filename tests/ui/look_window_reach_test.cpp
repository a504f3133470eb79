// The themed main window on small screens, at 100 % and 125 %: every ribbon command shown whole or one click
// away in its group's drop-down.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "core/features/primitive_features.h"
#include "core/records.h"
#include "support/artifacts.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/ribbon_bar_buttons.h"
#include "ui/panels/ribbon_fit.h"
#include "ui/panels/ribbon_group.h"
#include "ui/panels/ribbon_row.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_history_handle.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Entry n of a group's list is its width with n buttons shown. The first group needs 60 for the
// drop-down alone, 60 + 80 = 140 with one button, 220 with two, but 240 with all three, since
// nothing is left for a drop-down.
TEST(RibbonFit, FoldsTheGroupShowingMostButtonsFirst) {
  // Three groups: 3 buttons of 80 (a drop-down costs 60), 1 button of 100, 2 buttons of 80.
  const std::vector<std::vector<int>> widths = {{60, 140, 220, 240}, {60, 100}, {60, 140, 160}};
  struct Case {
    int available;
    std::vector<int> shown;
  };
  // The 20 is added once: 240 + 100 + 160 + 20 = 520 fits whole, and two buttons in the first
  // group make 500. For 440, the last group gives way first on a tie (480), then the first (400).
  // For 380, the tie of ones again takes the last group, making 320. For 100 even the drop-downs
  // alone need 200, and all zeros come back.
  for (const Case& c : {Case{520, {3, 1, 2}}, Case{500, {2, 1, 2}}, Case{440, {1, 1, 1}}, Case{380, {1, 1, 0}},
                        Case{100, {0, 0, 0}}})
    EXPECT_EQ(fit_ribbon_groups(widths, 20, c.available), c.shown) << "available " << c.available;
}

TEST(RibbonFit, NeverFoldsIntoAWiderGroup) {
  // The drop-down is wider than the one button it would hold.
  EXPECT_EQ(fit_ribbon_groups({{90, 80}, {60, 80, 160}}, 0, 150), (std::vector<int>{1, 0}));
}

// `pixels` are the screen's physical ones; divided by `scale` they give the logical size the
// window is laid out in.
struct Screen {
  const char* name;
  QSize pixels;
  double scale;
};

// A window rectangle's part that a user can see: inside the window and inside every scroll area around it.
QRect visible_rect(const QWidget& widget) {
  QRect rect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
  rect &= widget.window()->rect();
  // Goes on past the first scroll area, since an outer one can cut the widget further. Each
  // viewport is mapped to window coordinates before intersecting: a button from x 950 to 1049 in a
  // viewport ending at 999 keeps 50 px.
  for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
    if (const auto* scroll = qobject_cast<const QScrollArea*>(up))
      rect &= QRect(scroll->viewport()->mapTo(widget.window(), QPoint(0, 0)), scroll->viewport()->size());
  return rect;
}

// Intersecting can only shrink the rectangle, so an equal size means nothing was cut off. A hidden
// widget still has a geometry, hence the visibility test first.
bool whole_in_view(const QWidget& widget) {
  return widget.isVisible() && visible_rect(widget).size() == widget.size();
}

// What is wrong with reaching `button` of `group`: empty when it is shown whole, or when its group's drop-down is
// shown whole and lists its commands.
QString reach_problem(RibbonGroup& group, QWidget& button) {
  // Null for a widget that is not a button; it is then named by its object name, and no caption is
  // looked for in the drop-down.
  const auto* command = qobject_cast<QAbstractButton*>(&button);
  const QString name = command ? command->text() : button.objectName();
  // A button that shows must show whole. Being listed in the drop-down does not make up for one
  // that is cut.
  if (button.isVisible()) return whole_in_view(button) ? QString() : QStringLiteral("'%1' cut off").arg(name);
  if (!whole_in_view(*group.more_button)) return QStringLiteral("'%1' hidden, its group's drop-down not shown").arg(name);
  // Emitted by hand so that a menu filled on this signal lists its entries without being opened.
  Q_EMIT group.more_button->menu->aboutToShow();
  const QList<QAction*> listed = group.more_button->menu->actions();
  QList<QAction*> wanted;
  // A button with a menu of its own is reachable only if each of its actions, the same QAction
  // objects, is in the group's drop-down. A plain button, or one whose menu is empty, is matched
  // by its caption instead.
  if (auto* menu_button = qobject_cast<RibbonMenuButton*>(&button))
    wanted = menu_button->menu->actions();
  for (QAction* action : wanted)
    if (!listed.contains(action)) return QStringLiteral("'%1' item '%2' not in the drop-down").arg(name, action->text());
  if (wanted.isEmpty() && command) {
    const QString caption = command->text();
    const bool found = std::any_of(listed.begin(), listed.end(), [&](QAction* a) { return a->text() == caption; });
    if (!found) return QStringLiteral("'%1' not in the drop-down").arg(name);
  }
  return {};
}

class RibbonReach : public testing::TestWithParam<Screen> {};

TEST_P(RibbonReach, EveryCommandShownOrOneClickAway) {
  const Screen screen = GetParam();
  // 1366x768 at 1.25 is 1092.8 x 614.4, rounded to 1093x614; 1280x720 becomes 1024x576.
  const QSize logical = (QSizeF(screen.pixels) / screen.scale).toSize();
  MainWindow window(nullptr, false);
  window.ensurePolished();
  window.setGeometry(window_rect_in(QRect(QPoint(0, 0), logical), QSize(1300, 840), window.minimumSizeHint()));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QStringList problems;
  // The same window is checked first as it opens, then inside a sketch, and problems from both
  // passes are reported together.
  for (const bool sketch : {false, true}) {
    if (sketch) {
      window.on_start_interactive_sketch();
      window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
    }
    QCoreApplication::processEvents();
    // Looked up again on each pass, because the tab in front may be another one once the sketch
    // has started.
    auto* row = qobject_cast<RibbonRow*>(probe_of(window).ribbon()->tab_widget->currentWidget());
    ASSERT_NE(row, nullptr);
    const QString name = QStringLiteral("ribbon_%1_%2").arg(screen.name, sketch ? "sketch" : "solid");
    // Only the strip from the window's top to 80 px below the ribbon is saved.
    test::save_artifact(window.grab(QRect(0, 0, window.width(), probe_of(window).ribbon()->geometry().bottom() + 80)).toImage(),
                        name);
    for (RibbonGroup* group : row->groups())
      for (QWidget* button : group->buttons())
        if (const QString problem = reach_problem(*group, *button); !problem.isEmpty())
          problems << QStringLiteral("[%1] %2").arg(name, problem);
  }
  // The second pass leaves the sketch open, so it is ended before the window goes.
  window.on_cancel_sketch();
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// At 125 % a screen of so many pixels holds 1 / 1.25 as many logical ones; `ui.scale_factor_125` runs the 125 %
// cases once more with the real scale factor.
INSTANTIATE_TEST_SUITE_P(Screens, RibbonReach,
                         testing::Values(Screen{"1366x768", QSize(1366, 768), 1.0},
                                         Screen{"1280x720", QSize(1280, 720), 1.0},
                                         Screen{"1366x768_125", QSize(1366, 768), 1.25},
                                         Screen{"1280x720_125", QSize(1280, 720), 1.25}),
                         [](const testing::TestParamInfo<Screen>& screen) {
                           return QString::fromLatin1(screen.param.name).replace('x', '_').prepend("Screen").toStdString();
                         });

// The signals of the palette and of the viewport are emitted directly, without any clicking.
// Nothing has been drawn, so the answer is that there is nothing to solve. Each message names its
// constraint, so the second check cannot pass on the text left by the first.
TEST(ConstraintReach, PaletteAndSketchMenuApplyTheConstraints) {
  MainWindow window(nullptr, false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  Q_EMIT probe_of(window).shortcut_palette()->tool_selected(QStringLiteral("horizontal"));
  EXPECT_EQ(window.statusBar()->currentMessage(),
            QStringLiteral("No 'horizontal' constraint to solve: this sketch records none (rectangles record theirs)."));
  Q_EMIT probe_of(window).viewport()->constraint_requested(QStringLiteral("vertical"));
  EXPECT_EQ(window.statusBar()->currentMessage(),
            QStringLiteral("No 'vertical' constraint to solve: this sketch records none (rectangles record theirs)."));
  window.on_cancel_sketch();
}

TEST(TimelineReach, ScrollBarLeavesTheTilesAndTheMarkerWhole) {
  MainWindow window(nullptr, false);
  window.ensurePolished();
  window.setGeometry(window_rect_in(QRect(0, 0, 1280, 720), QSize(1300, 840), window.minimumSizeHint()));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Many tiles are needed to overflow the strip, because the scroll bar then takes height away
  // from them. The wait for the bar below fails if they do not overflow.
  for (int i = 1; i <= 16; ++i)
    probe_of(window).document()->add_feature(std::make_unique<BoxFeature>(
        "Box " + std::to_string(i), BoxParams{10.0, 10.0, 10.0, 0.0, 0.0, 0.0, std::nullopt}));
  // Sent once after all the boxes are in, so listeners see the finished list.
  probe_of(window).document()->notify_change();
  QScrollBar* bar = probe_of(window).timeline()->scroll_area->horizontalScrollBar();
  QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
  QCoreApplication::processEvents();
  test::save_artifact(window.grab().toImage(), "timeline_scrolling_1280x720");
  // The history marker is held to the same limits as the tiles.
  QList<QWidget*> shown(probe_of(window).timeline()->node_widgets.begin(), probe_of(window).timeline()->node_widgets.end());
  shown << probe_of(window).timeline()->history_handle;
  const QWidget* viewport = probe_of(window).timeline()->scroll_area->viewport();
  for (const QWidget* widget : shown) {
    const QRect rect(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    EXPECT_GE(rect.top(), 0) << widget->metaObject()->className();
    // QRect::bottom() is the last row inside the rectangle, so in a viewport 60 px high it may be
    // 59 at most. Left and right are not checked, since tiles may be scrolled out sideways.
    EXPECT_LE(rect.bottom(), viewport->height() - 1) << widget->metaObject()->className() << " to y " << rect.bottom()
                                                     << " in " << viewport->height();
  }
  EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(probe_of(window).timeline()->geometry()));
}

}  // namespace
}  // namespace corvalen::ui
