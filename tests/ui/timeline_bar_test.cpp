/*
 * Checks that the timeline row follows its document and that the row's controls act back on it.
 * The tests make a bar over a document and then change the history through the document, the roll
 * slots, a tile's menu or mouse events on the marker. They compare the document's marker index
 * with the place of the history handle in the layout, and the tile pointers from before and after
 * show whether the row was rebuilt or just restyled. Notification counts show how often a step
 * made the document report a change.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/document/document.h"
#include "core/features/primitive_features.h"
#include "core/project_file.h"
#include "core/temp_dir.h"
#include "support/artifacts.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_history_handle.h"
#include "ui/panels/timeline_index.h"
#include "ui/panels/timeline_node_widget.h"

namespace corvalen::ui {
namespace {

// Names run from "Box 1" and widths grow by 10, so tests can tell the boxes apart by name. The
// last argument of the add is true for the final box alone; a count of zero adds nothing.
void add_boxes(Document& document, int count) {
  for (int i = 1; i <= count; ++i) {
    const std::string name = "Box " + std::to_string(i);
    document.add_feature(
        std::make_unique<BoxFeature>(name, BoxParams{10.0 * i, 10.0, 10.0, 0.0, 0.0, 0.0, std::nullopt}), i == count);
  }
}

// Matches the full text, so an entry that carries a feature's name is found as "Edit Box 1"; gives
// null when no entry has that text.
QAction* menu_entry(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// Counts the notifications of a document, that is its recomputes and clears.
struct NotificationCounter {
  explicit NotificationCounter(Document& document) {
    // The callback holds its own share of the count, so the document can still call it after this
    // counter is gone. The member's initializer runs before the constructor body, so the pointer
    // is already set when it is captured.
    document.add_change_callback([count = count] { ++*count; });
  }
  std::shared_ptr<int> count = std::make_shared<int>(0);
};

TEST(TimelineIndex, PositionsMapToMarkerIndicesWithHalvesToEven) {
  // The cases fit (x - 4) / 96, rounded and then held between 0 and the number of features. So 52
  // gives 0.5 and goes to 0, 148 gives 1.5 and goes to 2, and 244 gives 2.5 and goes back to 2,
  // while 245 is just past the half and goes to 3.
  const struct {
    double x;
    int features;
    int index;
  } cases[] = {
      {52, 3, 0},    {148, 3, 2},                            // halves go to the even index
      {100, 3, 1},   {4, 3, 0},   {292, 3, 3}, {-50, 3, 0},  // left of the row
      {10000, 3, 3},                                         // beyond the last tile
      {500, 0, 0},   {-1, 0, 0},                             // empty history
      {244, 5, 2},   {245, 5, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(marker_index_from_x(c.x, c.features), c.index) << "x " << c.x << " with " << c.features;
  }
}

class TimelineBarTest : public ::testing::Test {
 protected:
  // Being a fixture member, the document outlives the bar that each test makes as a local.
  Document document;
};

TEST_F(TimelineBarTest, EmptyHistoryShowsTheHintAndRollsNothing) {
  TimelineBar bar(document);
  // Registered after the bar is built, so the count covers what the roll calls below cause.
  NotificationCounter notifications(document);
  EXPECT_TRUE(bar.node_widgets.isEmpty());
  auto* hint = qobject_cast<QLabel*>(bar.nodes_layout->itemAt(0)->widget());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "No features yet. Create a Sketch or Solid to begin.");
  // An index of -1 means the handle is not in the layout at all while the hint stands there.
  EXPECT_EQ(bar.nodes_layout->indexOf(bar.history_handle), -1);
  bar.on_roll_first();
  bar.on_roll_prev();
  bar.on_roll_next();
  bar.on_roll_last();
  EXPECT_EQ(bar.history_handle->calc_index_from_x(400), 0);
  EXPECT_EQ(document.timeline_index, 0);
  EXPECT_EQ(*notifications.count, 0);
}

TEST_F(TimelineBarTest, SameIdsKeepTheirTilesAndOnlyRestyle) {
  add_boxes(document, 3);
  TimelineBar bar(document);
  ASSERT_EQ(bar.node_widgets.size(), 3);
  // A copy of the pointers: comparing it later proves that the very same widgets are still in the
  // row, not equal-looking new ones.
  const QList<TimelineNodeWidget*> tiles = bar.node_widgets;
  EXPECT_EQ(bar.nodes_layout->indexOf(bar.history_handle), 3);

  // With the marker at 1, one tile is active and the handle sits behind it, so its layout index
  // equals the marker index.
  document.set_timeline_index(1);
  EXPECT_EQ(bar.node_widgets, tiles);
  EXPECT_EQ(bar.nodes_layout->indexOf(bar.history_handle), 1);
  EXPECT_TRUE(tiles[0]->is_active);
  EXPECT_FALSE(tiles[1]->is_active);
  EXPECT_FALSE(tiles[2]->is_active);
  EXPECT_TRUE(tiles[1]->styleSheet().contains("dashed"));
  EXPECT_FALSE(tiles[0]->styleSheet().contains("dashed"));

  document.recompute();
  EXPECT_EQ(bar.node_widgets, tiles);

  bar.on_roll_first();
  EXPECT_EQ(bar.nodes_layout->indexOf(bar.history_handle), 0);
  bar.on_roll_last();
  EXPECT_EQ(document.timeline_index, 3);
  EXPECT_EQ(bar.node_widgets, tiles);
}

TEST_F(TimelineBarTest, AddedFeatureRebuildsTheRowInHistoryOrder) {
  add_boxes(document, 2);
  TimelineBar bar(document);
  // The marker stands between the two boxes, so the new cylinder goes in at index 1, the marker
  // moves on to 2, and Box 2 stays rolled back at index 2.
  document.set_timeline_index(1);
  document.add_feature(std::make_unique<CylinderFeature>("Cylinder 1"));
  ASSERT_EQ(bar.node_widgets.size(), 3);
  EXPECT_EQ(bar.node_widgets[1]->feature_name, "Cylinder 1");
  EXPECT_EQ(bar.node_widgets[1]->feature_id.toStdString(), document.features[1]->feature_id);
  EXPECT_EQ(bar.nodes_layout->indexOf(bar.history_handle), 2);
  EXPECT_FALSE(bar.node_widgets[2]->is_active);
}

TEST_F(TimelineBarTest, ContextMenuRollsEditsAndDeletes) {
  add_boxes(document, 3);
  TimelineBar bar(document);
  QSignalSpy edits(&bar, &TimelineBar::edit_feature_requested);
  // The menu gets no parent, so the unique_ptr is its sole owner.
  std::unique_ptr<QMenu> menu(create_timeline_node_menu(*bar.node_widgets[0], nullptr));
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "--" : action->text());
  EXPECT_EQ(texts, (QStringList{"Edit Box 1", "Roll History Marker Here", "--", "Delete Feature"}));

  // Rolling to a tile puts the marker behind it, so the tile at index 0 gives marker index 1 and
  // stays active itself.
  menu_entry(*menu, "Roll History Marker Here")->trigger();
  EXPECT_EQ(document.timeline_index, 1);
  EXPECT_TRUE(bar.node_widgets[0]->is_active);
  EXPECT_FALSE(bar.node_widgets[1]->is_active);
  EXPECT_FALSE(bar.node_widgets[2]->is_active);

  // The menu made before the roll still works, and its edit request carries the feature's id, not
  // its name.
  menu_entry(*menu, "Edit Box 1")->trigger();
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits[0][0].toString().toStdString(), document.features[0]->feature_id);

  std::unique_ptr<QMenu> last_menu(create_timeline_node_menu(*bar.node_widgets[2], nullptr));
  // Copied before the deletion, to show afterwards that Box 3 went and Box 2 kept its place,
  // although both lay beyond the marker.
  const std::string second_id = document.features[1]->feature_id;
  menu_entry(*last_menu, "Delete Feature")->trigger();
  ASSERT_EQ(document.features.size(), 2u);
  EXPECT_EQ(document.features[1]->feature_id, second_id);
  EXPECT_EQ(bar.node_widgets.size(), 2);
}

TEST_F(TimelineBarTest, DeletingTheOnlyFeatureBringsBackTheHint) {
  add_boxes(document, 1);
  TimelineBar bar(document);
  // A QPointer turns null when its widget is destroyed, which lets the test tell a scheduled
  // deletion from a finished one.
  QPointer<TimelineNodeWidget> tile = bar.node_widgets[0];
  std::unique_ptr<QMenu> menu(create_timeline_node_menu(*tile, nullptr));
  menu_entry(*menu, "Delete Feature")->trigger();

  EXPECT_TRUE(document.features.empty());
  EXPECT_TRUE(bar.node_widgets.isEmpty());
  EXPECT_FALSE(tile.isNull()) << "a tile deleted from its own menu is only scheduled for deletion";
  // No event loop runs here, so the deferred deletions have to be delivered by hand before the
  // tile can go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tile.isNull());
  auto* hint = qobject_cast<QLabel*>(bar.nodes_layout->itemAt(0)->widget());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "No features yet. Create a Sketch or Solid to begin.");
}

TEST_F(TimelineBarTest, ReopeningTheSameProjectKeepsTilesReadingNoFreedFeature) {
  add_boxes(document, 3);
  testing::TempDir folder;
  const std::string path = folder.file("three boxes.cvln");
  ASSERT_TRUE(save_project(document, path).ok);
  TimelineBar bar(document);
  QSignalSpy edits(&bar, &TimelineBar::edit_feature_requested);
  const QList<TimelineNodeWidget*> tiles = bar.node_widgets;

  // The second round matters: by then the tiles have already outlived one full set of feature
  // objects, so a pointer kept from the first load would show up here.
  for (int reopen = 0; reopen < 2; ++reopen) {
    const BaseFeature* old_first = document.features[0].get();
    ASSERT_TRUE(load_project(path, document).ok);
    EXPECT_NE(document.features[0].get(), old_first);  // new feature objects under the same ids
    ASSERT_EQ(bar.node_widgets, tiles);
    std::unique_ptr<QMenu> menu(create_timeline_node_menu(*bar.node_widgets[1], nullptr));
    EXPECT_EQ(menu->actions().front()->text(), "Edit Box 2");
    menu_entry(*menu, "Edit Box 2")->trigger();
    menu_entry(*menu, "Roll History Marker Here")->trigger();
    // Box 2 is the second feature, so rolling to it puts the marker at 2.
    EXPECT_EQ(document.timeline_index, 2);
  }
  ASSERT_EQ(edits.count(), 2);
  EXPECT_EQ(edits[1][0].toString().toStdString(), document.features[1]->feature_id);
}

TEST_F(TimelineBarTest, DoubleClickAsksForAnEditOnce) {
  add_boxes(document, 2);
  TimelineBar bar(document);
  bar.resize(800, 56);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  TimelineNodeWidget* tile = bar.node_widgets[1];
  QSignalSpy clicks(tile, &TimelineNodeWidget::clicked);
  QSignalSpy edits(&bar, &TimelineBar::edit_feature_requested);
  QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(46, 21));
  // A double click also contains ordinary presses, so the number of clicks is left open, while the
  // edit must be asked for exactly once.
  EXPECT_GE(clicks.count(), 1);
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits[0][0].toString().toStdString(), document.features[1]->feature_id);
}

// Sends a drag step to the marker with the pointer at `row_x` in the node row.
void move_marker_to(TimelineHistoryHandle& handle, int row_x) {
  // The handle moves along the row with the marker, so its position is read afresh for each step
  // to turn the row position into a local one.
  const QPointF local(row_x - handle.x(), 20);
  // A move event has no button of its own; the held left button goes in the separate set of
  // pressed buttons. Sending it directly means the drag step is handled before this function
  // returns.
  QMouseEvent move(QEvent::MouseMove, local, handle.mapToGlobal(local), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&handle, &move);
}

TEST_F(TimelineBarTest, DraggingTheMarkerRecomputesOncePerIndexChange) {
  add_boxes(document, 4);
  TimelineBar bar(document);
  bar.resize(900, 56);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  TimelineHistoryHandle& handle = *bar.history_handle;
  const QList<TimelineNodeWidget*> tiles = bar.node_widgets;
  NotificationCounter notifications(document);

  QTest::mousePress(&handle, Qt::LeftButton, {}, QPoint(7, 20));
  EXPECT_TRUE(handle.is_dragging);
  EXPECT_EQ(*notifications.count, 0);
  test::save_artifact(bar.grab().toImage(), "timeline_marker_dragged");

  // The notification column is a running total that grows when the marker index changes. At 300
  // the index goes from 4 to 3 and counts one; 290 still rounds to 3 and adds nothing. 196 and 150
  // both give 2, and 60 gives 1. Positions off either end are held at 0 and 4.
  const struct {
    int row_x;
    int marker;
    int notifications;
  } steps[] = {{300, 3, 1}, {290, 3, 1}, {196, 2, 2}, {150, 2, 2}, {60, 1, 3}, {-20, 0, 4}, {2000, 4, 5}};
  for (const auto& step : steps) {
    move_marker_to(handle, step.row_x);
    EXPECT_EQ(document.timeline_index, step.marker) << "at x " << step.row_x;
    EXPECT_EQ(*notifications.count, step.notifications) << "at x " << step.row_x;
    EXPECT_EQ(bar.nodes_layout->indexOf(&handle), step.marker);
  }
  move_marker_to(handle, 150);
  test::save_artifact(bar.grab().toImage(), "timeline_rolled_back");
  QTest::mouseRelease(&handle, Qt::LeftButton, {}, QPoint(7, 20));
  EXPECT_FALSE(handle.is_dragging);
  EXPECT_EQ(bar.node_widgets, tiles);

  // Position 400 would map to index 4 while the marker stands at 2, so a handle still dragging
  // would add a notification here.
  const int before = *notifications.count;
  move_marker_to(handle, 400);  // no longer dragging
  EXPECT_EQ(*notifications.count, before);
}

}  // namespace
}  // namespace corvalen::ui
