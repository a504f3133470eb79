/*
 * Checks a search popup over the command table, from the filter alone up to the shown window. The
 * first tests call the filter directly and fix its ranking: matches in the name come before
 * matches in the description. The fixture then opens the palette at a known pointer position and
 * drives it by keyboard and mouse, where typing narrows the list, the arrows move the current row,
 * and Return or a double click emits that row's command id and hides the palette. Commands that
 * need an open sketch join the list only while one is open.
 */
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "ui/command_table.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

// A row reads "title  —  description"; section keeps the part before the first separator. The
// spaces around the dash belong to the separator, so a change to the row format shows up here.
QStringList row_titles(const QListWidget& list) {
  QStringList titles;
  for (int i = 0; i < list.count(); ++i) titles << list.item(i)->text().section("  —  ", 0, 0);
  return titles;
}

TEST(PaletteFilter, NameMatchesComeBeforeDescriptionMatches) {
  // Listed::always leaves out the two constraint commands, which the palette lists only while a
  // sketch is open.
  const std::vector<PaletteCommand> listed = palette_commands(standard_commands(), Listed::always);
  struct Case {
    QString query;
    QStringList titles;
  };
  const std::vector<Case> cases{
      // The command's own name first, then the rows whose description names sketches.
      {"sketch",
       {"Create Sketch", "Extrude", "Grid / Rectangular Pattern", "Revolve / Circular Pattern", "Linear Pattern"}},
      {"ext", {"Extrude", "Import CAD Design...", "Fillet"}},  // "external", "exterior" in their descriptions
      {"step", {"Export STEP", "Import CAD Design..."}},
      {"cyl", {"Cylinder"}},
      // Name prefixes in table order, then the descriptions that hold "ex" in table order.
      {"ex", {"Extrude", "Export STEP", "Export STL", "Open Design...", "Import CAD Design...", "Fillet"}},
      // A name that holds the query comes before an earlier row whose description holds it.
      {"cad", {"Import CAD Design...", "Save Design", "Open Design..."}},
      {"pattern", {"Grid / Rectangular Pattern", "Revolve / Circular Pattern", "Linear Pattern"}},
      {" BOX ", {"Box"}},
      // Words only a description holds still find their command.
      {"cut", {"Combine"}},
      {"printing", {"Export STL"}},
      {"xyz", {}},
      {"save_as", {"Save Design As..."}},  // through the command id
  };
  for (const Case& c : cases) {
    QStringList titles;
    // The filter returns indexes into the list it was given, not commands, so they must be looked
    // up in that same list.
    for (const std::size_t row : matching_commands(listed, c.query)) titles << listed[row].title;
    EXPECT_EQ(titles, c.titles) << c.query.toStdString();
  }
  // A blank query keeps the full table in its own order, rows 0 to 17; a query of spaces counts as
  // blank.
  std::vector<std::size_t> table_order(18);
  for (std::size_t i = 0; i < table_order.size(); ++i) table_order[i] = i;
  EXPECT_EQ(matching_commands(listed, ""), table_order);
  EXPECT_EQ(matching_commands(listed, "   "), table_order);
}

TEST(PaletteFilter, TableHoldsEighteenCommandsWithPictographDescriptions) {
  const std::vector<PaletteCommand> commands = palette_commands(standard_commands(), Listed::always);
  // Asserted before front(), back() and index 14 are read below.
  ASSERT_EQ(commands.size(), 18u);
  EXPECT_EQ(commands.front().id, "save");
  EXPECT_EQ(commands.back().id, "export_stl");
  for (const PaletteCommand& command : commands) {
    // Descriptions open with a pictograph and a space. The space is at index 1 for "⛙", one UTF-16
    // unit, and at index 2 for "💾", which takes two.
    EXPECT_FALSE(command.description.front().isLetterOrNumber()) << command.id.toStdString();
    EXPECT_GE(command.description.indexOf(' '), 1) << command.id.toStdString();
  }
  EXPECT_EQ(commands[14].description, "⛙ Boolean Join, Cut, or Intersect multiple bodies");
}

class PaletteTest : public testing::Test {
 protected:
  void SetUp() override {
    // The palette places itself by the pointer when it opens, so the pointer has to be set first.
    QCursor::setPos(500, 400);
    palette.show_at_cursor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
  }
  void TearDown() override { palette.hide(); }

  ShortcutSearchPalette palette{standard_commands()};
};

TEST_F(PaletteTest, OpensOverThePointerWithTheFullList) {
  test::save_artifact(palette.grab().toImage(), "shortcut_palette");
  EXPECT_EQ(palette.size(), QSize(360, 260));
  // With the pointer at (500, 400) the window's corner lands at (350, 350).
  EXPECT_EQ(palette.pos(), QCursor::pos() - QPoint(150, 50));
  EXPECT_EQ(palette.search_input->placeholderText(), "Search all tools (or press Esc to exit)...");
  ASSERT_EQ(palette.results_list->count(), 18);
  EXPECT_EQ(palette.results_list->item(0)->text(), "Save Design  —  💾 Save current CAD design to project file (.cvln)");
  // The command id travels in the item's user role, apart from the text shown; it is what
  // tool_selected emits.
  EXPECT_EQ(palette.results_list->item(0)->data(Qt::UserRole).toString(), "save");
  EXPECT_EQ(palette.results_list->currentRow(), 0);
  EXPECT_TRUE(palette.windowFlags().testFlag(Qt::FramelessWindowHint));
  // The window type is a group of bits, and Qt::ToolTip contains those of Qt::Popup, so the masked
  // value is compared as a whole.
  EXPECT_EQ(palette.windowFlags() & Qt::WindowType_Mask, Qt::Popup);
}

TEST_F(PaletteTest, TypingFiltersAndReopeningStartsAfresh) {
  QTest::keyClicks(palette.search_input, "pattern");
  EXPECT_EQ(row_titles(*palette.results_list),
            QStringList({"Grid / Rectangular Pattern", "Revolve / Circular Pattern", "Linear Pattern"}));
  // Filtering puts the selection back on the first match, so Return acts without an arrow key.
  EXPECT_EQ(palette.results_list->currentRow(), 0);
  palette.hide();
  // The query typed before hiding must not survive: the field is empty again and the 18 rows are
  // back.
  palette.show_at_cursor();
  EXPECT_TRUE(palette.search_input->text().isEmpty());
  EXPECT_EQ(palette.results_list->count(), 18);
}

TEST_F(PaletteTest, UpAndDownWrapAround) {
  // The keys go to the search field, which keeps the focus, yet they move the list's row: up from
  // 0 to 17, down from 17 to 0, then on to 1.
  QTest::keyClick(palette.search_input, Qt::Key_Up);
  EXPECT_EQ(palette.results_list->currentRow(), 17);
  QTest::keyClick(palette.search_input, Qt::Key_Down);
  EXPECT_EQ(palette.results_list->currentRow(), 0);
  QTest::keyClick(palette.search_input, Qt::Key_Down);
  EXPECT_EQ(palette.results_list->currentRow(), 1);
}

TEST_F(PaletteTest, ReturnRunsTheCommandWhoseNameWasTyped) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QTest::keyClicks(palette.search_input, "sketch");
  // value(0) gives an empty string for an empty list, so a filter that finds nothing fails the
  // comparison instead of stopping on a bad index.
  EXPECT_EQ(row_titles(*palette.results_list).value(0), "Create Sketch");
  QTest::keyClick(palette.search_input, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), "sketch");
  EXPECT_FALSE(palette.isVisible());
  EXPECT_EQ(palette.result(), QDialog::Accepted);
}

TEST_F(PaletteTest, ReturnEmitsTheChosenRowAndHides) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QTest::keyClicks(palette.search_input, "step");
  // "step" lists Export STEP and then Import CAD Design..., so one step down from row 0 picks
  // import_design.
  QTest::keyClick(palette.search_input, Qt::Key_Down);
  QTest::keyClick(palette.search_input, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), "import_design");
  EXPECT_FALSE(palette.isVisible());
  EXPECT_EQ(palette.result(), QDialog::Accepted);
}

TEST_F(PaletteTest, CombineIsEmittedLikeAnyOtherCommand) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QTest::keyClicks(palette.search_input, "cut");
  // Key_Enter is the keypad's key, which has to act like Key_Return. The query "cut" leaves
  // Combine as the only row.
  QTest::keyClick(palette.search_input, Qt::Key_Enter);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), "combine");
}

TEST_F(PaletteTest, EmptyListIgnoresArrowsAndReturn) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QTest::keyClicks(palette.search_input, "xyz");
  EXPECT_EQ(palette.results_list->count(), 0);
  // With no rows there is nothing to wrap to and nothing to choose, so the keys must leave the
  // palette open and silent.
  QTest::keyClick(palette.search_input, Qt::Key_Up);
  QTest::keyClick(palette.search_input, Qt::Key_Down);
  QTest::keyClick(palette.search_input, Qt::Key_Return);
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_TRUE(palette.isVisible());
}

TEST_F(PaletteTest, EscapeHidesAsRejected) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QTest::keyClick(palette.search_input, Qt::Key_Escape);
  EXPECT_FALSE(palette.isVisible());
  EXPECT_EQ(palette.result(), QDialog::Rejected);
  EXPECT_EQ(chosen.count(), 0);
}

TEST_F(PaletteTest, DoubleClickEmitsTheRowsCommand) {
  QSignalSpy chosen(&palette, &ShortcutSearchPalette::tool_selected);
  QListWidget* list = palette.results_list;
  // The rectangle is in the coordinates of the list's viewport, so the events below are sent to
  // the viewport and not to the list itself.
  const QRect row = list->visualItemRect(list->item(2));
  // Press, release, double-click, release, as a window system delivers a double click.
  const QPoint at = row.center();
  const QPoint global = list->viewport()->mapToGlobal(at);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event, so a release reports none held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
  }
  // The four events together must choose once: neither the first press and release nor the final
  // release may add an emission.
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), "open_design");
  EXPECT_FALSE(palette.isVisible());
}

TEST_F(PaletteTest, ListsTheConstraintsOnlyWhileASketchIsOpen) {
  const auto listed = [this] {
    QStringList ids;
    for (int row = 0; row < palette.results_list->count(); ++row)
      ids << palette.results_list->item(row)->data(Qt::UserRole).toString();
    return ids;
  };
  // The query stays in place while the sketch state changes, so set_sketch_open has to filter
  // again by itself for the next checks to pass.
  palette.search_input->setText("constraint");
  EXPECT_EQ(listed(), QStringList());
  palette.set_sketch_open(true);
  EXPECT_EQ(listed(), (QStringList{"horizontal", "vertical"}));
  palette.search_input->clear();
  // The two constraints follow the 18 permanent commands, at rows 18 and 19, so the earlier rows
  // keep their positions.
  EXPECT_EQ(palette.results_list->count(), 20);
  EXPECT_EQ(palette.results_list->item(18)->text(),
            "Horizontal Constraint  —  ⊟ Solve the sketch's horizontal constraints");
  palette.set_sketch_open(false);
  EXPECT_EQ(palette.results_list->count(), 18);
}

}  // namespace
}  // namespace corvalen::ui
