/*
 * Checks how a mouse position on the screen is turned into a sketch entity or a dimension, where
 * the lines and the label of a dimension are drawn, and from which point of an entity a dimension
 * is measured. A SketchScreen maps plane points in mm to pixels; at() puts the mouse on the image
 * of a plane point, and the scale in px per mm turns distances in the sketch into distances on the
 * screen. Some tests swap in a projection that gives no value for certain points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/sketcher/sketch_manager.h"
#include "sketch_screen_fixture.h"
#include "ui/viewport/dimension_annotations.h"
#include "ui/viewport/sketch_picking.h"

namespace corvalen::ui {
namespace {

using test::straight_on_screen;

// Dereferences the optional, so the screen must be able to project (u, v).
QPointF at(const SketchScreen& screen, double u, double v) { return *screen.to_screen({u, v}); }

TEST(SketchEntityPick, PointsBeatLinesWithinTheirReach) {
  SketchManager sketch;
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(40, 0));
  const PointPtr free_point = sketch.add_point(20, 5);
  sketch.add_point(20, 5);  // a later point in the same place
  const CirclePtr circle = sketch.add_circle(sketch.add_point(-50, 0), 10);
  const ArcPtr arc = sketch.add_arc(sketch.add_point(0, -30), sketch.add_point(10, -20), sketch.add_point(20, -30));
  const SketchScreen screen = straight_on_screen(2.0);

  // At 2 px per mm, (20, 1) is 4 mm or 8 px from the point and 2 px from the line, and the point
  // wins. From (20, -2) it is 7 mm or 14 px to the point and 4 px to the line, so the line wins.
  // (-39, 1) is about 11.05 mm from the centre, some 2 px outside the rim.
  const struct {
    const char* what;
    UV mouse;
    SketchEntity expected;
  } cases[] = {
      {"point 8 px away beats the line 2 px away", {20, 1}, free_point},
      {"of two points in one place the earlier wins", {20, 5}, free_point},
      {"point 14 px away is out of reach: the line", {20, -2}, line},
      {"line end point", {0.5, 0.5}, line->p1},
      {"circle centre picks its centre point", {-50, 0}, circle->center},
      {"circle rim", {-39, 1}, circle},
      {"arc by its samples", {arc->point_at(0.25).u, arc->point_at(0.25).v}, arc},
      {"nothing near", {100, 100}, SketchEntity{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pick_sketch_entity_at_screen(sketch, screen, at(screen, c.mouse.u, c.mouse.v)), c.expected) << c.what;
}

TEST(SketchEntityPick, FallsBackToThePlanePickAndSkipsUnprojectablePoints) {
  SketchManager sketch;
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(40, 0));
  const SketchScreen zoomed_in = straight_on_screen(10.0);
  // 30 px from the line on the screen, but 3 mm on the plane: the sketch manager's 6 mm pick finds it.
  EXPECT_EQ(pick_sketch_entity_at_screen(sketch, zoomed_in, at(zoomed_in, 20, 3)), SketchEntity{line});

  const PointPtr hidden = sketch.add_point(20, 1);
  SketchScreen partial = straight_on_screen(2.0);
  // The init capture copies the old projection before the assignment replaces it. Calling
  // partial.to_screen from inside the lambda instead would recurse without end.
  partial.to_screen = [inner = partial.to_screen, hidden](const UV& p) -> std::optional<QPointF> {
    if (p.u == hidden->u && p.v == hidden->v) return std::nullopt;
    return inner(p);
  };
  // The mouse sits right on the hidden point, which would win if it could be projected. Its place
  // comes from a fresh screen, since partial gives no value there for at() to dereference.
  EXPECT_EQ(pick_sketch_entity_at_screen(sketch, partial, at(straight_on_screen(2.0), 20, 1)), SketchEntity{line});
}

TEST(SketchEntityPick, AfterAnUndoOnlyHeldEntitiesComeBack) {
  SketchManager sketch;
  const RectPtr first = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  sketch.add_circle(sketch.add_point(100, 0), 5);
  ASSERT_TRUE(sketch.undo());
  const SketchScreen screen = straight_on_screen(2.0);
  // The places are a corner and two edges of the rectangle and the rim of the circle that the undo
  // took back. The rectangle is still there, but a pick must not return the corner or edge handed
  // out before the undo; it has to be an object the sketch holds now.
  for (const UV& mouse : {UV{0, 0}, UV{20, 0}, UV{40, 10}, UV{100, 5}}) {
    const SketchEntity picked = pick_sketch_entity_at_screen(sketch, screen, at(screen, mouse.u, mouse.v));
    EXPECT_TRUE(is_empty(picked) || sketch.holds(picked)) << mouse.u << ", " << mouse.v;
    EXPECT_NE(picked, SketchEntity{first->points[0]});
    EXPECT_NE(picked, SketchEntity{first->lines[0]});
  }
}

TEST(SketchDimensionPick, NewestLabelWinsAndTheDrawnLabelCounts) {
  SketchManager sketch;
  const RectPtr rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  sketch.add_dimension(rect->lines[0], {}, 0, false, "line_l", UV{60, 60});
  const DimensionPtr newer = sketch.add_dimension(rect->lines[2], {}, 0, false, "line_l", UV{60, 60});
  const DimensionPtr width = sketch.add_dimension(rect, {}, 0, false, "rect_w", UV{35, -10});
  const SketchScreen screen = straight_on_screen(2.0);

  EXPECT_EQ(pick_dimension_at_screen(sketch, screen, at(screen, 60, 60)), newer);
  EXPECT_EQ(pick_dimension_at_screen(sketch, screen, at(screen, 60, 60) + QPointF(15, 0)), newer);
  EXPECT_EQ(pick_dimension_at_screen(sketch, screen, at(screen, 35, -10)), width);
  // The width label is drawn at the middle of its dimension line (u = 20), 30 px from its position.
  EXPECT_EQ(pick_dimension_at_screen(sketch, screen, at(screen, 20, -10)), width);
  // 20 mm below the drawn label, 40 px on the screen, is out of reach.
  EXPECT_EQ(pick_dimension_at_screen(sketch, screen, at(screen, 20, -30)), nullptr);
}

// Screen geometry of each dimension kind at 2 px/mm about (400, 300).
TEST(DimensionAnnotationGeometry, Table) {
  SketchManager sketch;
  const RectPtr rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  const CirclePtr circle = sketch.add_circle(sketch.add_point(0, 0), 10);
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(30, 0));
  const ArcPtr arc = sketch.add_arc(sketch.add_point(0, 0), sketch.add_point(5, 5), sketch.add_point(10, 0));
  const PointPtr p = sketch.add_point(0, 0);
  const PointPtr q = sketch.add_point(20, 0);
  const LinePtr top = sketch.add_line_segment(sketch.add_point(0, 20), sketch.add_point(40, 20));
  const LinePtr reversed_top = sketch.add_line_segment(sketch.add_point(40, 20), sketch.add_point(0, 20));
  const LinePtr bottom = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(40, 0));
  const SketchScreen screen = straight_on_screen(2.0);

  // The screen maps (u, v) to (400 + 2u, 300 - 2v). For the rectangle width the label at v = -10
  // sets the dimension line at y = 320, and the extension lines run on 6 px to 326. Between
  // parallel lines they run on 7 px, as from 500 to 507. In the anti-parallel row the second line
  // starts at the far end, so its extension goes back from 480 past 440 to 433.
  const struct {
    const char* what;
    SketchDimension dim;
    QPointF ext1_from, ext1_to, ext2_from, ext2_to, line_from, line_to;
  } cases[] = {
      {"rectangle width", {rect, {}, 40, false, "rect_w", UV{35, -10}},
       {400, 280}, {400, 326}, {480, 280}, {480, 326}, {400, 320}, {480, 320}},
      {"rectangle height", {rect, {}, 20, false, "rect_h", UV{50, 10}},
       {440, 300}, {506, 300}, {440, 260}, {506, 260}, {500, 300}, {500, 260}},
      {"circle diameter, label above", {circle, {}, 20, false, "circle_d", UV{0, 15}},
       {380, 300}, {380, 264}, {420, 300}, {420, 264}, {380, 270}, {420, 270}},
      {"label on the line itself: 24 px off", {line, {}, 30, false, "line_l", UV{15, 0}},
       {400, 300}, {400, 330}, {460, 300}, {460, 330}, {400, 324}, {460, 324}},
      {"arc: 30 mm about the label", {arc, {}, 5, false, "arc_r", UV{10, 10}},
       {390, 280}, {390, 310}, {450, 280}, {450, 310}, {390, 304}, {450, 304}},
      {"two points", {p, q, 20, false, "distance", UV{10, -10}},
       {400, 300}, {400, 326}, {440, 300}, {440, 326}, {400, 320}, {440, 320}},
      {"parallel lines", {bottom, top, 20, false, "distance", UV{50, 10}},
       {480, 300}, {507, 300}, {480, 260}, {507, 260}, {500, 300}, {500, 260}},
      {"anti-parallel lines", {bottom, reversed_top, 20, false, "distance", UV{20, 10}},
       {440, 300}, {447, 300}, {480, 260}, {433, 260}, {440, 300}, {440, 260}},
  };
  for (const auto& c : cases) {
    const auto shape = annotate_dimension(c.dim, screen, 40.0);
    ASSERT_TRUE(shape.has_value()) << c.what;
    test::expect_near(shape->extension1_from, c.ext1_from.x(), c.ext1_from.y(), c.what);
    test::expect_near(shape->extension1_to, c.ext1_to.x(), c.ext1_to.y(), c.what);
    test::expect_near(shape->extension2_from, c.ext2_from.x(), c.ext2_from.y(), c.what);
    test::expect_near(shape->extension2_to, c.ext2_to.x(), c.ext2_to.y(), c.what);
    test::expect_near(shape->line_from, c.line_from.x(), c.line_from.y(), c.what);
    test::expect_near(shape->line_to, c.line_to.x(), c.line_to.y(), c.what);
    // The pill: text advance + 16 by 22, centred on the dimension line.
    EXPECT_DOUBLE_EQ(shape->label.width(), 56.0) << c.what;
    EXPECT_DOUBLE_EQ(shape->label.height(), 22.0) << c.what;
    // For the rectangle width this is (440, 320), although the dimension's own label position is
    // at x = 470.
    test::expect_near(shape->label.center(), (c.line_from.x() + c.line_to.x()) / 2,
                      (c.line_from.y() + c.line_to.y()) / 2, c.what);
  }
}

TEST(DimensionAnnotationGeometry, FallbacksAndNothingToDraw) {
  SketchManager sketch;
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(40, 0));
  // 0.4 mm apart is 0.8 px on this screen, under the 2 px limit.
  const LinePtr close = sketch.add_line_segment(sketch.add_point(10, 0.4), sketch.add_point(50, 0.4));
  const SketchScreen screen = straight_on_screen(2.0);

  // Parallel lines less than 2 px apart on the screen take the general case.
  const auto near_pair = annotate_dimension(SketchDimension(line, close, 0.4, false, "distance", UV{-10, 5}), screen, 10);
  ASSERT_TRUE(near_pair.has_value());
  // The general case measures from the first point of each line: (0, 0) and (10, 0.4), where the
  // second has y = 300 - 2 * 0.4 = 299.2.
  test::expect_near(near_pair->extension1_from, 400, 300);
  test::expect_near(near_pair->extension2_from, 420, 299.2);
  EXPECT_GT(std::abs(near_pair->line_from.x() - 380.0), 1.0);  // not the foot of the label on the first line

  EXPECT_FALSE(annotate_dimension(SketchDimension(SketchEntity{}, {}, 1), screen, 10).has_value());
  const PointPtr a = sketch.add_point(5, 5);
  const PointPtr b = sketch.add_point(5.5, 5);
  // The points are 0.5 mm or 1 px apart on the screen, too close to draw a dimension for.
  EXPECT_FALSE(annotate_dimension(SketchDimension(a, b, 0.5, false, "distance", UV{5, 10}), screen, 10).has_value());

  SketchScreen no_label = screen;
  // Points above v = 50 cannot be projected, which takes away the label position at v = 90 but not
  // the line itself.
  no_label.to_screen = [inner = screen.to_screen](const UV& p) -> std::optional<QPointF> {
    if (p.v > 50) return std::nullopt;
    return inner(p);
  };
  const auto moved_up = annotate_dimension(SketchDimension(line, {}, 40, false, "line_l", UV{20, 90}), no_label, 10);
  ASSERT_TRUE(moved_up.has_value());
  test::expect_near(moved_up->line_from, 400, 270);  // the label falls back 30 px above the midpoint
  // With no projection for the end points either, there is nothing to fall back on.
  EXPECT_FALSE(annotate_dimension(SketchDimension(line, {}, 40, false, "line_l", UV{20, 90}),
                                  SketchScreen{[](const UV&) { return std::optional<QPointF>{}; }, nullptr}, 10)
                   .has_value());
}

TEST(DimensionMeasurePoint, Table) {
  SketchManager sketch;
  const RectPtr rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(10, 0));
  const PointPtr here = sketch.add_point(3, 3);
  // Both ends are the same point, so working out a foot would mean dividing by a squared length of
  // 0.
  const LinePtr dot = sketch.add_line_segment(here, here);
  const CirclePtr circle = sketch.add_circle(sketch.add_point(7, 8), 2);
  const SlotPtr slot = sketch.add_slot(sketch.add_point(0, 50), sketch.add_point(10, 50), 5);
  // The foot on a line is the nearest point of the segment, not of the endless line: from (-5, 1)
  // it stops at the end (0, 0). A rectangle uses its nearest edge, so (50, 10) goes to (40, 10) on
  // the right side. A slot gives the near point back unchanged.
  const struct {
    const char* what;
    SketchEntity entity;
    UV near, expected;
  } cases[] = {
      {"point", here, {100, 100}, {3, 3}},
      {"circle centre", circle, {100, 100}, {7, 8}},
      {"line foot", line, {4, 9}, {4, 0}},
      {"line foot clamped", line, {-5, 1}, {0, 0}},
      {"zero-length line midpoint", dot, {9, 9}, {3, 3}},
      {"nearest rectangle edge", rect, {50, 10}, {40, 10}},
      {"other kinds without a centre point", slot, {1, 2}, {1, 2}},
  };
  for (const auto& c : cases) {
    const UV got = _get_entity_measure_point(c.entity, c.near);
    EXPECT_NEAR(got.u, c.expected.u, 1e-9) << c.what;
    EXPECT_NEAR(got.v, c.expected.v, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace corvalen::ui
