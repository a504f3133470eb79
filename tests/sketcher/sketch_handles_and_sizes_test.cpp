/*
 * Checks which objects a sketch manager counts as its own, and how edits of lengths, radii and
 * distances change them. Ownership goes by object identity, so an equal copy, another manager's
 * object or a handle taken before an undo is not held. The size tests change geometry through such
 * handles, then look at the shape, its driven dimensions and the undo stack. After an undo they
 * fetch the object from the sketch again, because the old handle still shows the edited state.
 */
#include <gtest/gtest.h>

#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::expect_at;
using testing::projected_line;
using testing::rectangle;

// One entity of every kind, each made by its creator.
std::vector<SketchEntity> one_of_each(SketchManager& sketch) {
  // Made ahead of the list because both the rectangle and one of its edges go into it. Callers
  // rely on the order: entry 0 is a point and entry 1 this rectangle.
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  return {sketch.add_point(90, 90),
          rect,
          rect->lines[1],
          sketch.add_center_rectangle(sketch.add_point(100, 0), sketch.add_point(110, 5)),
          sketch.add_circle(sketch.add_point(-50, 0), 5),
          sketch.add_slot(sketch.add_point(0, 60), sketch.add_point(20, 60), 15),
          sketch.add_polygon(sketch.add_point(-50, 50), 8),
          sketch.add_ellipse(sketch.add_point(50, 50), 6, 3),
          sketch.add_arc(sketch.add_point(0, -30), sketch.add_point(10, -20), sketch.add_point(20, -30)),
          sketch.add_text("AB", sketch.add_point(60, -40))};
}

TEST(SketchHandles, TheSketchHoldsItsOwnObjectsOnly) {
  SketchManager sketch;
  const std::vector<SketchEntity> entities = one_of_each(sketch);
  for (const SketchEntity& e : entities) EXPECT_TRUE(sketch.holds(e)) << entity_id(e);
  // An empty entity and an entity wrapping a null point are both answered with false.
  EXPECT_FALSE(sketch.holds(SketchEntity{}));
  EXPECT_FALSE(sketch.holds(SketchEntity{PointPtr{}}));
  // An equal copy is another object.
  EXPECT_FALSE(sketch.holds(std::make_shared<SketchPoint>(*entity_as<SketchPoint>(entities[0]))));

  SketchManager other;
  EXPECT_FALSE(other.holds(entities[1]));

  const DimensionPtr dim = sketch.add_dimension(entities[1], {}, 0, false, "rect_w", UV{20, -10});
  EXPECT_TRUE(sketch.holds(dim));
  EXPECT_FALSE(sketch.holds(DimensionPtr{}));
  EXPECT_FALSE(other.holds(dim));
}

// An undo restores copies: every handle taken before it names an object the sketch no longer holds.
TEST(SketchHandles, HandlesFromBeforeAnUndoAreNotHeld) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  const CirclePtr circle = sketch.add_circle(sketch.add_point(-50, 0), 5);
  const DimensionPtr dim = sketch.add_dimension(rect, {}, 0, false, "rect_w", UV{20, -10});
  // Only the dimension, the last step, is taken back. The rectangle and circle are older and
  // survive, yet their handles go stale as well.
  ASSERT_TRUE(sketch.undo());
  for (const SketchEntity& e : {SketchEntity{rect}, SketchEntity{rect->lines[0]}, SketchEntity{circle}})
    EXPECT_FALSE(sketch.holds(e)) << entity_id(e);
  EXPECT_FALSE(sketch.holds(dim));
  ASSERT_EQ(sketch.rects.size(), 1u);
  EXPECT_TRUE(sketch.holds(sketch.rects[0]));
  EXPECT_TRUE(sketch.holds(sketch.rects[0]->lines[2]));
}

TEST(SketchHandles, ForeignPatternSeedsAreIgnored) {
  SketchManager sketch;
  const RectPtr own = rectangle(sketch, 0, 0, 10, 10);
  SketchManager other;
  const CirclePtr foreign = other.add_circle(other.add_point(0, 0), 5);
  // The foreign circle is dropped and the sketch's own rectangle still goes through, so one bad
  // seed does not spoil the selection.
  EXPECT_EQ(sketch.get_patternable_entities({foreign, own}), (std::vector<SketchEntity>{own}));
  EXPECT_TRUE(sketch.get_patternable_entities({foreign}).empty());
  EXPECT_TRUE(sketch.create_linear_pattern({foreign}).empty());
  EXPECT_EQ(sketch.circles.size(), 0u);

  // Holding the old rectangle keeps it alive, so the restored one cannot land at the same address
  // and pass for it.
  const RectPtr stale = own;
  ASSERT_TRUE(sketch.undo());  // the rectangle is restored as a new object
  EXPECT_TRUE(sketch.get_patternable_entities({stale}).empty());
}

TEST(SketchSizes, LineLength) {
  const struct {
    const char* what;
    UV p1, p2;
    double length;
    // The first point stays and the second moves along the line: (6, 8) is 10 long, so length 20
    // doubles it to (12, 16). Lengths under 0.5 are raised to 0.5.
    UV p2_after;
  } cases[] = {
      {"10 to 20 keeps the first point", {0, 0}, {6, 8}, 20, {12, 16}},
      {"a tiny run counts as none", {5, 5}, {5.0004, 15}, 30, {5, 35}},
      {"below the floor", {0, 0}, {10, 0}, 0.1, {0.5, 0}},
      {"shortening", {2, 2}, {2, -18}, 5, {2, -3}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    // Both lines use this point, so the edit has to move it in place; replacing it would part the
    // second line from the first.
    const PointPtr shared_end = sketch.add_point(c.p2.u, c.p2.v);
    const LinePtr line = sketch.add_line_segment(sketch.add_point(c.p1.u, c.p1.v), shared_end);
    const LinePtr next = sketch.add_line_segment(shared_end, sketch.add_point(50, 50));
    const DimensionPtr driven = sketch.add_dimension(line, {}, 0, true, "line_l");
    // Counted after the dimension is added, so that the difference below belongs to the length
    // edit alone.
    const std::size_t snapshots = sketch.undo_stack.size();
    ASSERT_TRUE(sketch.update_line_length(line, c.length)) << c.what;
    expect_at(*line->p1, c.p1.u, c.p1.v, c.what);
    // In the tiny-run case the 0.0004 is dropped, so u stays 5 and does not grow to 5.0012. The
    // run still counts in the old length, which leaves v about 2.4e-8 short of 35, hence the wider
    // tolerance.
    EXPECT_NEAR(line->p2->u, c.p2_after.u, 1e-6) << c.what;  // scaled by the length with the tiny run in it
    EXPECT_NEAR(line->p2->v, c.p2_after.v, 1e-6) << c.what;
    EXPECT_EQ(next->p1, line->p2) << c.what;
    EXPECT_NEAR(driven->value, line->length(), 1e-9) << c.what;
    EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1) << c.what;
    ASSERT_TRUE(sketch.undo()) << c.what;
    // Undo puts new objects in the sketch, so the restored end is read from sketch.lines and not
    // through the old handle.
    expect_at(*sketch.lines[0]->p2, c.p2.u, c.p2.v, c.what);
  }
}

TEST(SketchSizes, ShapeEdgesSetTheirShapeOrNothing) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.update_line_length(rect->lines[1], 35));  // upright edge: the height
  EXPECT_DOUBLE_EQ(rect->width(), 40);
  EXPECT_DOUBLE_EQ(rect->height(), 35);
  ASSERT_TRUE(sketch.update_line_length(rect->lines[0], 0.2));  // floor on the width
  EXPECT_DOUBLE_EQ(rect->width(), 0.5);

  // Centre (100, 0) and corner (110, 5) give a 20 x 10 shape; setting an edge to 30 changes the
  // width and leaves the height at 10.
  const CenterRectPtr crect = sketch.add_center_rectangle(sketch.add_point(100, 0), sketch.add_point(110, 5));
  ASSERT_TRUE(sketch.update_line_length(crect->lines[0], 30));
  EXPECT_DOUBLE_EQ(crect->width(), 30);
  EXPECT_DOUBLE_EQ(crect->height(), 10);

  const PolygonPtr polygon = sketch.add_polygon(sketch.add_point(-50, 50), 8);
  // A refused edit must leave the undo stack as it was, or the next undo would appear to do
  // nothing.
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_FALSE(sketch.update_line_length(polygon->lines[0], 30));
  EXPECT_DOUBLE_EQ(polygon->radius, 8);
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);

  const PointPtr p = sketch.add_point(7, 7);
  // With one point as both ends the line has no direction to stretch along, so the edit is
  // refused.
  EXPECT_FALSE(sketch.update_line_length(sketch.add_line_segment(p, p), 10));
  EXPECT_FALSE(sketch.update_line_length(nullptr, 10));
}

TEST(SketchSizes, CircleRadius) {
  SketchManager sketch;
  const CirclePtr circle = sketch.add_circle(sketch.add_point(0, 0), 5);
  const DimensionPtr driven = sketch.add_dimension(circle, {}, 0, true, "circle_d");
  const std::size_t snapshots = sketch.undo_stack.size();
  ASSERT_TRUE(sketch.update_circle_radius(circle, 12.5));
  EXPECT_DOUBLE_EQ(circle->radius, 12.5);
  // The dimension shows the diameter, 2 * 12.5 = 25, while the edit takes a radius.
  EXPECT_DOUBLE_EQ(driven->value, 25.0);
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  // Zero is raised to a radius of 0.25, a diameter of 0.5, and the edit still succeeds.
  ASSERT_TRUE(sketch.update_circle_radius(circle, 0.0));
  EXPECT_DOUBLE_EQ(circle->radius, 0.25);
  // One undo for each of the two radius edits brings back the 5 the circle was drawn with.
  ASSERT_TRUE(sketch.undo());
  ASSERT_TRUE(sketch.undo());
  EXPECT_DOUBLE_EQ(sketch.circles[0]->radius, 5.0);
  EXPECT_FALSE(sketch.update_circle_radius(nullptr, 3));
}

// Each distance edit reports only its own move.
TEST(SketchSizes, TheLastTranslationIsThisEditsOnly) {
  SketchManager sketch;
  const LinePtr ground = projected_line(sketch, 0, 0, 100, 0);
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 10), sketch.add_point(20, 10));
  // The line lies 10 above the ground line and has to end 4 above it, so it moves by (0, -6).
  ASSERT_TRUE(sketch.constrain_distance_to_edge(line, ground, 4));
  ASSERT_TRUE(sketch.last_translation.has_value());
  expect_at(*sketch.last_translation, 0, -6);

  const RectPtr rect = rectangle(sketch, 0, 30, 40, 50);
  // Opposite edges of one rectangle go from 20 to 30 apart by changing its height, so the (0, -6)
  // of the edit before must be cleared.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[0], rect->lines[2], 30));  // a resize
  EXPECT_FALSE(sketch.last_translation.has_value());

  // Succeeds first so that a translation is set again; the refused edit between two projected
  // lines then has something to clear.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(line, ground, 8));
  EXPECT_FALSE(sketch.constrain_distance_to_edge(ground, projected_line(sketch, 0, 5, 9, 5), 3));
  EXPECT_FALSE(sketch.last_translation.has_value());
}

}  // namespace
}  // namespace corvalen
