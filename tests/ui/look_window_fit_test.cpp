// The themed main window at a laptop's and a desktop's screen size, walked through every panel a user opens:
// each text fits its box in the font drawn, nothing sticks out of the window or its panel, the inspector never
// scrolls sideways, drop-down lists and check boxes are readable on the dark ground.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include "core/records.h"
#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "support/fit_check.h"
#include "support/inspector_probe.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"
#include "ui/shell/welcome_hub.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// A screen the tests pretend to have: only the size is handed to place(), the real display is not
// asked. The name ends up in picture file names and, reworked, in the name of the test case.
struct Screen {
  const char* name;
  QSize size;
};

// One situation to look at. `enter` is called right after close_forms(), so it may count on no
// sketch running and no form open; `name` labels the pictures and the reported problems.
struct State {
  const char* name;
  std::function<void(MainWindow&)> enter;
};

// Three passes, so that work one pass sets off is handled by the next. Nothing is waited for here:
// what depends on time or the window system is awaited with qWaitForWindowExposed or
// QTRY_VERIFY_WITH_TIMEOUT.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The window placed on a screen of `size` as the program places it.
void place(MainWindow& window, QSize size) {
  // The style and its fonts must be in place before minimumSizeHint() is read below, or the window
  // would be sized for text of another height.
  window.ensurePolished();
  // The wished-for 1300x840 is taller than a 768 px screen, so the laptop case only passes its
  // frame check if window_rect_in returns something lower.
  window.setGeometry(window_rect_in(QRect(QPoint(0, 0), size), QSize(1300, 840), window.minimumSizeHint()));
}

// Brings the window back to the bare state between two states. The sketch is cancelled first and
// the panel is looked at afterwards, so a form still open once the sketch has ended is closed as
// well.
void close_forms(MainWindow& window) {
  if (probe_of(window).viewport()->in_sketch()) window.on_cancel_sketch();
  // isHidden() asks for the panel's own flag and does not depend on whether its parents are
  // showing, unlike isVisible().
  if (!probe_of(window).feature_panel()->isHidden()) probe_of(window).feature_panel()->on_cancel_clicked();
  probe_of(window).welcome_hub()->hide();
  probe_of(window).shortcut_palette()->hide();
}

// The two steps of starting a sketch: ask for one, then answer the plane question with XY. The
// state "sketch_plane_choice" stops after the first step, to see the question itself.
void enter_sketch(MainWindow& window) {
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
}

// The states run one after another on the same window and document, so each entry must work after
// close_forms() has undone the one before. "solid_tab" enters nothing and shows the window just as
// close_forms() leaves it.
std::vector<State> states() {
  using W = MainWindow;
  std::vector<State> list = {
      {"solid_tab", [](W&) {}},
      {"extrude", [](W& w) { w.on_extrude(); }},
      {"revolve", [](W& w) { w.on_revolve(); }},
      {"sweep", [](W& w) { w.on_sweep(); }},
      {"loft", [](W& w) { w.on_loft(); }},
      {"rib", [](W& w) { w.on_rib(); }},
      {"emboss", [](W& w) { w.on_emboss(); }},
      {"fillet", [](W& w) { w.on_fillet(); }},
      {"chamfer", [](W& w) { w.on_chamfer(); }},
      {"shell", [](W& w) { w.on_shell(); }},
      {"mirror", [](W& w) { w.on_mirror(); }},
      {"move", [](W& w) { w.on_move(); }},
      {"scale", [](W& w) { w.on_scale(); }},
      {"box", [](W& w) { w.on_create_box(); }},
      {"cylinder", [](W& w) { w.on_create_cylinder(); }},
      {"offset_plane", [](W& w) { w.on_offset_plane(); }},
      {"angle_plane", [](W& w) { w.on_angle_plane(); }},
      {"midplane", [](W& w) { w.on_midplane(); }},
      {"hole", [](W& w) { w.on_hole(); }},
      {"hole_counterbore_threaded",
       [](W& w) {
         w.on_hole();
         // Each control is tested for null before use; without it the step is skipped and the hole
         // form is checked as it opened. Index 1 is the second entry of the list.
         if (fields_of(probe_of(w).feature_panel()).combo_hole_type) fields_of(probe_of(w).feature_panel()).combo_hole_type->setCurrentIndex(1);
         if (fields_of(probe_of(w).feature_panel()).chk_threaded) fields_of(probe_of(w).feature_panel()).chk_threaded->setChecked(true);
       }},
      {"sketch_plane_choice", [](W& w) { w.on_start_interactive_sketch(); }},
      {"sketch_mode", enter_sketch},
      {"palette", [](W& w) { probe_of(w).shortcut_palette()->show_at_cursor(); }},
      {"hub", [](W& w) { w.on_show_welcome_hub(); }},
  };
  // The lambdas run long after this loop has ended, so each captures its own copy of the pointer.
  // The text it points to is a string literal and outlives them. The tool is selected only once
  // the sketch is open.
  for (const char* pattern : {"grid_pattern", "circular_pattern", "linear_pattern"})
    list.push_back({pattern, [pattern](W& w) {
                      enter_sketch(w);
                      probe_of(w).ribbon()->select_sketch_tool(QString::fromLatin1(pattern));
                    }});
  return list;
}

// The inspector as shown, and its whole form as drawn, the part scrolled out of view too.
void save_form(FeatureInspectorPanel& panel, const QString& name) {
  test::save_artifact(panel.grab().toImage(), name);
  test::save_artifact(frame_of(panel).body_widget->grab().toImage(), name + QStringLiteral("_whole"));
}

// Palette rows: no sideways scrolling, every row's text whole within its row.
QStringList palette_problems(ShortcutSearchPalette& palette) {
  // Rows are items painted by the list, not widgets of their own, so their text is measured here
  // from the item's rectangle and the list's font.
  QStringList problems = test::fit_problems(palette);
  QListWidget& list = *palette.results_list;
  if (list.horizontalScrollBar()->isVisible()) problems << QStringLiteral("palette: horizontal scroll bar shown");
  const QFontMetrics metrics(list.font());
  for (int row = 0; row < list.count(); ++row) {
    const QRect rect = list.visualItemRect(list.item(row));
    const QString text = list.item(row)->text();
    // The height of 100000 leaves wrapping to the width alone. A row 300 px wide and 40 px high
    // wraps at 292 and may need up to 293x29, one pixel of tolerance included. A single word too
    // long for the line is not broken, so the needed width can exceed 292. With the row starting
    // at 0 in a 280 px viewport, text 290 px wide is reported too, since 4 + 290 passes the edge.
    const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width() - 8, 100000), Qt::TextWordWrap, text);
    // The text is drawn 4 px into its row; the row itself may reach past the list's right edge.
    if (rect.left() + 4 + needed.width() > list.viewport()->width() || needed.height() > rect.height() - 12 + 1 ||
        needed.width() > rect.width() - 8 + 1)
      problems << QStringLiteral("palette row '%1': needs %2x%3 in %4x%5")
                      .arg(text)
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(rect.width())
                      .arg(rect.height());
  }
  return problems;
}

// A widget is on screen when its whole rectangle lies inside the screen area.
bool on_screen(const QWidget& widget, const QRect& screen) {
  // The rectangle is in global coordinates, so `screen` has to be as well. A hidden widget counts
  // as off screen; callers must first rule out the cases where it may be hidden.
  return widget.isVisible() && screen.contains(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

class WindowFit : public testing::TestWithParam<Screen> {};

// One window goes through all the states and the problems are collected, so a single run reports
// every state that fails instead of stopping at the first. Pictures are saved before the checks,
// which leaves one for each failing state.
TEST_P(WindowFit, EveryPanelFitsTheThemedWindow) {
  const Screen screen = GetParam();
  const QRect area(QPoint(0, 0), screen.size);
  MainWindow window(nullptr, false);
  place(window, screen.size);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.on_load_sample_project(QStringLiteral("threaded_hex_block"));
  settle();
  // The frame includes the title bar and borders added by the window system, which the rectangle
  // set in place() does not count.
  EXPECT_TRUE(area.contains(window.frameGeometry())) << "window " << window.frameGeometry().width() << "x"
                                                     << window.frameGeometry().height();

  QStringList problems;
  for (const State& state : states()) {
    close_forms(window);
    state.enter(window);
    settle();
    const QString name = QStringLiteral("fit_%1_%2").arg(QString::fromLatin1(screen.name), state.name);
    test::save_artifact(window.grab().toImage(), name);
    if (!probe_of(window).feature_panel()->isHidden()) save_form(*probe_of(window).feature_panel(), name + "_form");
    QStringList seen = test::fit_problems(window);
    // Asked of the palette itself rather than of the state's name, so its rows are checked in
    // whichever state it shows.
    if (probe_of(window).shortcut_palette()->isVisible()) {
      test::save_artifact(probe_of(window).shortcut_palette()->grab().toImage(), name + QStringLiteral("_popup"));
      seen << palette_problems(*probe_of(window).shortcut_palette());
    }
    if (!probe_of(window).feature_panel()->isHidden()) {
      const FeatureInspectorPanel& panel = *probe_of(window).feature_panel();
      if (frame_of(panel).scroll_area->horizontalScrollBar()->isVisible())
        seen << QStringLiteral("inspector: horizontal scroll bar shown");
      // A separate check, because a scroll area whose horizontal bar is switched off cuts its form
      // without showing a bar. A 330 px form in a 300 px viewport is reported either way.
      if (frame_of(panel).body_widget->width() > frame_of(panel).scroll_area->viewport()->width())
        seen << QStringLiteral("inspector: form %1 px wide in a %2 px panel")
                    .arg(frame_of(panel).body_widget->width())
                    .arg(frame_of(panel).scroll_area->viewport()->width());
      // on_screen() is false for a hidden button, so the footer's visibility decides whether OK is
      // expected at all.
      if (!on_screen(*frame_of(probe_of(window).feature_panel()).btn_ok, area) && frame_of(probe_of(window).feature_panel()).footer_frame->isVisible())
        seen << QStringLiteral("inspector: OK off screen");
    }
    // Groups wider than their viewport are accepted as long as the scroll bar shows. The search
    // also finds the scroll areas of tabs not in front, which the isVisible() test leaves out.
    for (const QScrollArea* groups : probe_of(window).ribbon()->findChildren<QScrollArea*>())
      if (groups->isVisible() && groups->widget()->width() > groups->viewport()->width() &&
          !groups->horizontalScrollBar()->isVisible())
        seen << QStringLiteral("ribbon: groups cut with no way to scroll to them");
    if (probe_of(window).viewport()->in_sketch() && !on_screen(*probe_of(window).ribbon()->btn_finish_sketch, area))
      seen << QStringLiteral("Finish Sketch off screen");
    // Required in each state, so one that hid the viewport would be reported here too.
    if (!on_screen(*probe_of(window).viewport(), area)) seen << QStringLiteral("viewport (and its view cube) off screen");
    for (const QString& problem : seen) problems << QStringLiteral("[%1] %2").arg(state.name, problem);
  }
  // The last state leaves a sketch open; it is ended before the window is destroyed.
  close_forms(window);
  EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n" << problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFit,
                         testing::Values(Screen{"1366x768", QSize(1366, 768)}, Screen{"1600x1000", QSize(1600, 1000)}),
                         [](const testing::TestParamInfo<Screen>& screen) {
                           // Test names may hold only letters, digits and underscores, and they
                           // read better with a word in front: "1366x768" becomes
                           // "Screen1366_768".
                           return QString::fromLatin1(screen.param.name).replace('x', '_').prepend("Screen").toStdString();
                         });

// Every feature of every sample reopened in its form, as the panel shows it in the laptop-sized window.
TEST(FormShots, EverySampleFeatureReopensInItsForm) {
  MainWindow window(nullptr, false);
  place(window, QSize(1366, 768));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Counts the forms that opened. The pictures are for looking at; the only thing checked at the
  // end is that there was at least one form.
  int shots = 0;
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    window.on_load_sample_project(QString::fromStdString(sample.id));
    settle();
    // The ids are copied first, so that the loop below does not walk the document's own feature
    // list while on_edit_feature() works on that document. Sketches are left out.
    std::vector<std::string> ids;
    for (const auto& feature : probe_of(window).document()->features)
      if (feature->feature_type != FeatureType::SKETCH) ids.push_back(feature->feature_id);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      close_forms(window);
      window.on_edit_feature(QString::fromStdString(ids[i]));
      settle();
      // A feature that opens no form is passed over without failing the test.
      if (probe_of(window).feature_panel()->isHidden()) continue;
      // The number counts the features that are not sketches, from 0, so it can be lower than the
      // feature's place in the document.
      save_form(*probe_of(window).feature_panel(), QStringLiteral("form_edit_%1_%2").arg(QString::fromStdString(sample.id)).arg(i));
      ++shots;
    }
    close_forms(window);
  }
  EXPECT_GT(shots, 0);
}

// Each test gets a new window of laptop size with the sample loaded. If the window is never
// exposed, the fatal failure in SetUp() keeps the test body from running.
class ThemedControls : public testing::Test {
 protected:
  void SetUp() override {
    place(window, QSize(1366, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.on_load_sample_project(QStringLiteral("threaded_hex_block"));
    settle();
  }
  MainWindow window{nullptr, false};
};

// Reads colours from a picture of the open list: row 0 highlighted, row 1 plain, which is why at
// least two entries are required.
TEST_F(ThemedControls, OpenDropDownListIsReadableWithAVisibleHighlight) {
  window.on_extrude();
  settle();
  QComboBox* combo = fields_of(probe_of(window).feature_panel()).combo_op;
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->count(), 2);
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // Puts the highlight on row 0 whatever entry the combo box holds, so that row 1 can serve as the
  // plain one.
  view->setCurrentIndex(combo->model()->index(0, 0));
  settle();
  // The popup's pixels as the screen shows them.
  QWidget* popup = view->window();
  // A 4x4 px corner is enough to tell whether the screen hands out pixels; it is tried again for
  // up to two seconds before the full picture is taken.
  QTRY_VERIFY_WITH_TIMEOUT(!popup->screen()->grabWindow(0, popup->x(), popup->y(), 4, 4).isNull(), 2000);
  const QImage image = popup->screen()
                           ->grabWindow(0, popup->x(), popup->y(), popup->width(), popup->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  test::save_artifact(image, "themed_combo_popup");
  // visualRect() counts from the list's viewport, the picture from the popup's corner. With the
  // viewport 1 px down, a row at y 22 lies at y 23 in the picture.
  const auto row_rect = [&](int row) {
    const QRect rect = view->visualRect(combo->model()->index(row, 0));
    return QRect(view->viewport()->mapTo(popup, rect.topLeft()), rect.size());
  };
  const QRect highlighted = row_rect(0);
  const QRect plain = row_rect(1);
  const QColor ground = test::dominant_colour(image, plain);
  const QColor ink = test::strongest_ink(image, plain, ground);
  const QColor highlight = test::dominant_colour(image, highlighted);
  const QColor highlight_ink = test::strongest_ink(image, highlighted, highlight);
  combo->hidePopup();
  EXPECT_GE(test::contrast_ratio(ink, ground), 4.5) << ink.name().toStdString() << " on " << ground.name().toStdString();
  EXPECT_GE(test::contrast_ratio(highlight_ink, highlight), 4.5)
      << highlight_ink.name().toStdString() << " on " << highlight.name().toStdString();
  // The highlight need only stand out from the plain rows, not be read like text, so a much lower
  // ratio is enough.
  EXPECT_GE(test::contrast_ratio(highlight, ground), 1.5)
      << "highlight " << highlight.name().toStdString() << " on " << ground.name().toStdString();
}

TEST_F(ThemedControls, UncheckedCheckBoxDrawsItsBox) {
  window.on_extrude();
  settle();
  QCheckBox* check = fields_of(probe_of(window).feature_panel()).chk_symmetric;
  ASSERT_NE(check, nullptr);
  // With a tick in the box the strongest colour could be the tick's, and a missing border would go
  // unnoticed.
  check->setChecked(false);
  settle();
  // Grabbed through its parent, so the panel's ground is in the picture as on screen.
  const QImage image = check->parentWidget()->grab(check->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  test::save_artifact(image, "themed_check_box_unchecked");
  QStyleOptionButton option;
  option.initFrom(check);
  // The indicator's rectangle is relative to the check box. The picture starts at the check box's
  // own corner, so the rectangle can be used on it unchanged.
  const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
  ASSERT_FALSE(box.isEmpty());
  const QColor ground = test::dominant_colour(image, QRect(0, 0, image.width(), image.height()));
  const QColor border = test::strongest_ink(image, box, ground);
  EXPECT_GE(test::contrast_ratio(border, ground), 3.0)
      << "box " << border.name().toStdString() << " on " << ground.name().toStdString();
}

TEST_F(ThemedControls, MenuHoverGivesTheStatusLineBack) {
  const QString before = window.statusBar()->currentMessage();
  // With an empty line at the start, a message wiped by the menu would still compare equal at the
  // end and the test would prove nothing.
  ASSERT_FALSE(before.isEmpty());
  QMenuBar* bar = window.menuBar();
  QAction* file_title = bar->actions().front();
  QTest::mouseMove(bar, bar->actionGeometry(file_title).center());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_title).center());
  QMenu* file = file_title->menu();
  QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), 5000);
  // Hovering an action sends its status tip to the main window, which shows it in place of the
  // current message. mid() simply returns fewer actions if the menu has less than three.
  for (QAction* action : file->actions().mid(0, 3)) {
    QTest::mouseMove(file, file->actionGeometry(action).center());
    settle();
  }
  // Escape closes the menu without triggering the action under the mouse, which could itself write
  // to the status line.
  QTest::keyClick(file, Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(!file->isVisible(), 5000);
  settle();
  EXPECT_EQ(window.statusBar()->currentMessage(), before);
}

}  // namespace
}  // namespace corvalen::ui
