// The themed main window at 1366 x 768: tool tips readable in every panel, cut texts whole in their tool tips,
// drop-down lists, menus and the S palette inside the screen.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QToolTip>
#include <QTreeWidget>

#include "core/features/primitive_features.h"
#include "core/records.h"
#include "support/artifacts.h"
#include "support/fit_check.h"
#include "support/inspector_probe.h"
#include "ui/look/dark_theme.h"
#include "ui/look/eliding_button.h"
#include "ui/look/eliding_combo_box.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/ribbon_bar_buttons.h"
#include "ui/panels/ribbon_group.h"
#include "ui/panels/ribbon_row.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Handling one event can post others, such as a layout request followed by a repaint, so the queue
// is run several times before anything is measured.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Qt's tool tip label is a private class, so it is recognised by its class name among the
// top-level widgets. Null means that no tip is showing.
QWidget* shown_tip() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
  return nullptr;
}

// Takes the pixels from the screen instead of asking the widget to draw itself, so the result is
// what a user would see. The image can be null while the screen has nothing to give yet, which is
// why callers wait for it first.
QImage screen_pixels(const QWidget& window) {
  return window.screen()
      ->grabWindow(0, window.x(), window.y(), window.width(), window.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Compares the outer frame, decorations included, with the part of the screen that panels and
// docks leave free.
bool inside_screen(const QWidget& window) {
  return window.screen()->availableGeometry().contains(window.frameGeometry());
}

// Collects the faults of all cut cards into one text, so a single failure names every one of them;
// an empty result means none. Hidden cards and cards shown whole are passed over. The last three
// characters must survive the cut, since that is where a face's coordinate stands.
QString elided_cards(const QWidget& panel) {
  QStringList problems;
  for (const ElidingButton* card : panel.findChildren<ElidingButton*>()) {
    if (!card->isVisible() || card->shown_text() == card->text()) continue;
    if (card->toolTip() != card->text()) problems << QStringLiteral("card '%1' without its tool tip").arg(card->text());
    if (!card->shown_text().endsWith(card->text().right(3)))
      problems << QStringLiteral("card '%1' shown as '%2' loses its end").arg(card->text(), card->shown_text());
  }
  return problems.join('\n');
}

// The first column of `area` holding text: a pixel far from the area's ground.
int text_left(const QImage& image, const QRect& area) {
  // The ground is taken from the area itself, so a highlighted row is measured against its own
  // colour. Columns are scanned from the left, which makes the first hit the text's left edge; -1
  // means no text was found.
  const QColor ground = test::dominant_colour(image, area);
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (test::contrast_ratio(image.pixelColor(x, y), ground) > 3.0) return x;
  return -1;
}

// Gives each test a shown main window with a sample project loaded, so that the browser and the
// timeline have content. The tip helpers are split in two: the outer one returns the colour, the
// inner one does the checks.
class TipsAndPopups : public testing::Test {
 protected:
  void SetUp() override {
    // Polishing applies the style sheet's fonts and paddings first; the minimum size hint read in
    // the next step depends on them.
    window.ensurePolished();
    // The wished height of 840 is more than the 768 px of the area, so the window's place and size
    // rest on the fitting done by window_rect_in.
    window.setGeometry(window_rect_in(QRect(0, 0, 1366, 768), QSize(1300, 840), window.minimumSizeHint()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.on_load_sample_project(QStringLiteral("threaded_hex_block"));
    settle();
  }

  void TearDown() override {
    QToolTip::hideText();
    // A test that stops early at a failed assertion can leave a command's panel open; it is
    // cancelled here before the window goes.
    if (!probe_of(window).feature_panel()->isHidden()) probe_of(window).feature_panel()->on_cancel_clicked();
  }

  // Shows a tool tip for `widget` as hovering it does, measures the tip's text against its ground and returns
  // the ground.
  QColor readable_tip_ground(QWidget& widget, const QString& name) {
    QColor ground;
    expect_readable_tip(widget, name, ground);
    return ground;
  }

  // Returns void and hands the colour out by reference, because the ASSERT and QTRY macros leave
  // the function with a plain return. If one of them does so, ground keeps its invalid colour and
  // the caller's comparison fails as well.
  void expect_readable_tip(QWidget& widget, const QString& name, QColor& ground) {
    QToolTip::hideText();
    // The previous tip may linger for a moment after hideText, and shown_tip would then find the
    // old one and measure that.
    QTRY_VERIFY_WITH_TIMEOUT(shown_tip() == nullptr, 5000);
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    // The same text is used for every widget, with a dash, a minus sign and a symbol in it.
    // Passing the widget matters: the tip takes its style from it, and that is what differs
    // between panels.
    QToolTip::showText(at, QStringLiteral("Body 1 — Front Face (-Y = -20.0) ⚠"), &widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown_tip() != nullptr, 5000);
    QWidget* tip = shown_tip();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    QTRY_VERIFY_WITH_TIMEOUT(!screen_pixels(*tip).isNull(), 2000);
    settle();
    const QImage image = screen_pixels(*tip);
    test::save_artifact(image, QStringLiteral("tool_tip_%1").arg(name));
    // Leaves out the tip's border, so that neither the ground nor the ink is picked from the frame
    // line.
    const QRect inner = image.rect().adjusted(2, 2, -2, -2);
    ground = test::dominant_colour(image, inner);
    const QColor ink = test::strongest_ink(image, inner, ground);
    EXPECT_GE(test::contrast_ratio(ink, ground), 4.5)
        << name.toStdString() << ": " << ink.name().toStdString() << " on " << ground.name().toStdString();
    EXPECT_TRUE(inside_screen(*tip)) << name.toStdString();
  }

  MainWindow window{nullptr, false};
};

TEST_F(TipsAndPopups, EveryPanelsToolTipsReadFromPixels) {
  // Every panel's tips wear the theme's tip ground.
  const QColor theme = readable_tip_ground(*probe_of(window).ribbon()->btn_extrude, "ribbon");
  // Colours are compared by name, so a failure prints them as readable hex values.
  EXPECT_EQ(readable_tip_ground(*probe_of(window).browser_tree()->tree->viewport(), "browser").name(), theme.name());
  ASSERT_FALSE(probe_of(window).timeline()->node_widgets.isEmpty());
  EXPECT_EQ(readable_tip_ground(*probe_of(window).timeline()->node_widgets.front(), "timeline").name(), theme.name());

  window.on_start_interactive_sketch();
  settle();
  QList<ElidingButton*> cards = probe_of(window).feature_panel()->findChildren<ElidingButton*>();
  ASSERT_FALSE(cards.isEmpty());
  EXPECT_EQ(readable_tip_ground(*cards.back(), "plane_card").name(), theme.name());
  // Both commands use the same feature panel, so the sketch's cards are cleared away before the
  // hole command fills it.
  probe_of(window).feature_panel()->on_cancel_clicked();

  window.on_hole();
  settle();
  const QList<ElidingComboBox*> lists = probe_of(window).feature_panel()->findChildren<ElidingComboBox*>();
  ASSERT_FALSE(lists.isEmpty());
  EXPECT_EQ(readable_tip_ground(*lists.front(), "hole_form_list").name(), theme.name());
}

TEST_F(TipsAndPopups, CutTextsShowWholeInToolTipsAndKeepTheirEnds) {
  // Browser items: a cut name answers a hover with the whole name; an uncut one with nothing.
  probe_of(window).document()->name = "Veltraven Sensor Housing Assembly, Revision B";
  // The name was written straight into the document, so the tree is rebuilt by hand to pick it up.
  probe_of(window).browser_tree()->refresh_tree();
  settle();
  QTreeWidget& tree = *probe_of(window).browser_tree()->tree;
  // Sends the help event straight to the viewport, which needs neither a real pointer nor the
  // hover delay. The old tip has to be gone first, or its text would be taken for this item's
  // answer. A null string stands for no tip.
  const auto hover_tip = [&](QTreeWidgetItem* item) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    const QPoint at = tree.visualItemRect(item).center();
    QHelpEvent event(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover_tip(probe_of(window).browser_tree()->root_doc), probe_of(window).browser_tree()->root_doc->text(0));
  EXPECT_EQ(hover_tip(probe_of(window).browser_tree()->item_top), QString());

  // Timeline tiles of a series stay apart.
  for (int i = 1; i <= 4; ++i)
    probe_of(window).document()->add_feature(std::make_unique<BoxFeature>(
        "M6 Mount Hole " + std::to_string(i), BoxParams{10.0, 10.0, 10.0, 0.0, 0.0, 0.0, std::nullopt}));
  probe_of(window).document()->notify_change();
  settle();
  QStringList shown;
  for (const TimelineNodeWidget* tile : probe_of(window).timeline()->node_widgets) {
    const QLabel* name = tile->findChild<QLabel*>(QStringLiteral("TileName"));
    ASSERT_NE(name, nullptr);
    // Tiles that belong to the sample project are skipped; only the four added here are compared.
    if (!tile->feature_name.startsWith(QStringLiteral("M6"))) continue;
    shown << name->text();
    // A tool tip is asked for only where the name was cut; a name that fits may go without.
    if (name->text() != tile->feature_name) {
      EXPECT_EQ(name->toolTip(), tile->feature_name);
    }
  }
  test::save_artifact(window.grab().toImage(), "cut_texts_timeline");
  ASSERT_EQ(shown.size(), 4);
  // The four names differ only in their last character, so a cut that dropped the end would give
  // equal texts and a set smaller than 4.
  EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 4) << shown.join(" | ").toStdString();

  // Plane cards keep the coordinate that tells two faces apart.
  window.on_start_interactive_sketch();
  settle();
  test::save_artifact(window.grab().toImage(), "cut_texts_plane_cards");
  EXPECT_EQ(elided_cards(*probe_of(window).feature_panel()), QString());
}

TEST_F(TipsAndPopups, DropDownListOpensWideWithTheCurrentItemInViewAndOneHighlight) {
  window.on_extrude();
  settle();
  // A list of its own, with twelve long rows, makes the outcome independent of the entries a
  // command happens to offer. The panel's layout takes it in below, which also gives it a parent
  // to delete it.
  auto* combo = new ElidingComboBox;
  for (int i = 1; i <= 12; ++i) combo->addItem(QStringLiteral("Body 1 — Side Face %1 (+X = %1.0)").arg(i));
  frame_of(probe_of(window).feature_panel()).body_layout->addWidget(combo);
  settle();
  combo->setCurrentIndex(0);
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // The open list is a top-level window of its own, so its position and pixels are taken from the
  // view's window and not from the main window.
  QWidget* popup = view->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  settle();
  EXPECT_TRUE(inside_screen(*popup));
  const QRect current = view->visualRect(combo->model()->index(0, 0));
  EXPECT_TRUE(view->viewport()->rect().contains(current)) << "first row at y " << current.y();
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, view->fontMetrics().horizontalAdvance(combo->itemText(i)));
  // The row must hold the longest text plus 8 px, however narrow the closed box is in the panel.
  EXPECT_GE(current.width(), widest + 8) << "rows " << current.width() << " px for " << widest << " px of text";

  // A hovered row after scrolling is not a second highlight.
  QTest::mouseMove(view->viewport(), view->visualRect(combo->model()->index(1, 0)).center());
  // Scrolling moves the rows under a pointer that stays still, which can leave the hover mark on
  // one row while another is selected.
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 1);
  settle();
  QTRY_VERIFY_WITH_TIMEOUT(!screen_pixels(*popup).isNull(), 2000);
  const QImage image = screen_pixels(*popup);
  test::save_artifact(image, "drop_down_list_open");
  const QColor ground = test::dominant_colour(image, image.rect());
  int highlighted = 0;
  QList<int> plain_left, highlighted_left;
  for (int row = 0; row < combo->count(); ++row) {
    const QRect rect = view->visualRect(combo->model()->index(row, 0));
    // Rows cut off by the edge of the viewport are left out, since their pixels would be partly
    // those of something else.
    if (!view->viewport()->rect().contains(rect)) continue;
    const QRect in_popup(view->viewport()->mapTo(popup, rect.topLeft()), rect.size());
    // The selection model decides which list the text edge goes to, while the count below goes by
    // pixels alone; so a hover mark that looks like a selection is counted too.
    const bool lit = view->selectionModel()->isSelected(combo->model()->index(row, 0));
    (lit ? highlighted_left : plain_left) << text_left(image, in_popup);
    if (test::contrast_ratio(test::dominant_colour(image, in_popup), ground) > 1.5) ++highlighted;
  }
  combo->hidePopup();
  // None is allowed as well as one, because the scrolling may have pushed the selected row partly
  // out of view.
  EXPECT_LE(highlighted, 1);
  // The highlighted row's text starts where the others' does.
  ASSERT_FALSE(plain_left.isEmpty());
  // One pixel of play allows for glyphs that are smoothed differently on the two grounds.
  for (const int left : highlighted_left) EXPECT_NEAR(left, plain_left.front(), 1);
}

TEST_F(TipsAndPopups, PaletteAndMenusStayInsideTheScreen) {
  // The pointer near the screen's bottom-right corner.
  const QRect screen = window.screen()->availableGeometry();
  // With 10 px left to the right and below, a palette opened at the pointer without correction
  // would run off the screen.
  QCursor::setPos(screen.bottomRight() - QPoint(10, 10));
  probe_of(window).shortcut_palette()->show_at_cursor();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(probe_of(window).shortcut_palette()));
  EXPECT_TRUE(inside_screen(*probe_of(window).shortcut_palette()));
  probe_of(window).shortcut_palette()->search_input->setText(QStringLiteral("box"));
  settle();
  EXPECT_EQ(probe_of(window).shortcut_palette()->results_list->count(), 1);
  // A single result must fit the list without a scroll bar.
  EXPECT_FALSE(probe_of(window).shortcut_palette()->results_list->verticalScrollBar()->isVisible());
  probe_of(window).shortcut_palette()->hide();

  // The drop-downs of the sketch tab's folded groups, opened at their buttons.
  window.on_start_interactive_sketch();
  // The sketch waits for its plane; choosing one here stands in for a click on a plane card and
  // brings up the sketch tools.
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  settle();
  int opened = 0;
  for (RibbonGroup* group : qobject_cast<RibbonRow*>(probe_of(window).ribbon()->tab_widget->currentWidget())->groups()) {
    RibbonMenuButton* button = group->more_button;
    // A group whose tools all fit shows no such button and has no menu to check.
    if (!button->isVisible()) continue;
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    // Queued before showMenu, since that call may not return until the menu is closed. The checks
    // then run from the event loop with the menu open, and closing it lets the loop go on to the
    // next group.
    QTimer::singleShot(0, button, [button, &opened, &window = window] {
      QMenu* menu = button->menu;
      QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      QTRY_VERIFY_WITH_TIMEOUT(!screen_pixels(*menu).isNull(), 2000);
      EXPECT_TRUE(inside_screen(*menu));
      if (opened++ == 0) test::save_artifact(window.screen()->grabWindow(0).toImage(), "ribbon_more_menu_open");
      menu->close();
    });
    button->showMenu();
  }
  window.on_cancel_sketch();
  // Without this, a row in which no group was folded would pass with nothing checked.
  EXPECT_GE(opened, 1);
}

TEST(DropDownList, OpenedNearTheScreensFootShowsTheCurrentItem) {
  QWidget window;
  window.setStyleSheet(DARK_THEME_QSS);
  auto* combo = new ElidingComboBox(&window);
  for (int i = 1; i <= 12; ++i) combo->addItem(QStringLiteral("Sketch %1").arg(i));
  combo->setCurrentIndex(0);
  const QRect screen = window.screen()->availableGeometry();
  // The window starts 120 px above the screen's foot and the box ends 40 px into it, which leaves
  // about 80 px below: too little for twelve rows, so the list has to be moved or shortened.
  window.setGeometry(screen.left() + 100, screen.bottom() - 120, 300, 60);
  combo->setGeometry(10, 10, 280, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  settle();
  EXPECT_TRUE(inside_screen(*view->window()));
  const QRect current = view->visualRect(combo->model()->index(0, 0));
  // Fitting the list to the screen must not scroll the selected first row out of sight.
  EXPECT_TRUE(view->viewport()->rect().contains(current)) << "current row at y " << current.y();
  combo->hidePopup();
}

// The smallest rectangle of `image` holding every pixel far from its ground.
QRect ink_bounds(const QImage& image) {
  const QColor ground = test::dominant_colour(image, image.rect());
  // Starts as a null rectangle, which a union simply replaces with the first pixel found. If no
  // ink is found it stays null with width and height 0, and the size check of the caller fails.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test::contrast_ratio(image.pixelColor(x, y), ground) > 1.8) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

TEST_F(TipsAndPopups, FileDialogToolBarIconsKeepTheirSize) {
  QFileDialog dialog(&window, QStringLiteral("Open Design"));
  // Qt's own dialog is needed here: a native one has no QToolButton children to find and grab.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  settle();
  test::save_artifact(dialog.grab().toImage(), "file_dialog");
  int checked = 0;
  for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
    if (!button->isVisible() || button->icon().isNull()) continue;
    const QRect ink = ink_bounds(button->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The smaller side counts, so an icon squeezed in one direction only is caught as well.
    EXPECT_GE(std::min(ink.width(), ink.height()), 12) << button->objectName().toStdString() << " icon drawn "
                                                       << ink.width() << "x" << ink.height();
    ++checked;
  }
  // Makes sure the loop really met buttons with icons and did not skip them all.
  EXPECT_GE(checked, 3);
  dialog.reject();
}

TEST_F(TipsAndPopups, ACutStatusLineReadsWholeInItsToolTip) {
  // The readable part stands between two long fillers, so a line cut at its end or in the middle
  // loses text that only the tool tip can still give.
  const QString long_line = QStringLiteral("⚠ Hole Failed: ") + QString(40, QChar('x')) +
                            QStringLiteral(" the end of the sentence a user needs to read ") + QString(120, QChar('y'));
  window.statusBar()->showMessage(long_line);
  EXPECT_EQ(window.statusBar()->toolTip(), long_line);
  // A short message has to clear the tip, or hovering would go on showing the earlier failure.
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  EXPECT_EQ(window.statusBar()->toolTip(), QString());
}

TEST(PalettePlacement, KeptInsideTheScreen) {
  const QRect screen(0, 0, 1280, 720);
  // The middle case shows the free placement, 150 px left of the pointer and 50 px above it. Here
  // that gives (1050, 550), which is pulled back to 1280 - 360 = 920 and 720 - 260 = 460. In the
  // last case (-130, -40) is raised to (0, 0).
  EXPECT_EQ(palette_top_left(QPoint(1200, 600), QSize(360, 260), screen), QPoint(920, 460));
  EXPECT_EQ(palette_top_left(QPoint(400, 300), QSize(360, 260), screen), QPoint(250, 250));
  EXPECT_EQ(palette_top_left(QPoint(20, 10), QSize(360, 260), screen), QPoint(0, 0));
}

}  // namespace
}  // namespace corvalen::ui
