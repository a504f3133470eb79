/*
 * Exercises undo and redo of the sketch manager. Undo works in stages: a pending click is
 * cancelled first, then the newest snapshot is restored, and once the snapshots are used up the
 * action history is replayed backwards. Restoring a snapshot puts copies in place of the shapes,
 * so pointers taken earlier no longer belong to the sketch, while a history replay changes the
 * existing objects. Several tests clear undo_stack by hand to reach the replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_manager.h"
#include "sketch_manager_probe.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::draw_line;
using testing::draw_rect;
using testing::fillet_first_corner;

// Every reference of the rectangle is to an object of the sketch's own lists.
void expect_rect_shared(const SketchManager& sketch, const RectPtr& rect) {
  // A failed assert leaves just this helper, not the calling test; it guards the indexing below.
  ASSERT_EQ(rect->points.size(), 4u);
  EXPECT_EQ(rect->p1, rect->points[0]);
  EXPECT_EQ(rect->p2, rect->points[2]);
  for (std::size_t i = 0; i < 4; ++i) {
    const LinePtr& edge = rect->lines[i];
    EXPECT_TRUE(contains(sketch.lines, edge));
    EXPECT_TRUE(contains(sketch.points, rect->points[i]));
    EXPECT_EQ(edge->p1, rect->points[i]);
    // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0.
    EXPECT_EQ(edge->p2, rect->points[(i + 1) % 4]);
    EXPECT_EQ(edge->parent_rect(), SketchEntity{rect});
    // The edge's own link and the sketch's lookup must name the same rectangle.
    EXPECT_EQ(sketch.get_parent_container(edge), SketchEntity{rect});
  }
}

TEST(SketchUndo, SharingSurvivesUndoAndRedo) {
  SketchManager sketch;
  const RectPtr original = draw_rect(sketch, 0, 0, 40, 20);
  // Pushed directly into the list before the second rectangle is drawn, so the snapshot taken for
  // that drawing contains it.
  sketch.dimensions.push_back(std::make_shared<SketchDimension>(original->lines[0], SketchEntity{}, 40.0));
  draw_rect(sketch, 100, 0, 140, 20);

  ASSERT_TRUE(sketch.undo());
  ASSERT_EQ(sketch.rects.size(), 1u);
  const RectPtr rect = sketch.rects[0];
  // The restored rectangle is a different object with the same rect_id, so the id is what
  // identifies a shape across an undo.
  EXPECT_NE(rect, original);
  EXPECT_EQ(rect->rect_id, original->rect_id);
  expect_rect_shared(sketch, rect);
  // Constraints and dimensions have to follow the copies; a reference to the old edge would no
  // longer affect the sketch.
  EXPECT_EQ(sketch.constraints[0].entities[0], SketchEntity{rect->lines[0]});
  EXPECT_EQ(sketch.dimensions[0]->entity1, SketchEntity{rect->lines[0]});

  // Moving one corner moves both edges that meet there.
  rect->points[1]->u = 50;
  EXPECT_DOUBLE_EQ(rect->lines[0]->p2->u, 50);
  EXPECT_DOUBLE_EQ(rect->lines[1]->p1->u, 50);
  EXPECT_DOUBLE_EQ(rect->lines[0]->length(), 50);

  // Redo brings back the state that was undone, with the same sharing.
  ASSERT_TRUE(sketch.redo());
  ASSERT_EQ(sketch.rects.size(), 2u);
  for (const RectPtr& r : sketch.rects) expect_rect_shared(sketch, r);
  // The corner was moved to 50 after the undo, but redo returns the state saved when undo ran,
  // where it was at 40. Editing a restored shape therefore does not reach into the saved states.
  EXPECT_DOUBLE_EQ(sketch.rects[0]->points[1]->u, 40);
  EXPECT_FALSE(sketch.redo());
}

// Each creator's undo gives back the sketch before its clicks: the clicked points go, a point another shape
// already used stays, and redo brings the shape back with its points.
TEST(SketchUndo, ACreatorsUndoTakesItsClickedPoints) {
  const struct {
    const char* what;
    std::function<void(SketchManager&)> create;
  } cases[] = {
      {"rectangle", [](SketchManager& s) { draw_rect(s, 0, 0, 40, 20); }},
      {"centre rectangle",
       [](SketchManager& s) { s.add_center_rectangle(s.add_point(0, 0), s.add_point(10, 5)); }},
      {"circle", [](SketchManager& s) { s.add_circle(s.add_point(5, 5), 3); }},
      {"slot", [](SketchManager& s) { s.add_slot(s.add_point(0, 0), s.add_point(20, 0), 15); }},
      {"polygon", [](SketchManager& s) { s.add_polygon(s.add_point(50, 50), 10, 6); }},
      {"ellipse", [](SketchManager& s) { s.add_ellipse(s.add_point(0, 0), 4, 2); }},
      {"arc", [](SketchManager& s) { s.add_arc(s.add_point(0, 0), s.add_point(5, 5), s.add_point(10, 0)); }},
      {"text", [](SketchManager& s) { s.add_text("A", s.add_point(1, 1)); }},
      {"line from an existing end", [](SketchManager& s) {
         // Clicks one new point and shares the other with the line already there, so undo may take
         // just the new one.
         s.add_line_segment(s.lines.front()->p2, s.add_point(90, 90));
       }},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    // This line must outlive each undo below, which shows that nothing beyond the new shape is
    // taken.
    draw_line(sketch, -50, -50, -40, -50);
    const std::size_t points = sketch.points.size();
    c.create(sketch);
    // Counts the points after creation, including those the creator adds itself, for the
    // comparison after redo.
    const std::size_t made = sketch.points.size();
    ASSERT_TRUE(sketch.undo()) << c.what;
    EXPECT_EQ(sketch.points.size(), points) << c.what;
    EXPECT_EQ(sketch.lines.size(), 1u) << c.what;
    ASSERT_TRUE(sketch.redo()) << c.what;
    EXPECT_EQ(sketch.points.size(), made) << c.what;
  }
}

TEST(SketchUndo, AtMostFiftySnapshots) {
  SketchManager sketch;
  for (int i = 0; i < 51; ++i) draw_line(sketch, i * 10, 0, i * 10 + 5, 7);
  // 51 lines ask for 51 snapshots, so the oldest one, of the empty sketch, is dropped.
  EXPECT_EQ(sketch.undo_stack.size(), 50u);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(sketch.undo());
  // The oldest snapshot held the first line: the empty sketch is gone from the stack.
  EXPECT_EQ(sketch.lines.size(), 1u);
  EXPECT_TRUE(sketch.undo_stack.empty());
  // Each of the 50 undos stored the state it left, ready for redo.
  EXPECT_EQ(sketch.redo_stack.size(), 50u);
  // That snapshot was taken before the second line's clicks: only the first line's ends are left.
  ASSERT_EQ(sketch.points.size(), 2u);
  // The history restored with it still lists the first line, which is removed with its own end.
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.lines.empty());
  EXPECT_EQ(sketch.points.size(), 1u);
  // Snapshots and history are both used up, although one point remains in the sketch.
  EXPECT_FALSE(sketch.undo());
}

TEST(SketchUndo, ANewEditEmptiesRedo) {
  SketchManager sketch;
  draw_line(sketch, 0, 0, 10, 0);
  ASSERT_TRUE(sketch.undo());
  EXPECT_EQ(sketch.redo_stack.size(), 1u);
  // Once the sketch has taken a new direction, the undone line can no longer be brought back.
  sketch.add_circle(sketch.add_point(5, 5), 3);
  EXPECT_TRUE(sketch.redo_stack.empty());
  EXPECT_FALSE(sketch.redo());
}

TEST(SketchUndo, ACompositeEditIsOneStep) {
  SketchManager sketch;
  draw_line(sketch, 0, 0, 10, 0);
  sketch.add_polygon(sketch.add_point(50, 50), 10, 6);
  // One snapshot for the line and one for the whole polygon, although the polygon is made of six
  // sides.
  EXPECT_EQ(sketch.undo_stack.size(), 2u);
  // The depth must be back at zero once the polygon is done, so that the composite edit is closed.
  EXPECT_EQ(SketchManagerProbe::composite_depth(sketch), 0);
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.polygons.empty());
  EXPECT_EQ(sketch.lines.size(), 1u);
  EXPECT_EQ(sketch.points.size(), 2u);  // the line's ends: the polygon's clicked centre went with it
}

TEST(SketchUndo, APendingClickIsCancelledFirst) {
  SketchManager sketch;
  draw_rect(sketch, 0, 0, 40, 20);
  sketch.temp_start_point = sketch.add_point(60, 0);
  // This undo uses up no snapshot: the rectangle stays and takes a second undo to remove.
  ASSERT_TRUE(sketch.undo());
  EXPECT_EQ(sketch.temp_start_point, nullptr);
  EXPECT_EQ(sketch.rects.size(), 1u);
  EXPECT_EQ(sketch.points.size(), 4u);  // the pending click's point went with it
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.rects.empty());
  EXPECT_TRUE(sketch.points.empty());
}

TEST(SketchUndo, RestoringClearsThePendingClick) {
  SketchManager sketch;
  // Captured and restored directly, without going through undo, so the restore itself has to drop
  // the pending click. Its point is not part of the restored state.
  const SketchSnapshot empty = sketch.capture_snapshot();
  sketch.temp_start_point = sketch.add_point(1, 1);
  sketch.restore_snapshot(empty);
  EXPECT_EQ(sketch.temp_start_point, nullptr);
  EXPECT_TRUE(sketch.points.empty());
}

TEST(SketchUndo, HistoryReplayAfterTheSnapshotsRemovesTheRestoredShape) {
  SketchManager sketch;
  draw_rect(sketch, 0, 0, 40, 20);
  draw_line(sketch, 50, 0, 60, 0);
  ASSERT_TRUE(sketch.undo());
  sketch.undo_stack.clear();  // as if the cap had dropped it
  // The rectangle is now a restored copy, so the replay works only if its history entry refers to
  // that copy and not to the object first drawn.
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.rects.empty());
  EXPECT_TRUE(sketch.lines.empty());
  EXPECT_TRUE(sketch.points.empty());
  EXPECT_TRUE(sketch.constraints.empty());
}

TEST(SketchUndo, AHistoryEntryWhoseShapeIsGoneIsNotReplayed) {
  SketchManager sketch;
  draw_rect(sketch, 0, 0, 40, 20);
  sketch.undo_stack.clear();
  sketch.rects.clear();  // dissolved, as a fillet does
  // Undo reports that nothing was done, yet the stale entry is consumed, so it cannot block a
  // later undo. The loose edges and points are left alone.
  EXPECT_FALSE(sketch.undo());
  EXPECT_EQ(sketch.lines.size(), 4u);
  EXPECT_EQ(sketch.points.size(), 4u);
  EXPECT_TRUE(sketch.action_history.empty());
}

TEST(SketchUndo, FilletReversalFromTheHistory) {
  SketchManager sketch;
  const RectPtr rect = draw_rect(sketch, 0, 0, 40, 20);
  const auto record = fillet_first_corner(sketch, rect);
  sketch.undo_stack.clear();
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.arcs.empty());
  // The original pointers can be checked here because the replay repairs the edges in place,
  // giving both their old corner back.
  EXPECT_EQ(rect->lines[0]->p1, record->pv);
  EXPECT_EQ(rect->lines[3]->p2, record->pv);
  EXPECT_EQ(sketch.rects, std::vector<RectPtr>{rect});
  // The fillet had raised the count to 7; its three own points go and the four corners stay.
  EXPECT_EQ(sketch.points.size(), 4u);
  EXPECT_TRUE(contains(sketch.points, record->pv));
}

TEST(SketchUndo, AFilletEntryWhoseArcIsGoneIsNotReplayed) {
  SketchManager sketch;
  const RectPtr rect = draw_rect(sketch, 0, 0, 40, 20);
  const auto record = fillet_first_corner(sketch, rect);
  sketch.undo_stack.clear();
  sketch.arcs.clear();
  EXPECT_FALSE(sketch.undo());
  // With no arc to remove, the whole reversal is skipped: the edge stays trimmed and the rectangle
  // is not put back.
  EXPECT_EQ(rect->lines[0]->p1, record->points[0]);
  EXPECT_TRUE(sketch.rects.empty());
}

TEST(SketchUndo, ResetEmptiesEverything) {
  SketchManager sketch;
  draw_rect(sketch, 0, 0, 40, 20);
  // Undoing and then drawing again runs both stacks through use before the reset.
  sketch.undo();
  draw_line(sketch, 0, 0, 5, 5);
  sketch.logos.push_back({{"type", "svg_logo"}});
  sketch.temp_start_point = sketch.add_point(1, 1);
  sketch.reset();
  EXPECT_TRUE(sketch.points.empty());
  EXPECT_TRUE(sketch.lines.empty());
  EXPECT_TRUE(sketch.logos.empty());
  EXPECT_TRUE(sketch.action_history.empty());
  EXPECT_TRUE(sketch.undo_stack.empty());
  EXPECT_EQ(sketch.temp_start_point, nullptr);
  // With no pending click, snapshot or history entry left, undo has nothing to act on.
  EXPECT_FALSE(sketch.undo());
}

}  // namespace
}  // namespace corvalen
