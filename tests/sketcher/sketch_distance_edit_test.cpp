/*
 * Sets distances through SketchManager::constrain_distance_to_edge on small sketches and checks
 * both the geometry and the records an edit leaves. Two parts of one rectangle can change its
 * width or height; other accepted pairs bring one entity to the typed distance from the other, and
 * refused pairs leave an error sentence and an unchanged sketch. The table-driven tests build a
 * fresh SketchManager for each row, draw the row's shapes and then make the edit. Where stack and
 * list sizes are compared, they are read between those two steps, because drawing may add entries
 * of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::expect_at;
using testing::projected_line;
using testing::rectangle;

std::vector<UV> corners_of(const std::vector<PointPtr>& points) {
  std::vector<UV> result;
  // Copies the coordinates out of the shared points, so a list taken before an edit keeps the old
  // positions when the points move later.
  for (const PointPtr& p : points) result.push_back(p->pos());
  return result;
}

// Corners and edges run anticlockwise from the bottom left. For (0, 0)-(40, 20), corner 2 is (40,
// 20), edge 0 is the bottom, 1 the right side, 2 the top and 3 the left. The tables pick edges by
// these indexes.
struct Box {
  std::vector<PointPtr> corners;
  std::vector<LinePtr> edges;
  CenterRectPtr crect;  // set for a centre rectangle
};

// The rectangle (0, 0)-(40, 20), drawn from two corners or from its centre.
Box box_0_0_40_20(SketchManager& sketch, bool center_rect) {
  if (center_rect) {
    // The second point is a corner, not a size: it lies 20 across and 10 up from the centre (20,
    // 10), which gives the full 40 by 20.
    const CenterRectPtr crect = sketch.add_center_rectangle(sketch.add_point(20, 10), sketch.add_point(40, 20));
    return {crect->points, crect->lines, crect};
  }
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  return {rect->points, rect->lines, nullptr};
}

void expect_corners(const std::vector<PointPtr>& points, const std::vector<UV>& expected, const std::string& what) {
  // A fatal assertion in a helper leaves only the helper, so the calling test goes on. It still
  // has to stop here, because the loop indexes the points by the expected count.
  ASSERT_EQ(points.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) expect_at(*points[i], expected[i].u, expected[i].v, what);
}

// Case A: two edges of one shape set its width or height.
TEST(SketchDistanceEdit, TwoEdgesOfOneShape) {
  // Edges are given by index so that one table serves both kinds of rectangle. Adjacent edges are
  // accepted too: with the upright edge 1 first, the width goes from 40 to 45 and the height stays
  // 20.
  const struct {
    const char* what;
    bool center_rect;
    int first_edge;
    int second_edge;
    // Pins the rectangle before the edit; given the sketch, the shape's edges and a projected line.
    std::function<void(SketchManager&, const std::vector<LinePtr>&)> pin;
    // May be negative. A target of -5 is recorded as 0 while the rectangle keeps a height of 0.1,
    // so in that row the recorded value and the drawn size differ.
    double target;
    std::vector<UV> corners;
  } cases[] = {
      {"free width resize keeps p1", false, 3, 1, nullptr, 50, {{0, 0}, {50, 0}, {50, 20}, {0, 20}}},
      {"right pinned: the left side moves", false, 3, 1,
       [](SketchManager& s, const std::vector<LinePtr>& edges) {
         // The right side at u = 40 is already 20 from the line at u = 60. Since this constraint
         // has to go on holding, the left side takes the whole change: 40 - 50 = -10.
         s.constraints.push_back({ConstraintType::DISTANCE, {edges[1], projected_line(s, 60, -9, 60, 9)}, 20});
       },
       50, {{-10, 0}, {40, 0}, {40, 20}, {-10, 20}}},
      {"left pinned: the right side moves", false, 1, 3,
       [](SketchManager& s, const std::vector<LinePtr>& edges) {
         // This pin is made through add_dimension rather than by pushing a constraint, and the
         // resize has to respect it just the same: u = 0 stays and the right side comes in from 40
         // to 25.
         s.add_dimension(edges[3], projected_line(s, -5, -9, -5, 9));
       },
       25, {{0, 0}, {25, 0}, {25, 20}, {0, 20}}},
      {"top pinned: the bottom moves", false, 0, 2,
       [](SketchManager& s, const std::vector<LinePtr>& edges) {
         // The top at v = 20 is 30 below the line at v = 50 and must stay there, so a height of 30
         // puts the bottom at 20 - 30 = -10.
         s.constraints.push_back({ConstraintType::DISTANCE, {edges[2], projected_line(s, 0, 50, 9, 50)}, 30});
       },
       30, {{0, -10}, {40, -10}, {40, 20}, {0, 20}}},
      {"adjacent edges, the upright one first, set the width", false, 1, 0, nullptr, 45,
       {{0, 0}, {45, 0}, {45, 20}, {0, 20}}},
      {"negative target counts as zero: the size minimum holds", false, 0, 2, nullptr, -5,
       {{0, 0}, {40, 0}, {40, 0.1}, {0, 0.1}}},
      {"centre rectangle resizes about its centre", true, 3, 1, nullptr, 60,
       {{-10, 0}, {50, 0}, {50, 20}, {-10, 20}}},
      {"centre rectangle keeps its pinned right side", true, 3, 1,
       [](SketchManager& s, const std::vector<LinePtr>& edges) {
         // An unpinned centre rectangle grows evenly, so a width of 50 would give -5 to 45. With
         // the right side held at 40 the left goes to -10, and the centre has to shift from u = 20
         // to 15.
         s.constraints.push_back({ConstraintType::DISTANCE, {edges[1], projected_line(s, 60, -9, 60, 9)}, 20});
       },
       50, {{-10, 0}, {40, 0}, {40, 20}, {-10, 20}}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const auto [corners, edges, crect] = box_0_0_40_20(sketch, c.center_rect);
    // A row with nullptr holds an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.pin) c.pin(sketch, edges);
    // Plants an old translation before the edit, so that the check below shows the resize clearing
    // it rather than finding a value that was empty from the start.
    sketch.last_translation = UV{1, 2};
    const std::size_t snapshots = sketch.undo_stack.size();
    const std::size_t history = sketch.action_history.size();
    // Fatal, because the checks below read the last constraint, which would not be the edit's own
    // if the edit had been refused.
    ASSERT_TRUE(sketch.constrain_distance_to_edge(edges[c.first_edge], edges[c.second_edge], c.target)) << c.what;
    expect_corners(corners, c.corners, c.what);
    // One snapshot makes the whole resize a single undo step. The action history gets no entry for
    // it, whereas a move does write one.
    EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1) << c.what;
    EXPECT_EQ(sketch.action_history.size(), history) << c.what;
    EXPECT_FALSE(sketch.last_translation.has_value()) << c.what;  // a resize translates nothing
    const SketchConstraint& recorded = sketch.constraints.back();
    EXPECT_EQ(recorded.c_type, "distance") << c.what;
    // The pair is stored in the order it was passed, not sorted by side or index.
    EXPECT_EQ(recorded.entities, (std::vector<SketchEntity>{edges[c.first_edge], edges[c.second_edge]})) << c.what;
    EXPECT_DOUBLE_EQ(recorded.value, std::max(c.target, 0.0)) << c.what;
    if (crect) {
      // Corners 0 and 2 are diagonal, so their midpoint is the true centre. Taking it from the
      // moved corners also covers the row where a pinned side shifts the centre.
      const UV mid{(corners[0]->u + corners[2]->u) / 2, (corners[0]->v + corners[2]->v) / 2};
      expect_at(*crect->center_pt, mid.u, mid.v, c.what);
      // Catches a centre rectangle whose reported width no longer agrees with its corners.
      EXPECT_NEAR(crect->width(), corners[1]->u - corners[0]->u, 1e-9) << c.what;
    }
  }
}

// A second edit of the same pair must change the value in place, or two distance constraints with
// different values would compete for one width.
TEST(SketchDistanceEdit, RepeatingAnEditUpdatesItsConstraint) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[3], rect->lines[1], 50));
  const std::size_t constraints = sketch.constraints.size();
  // The edges are swapped against the first call, so the existing constraint has to be found
  // whatever the order of the pair. The width goes from 50 to 30 and the count stays the same.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[1], rect->lines[3], 30));
  EXPECT_EQ(sketch.constraints.size(), constraints);
  EXPECT_DOUBLE_EQ(sketch.constraints.back().value, 30.0);
  EXPECT_DOUBLE_EQ(rect->width(), 30.0);
}

// Case B: the moving entity goes to the given distance from the reference.
TEST(SketchDistanceEdit, MovesToTheReference) {
  // The point to watch is returned apart from the pair, because a moving line or rectangle has to
  // be checked through one of its points.
  const struct {
    const char* what;
    // Returns the moving entity's measured point and the pair (entity1, entity2).
    std::function<std::tuple<PointPtr, SketchEntity, SketchEntity>(SketchManager&)> setup;
    double target;
    UV moved_to;
    // The end position minus the start: the first row goes from (10, 5) to (10, 20), which is (0,
    // 15).
    UV translation;
  } cases[] = {
      {"point above a projected line", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         const PointPtr p = s.add_point(10, 5);
         return {p, p, projected_line(s, 0, 0, 100, 0)};
       }, 20, {10, 20}, {0, 15}},
      {"point below keeps its side", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // The sign of the old offset is kept, so v = -5 goes to -20 and not to 20.
         const PointPtr p = s.add_point(10, -5);
         return {p, projected_line(s, 0, 0, 100, 0), p};
       }, 20, {10, -20}, {0, -15}},
      {"line on the reference goes to the normal's side", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // Both lines lie on v = 0, so there is no side to keep. The reference runs along +u and
         // its normal along +v, which puts the line at v = 7.
         const LinePtr l = s.add_line_segment(s.add_point(0, 0), s.add_point(10, 0));
         return {l->p1, l, s.add_line_segment(s.add_point(-5, 0), s.add_point(50, 0))};
       }, 7, {0, 7}, {0, 7}},
      {"point from a circle's centre", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // The point is 50 from the centre in the direction (0.6, 0.8), and 25 along that
         // direction is (15, 20). The radius of 3 plays no part in the distance.
         const PointPtr p = s.add_point(30, 40);
         return {p, p, s.add_circle(s.add_point(0, 0), 3)};
       }, 25, {15, 20}, {-15, -20}},
      {"two points on one spot: along +u", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // A zero offset has no direction to scale, so a fixed one is needed: 3 + 8 = 11 along u,
         // with v unchanged.
         const PointPtr a = s.add_point(3, 3);
         return {a, a, s.add_point(3, 3)};
       }, 8, {11, 3}, {8, 0}},
      {"negative target counts as zero", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // The clamped target puts the point on the line itself; it does not cross over to v = -5.
         const PointPtr p = s.add_point(10, 5);
         return {p, p, projected_line(s, 0, 0, 100, 0)};
       }, -5, {10, 0}, {0, -5}},
      {"rectangle moves by its nearest parallel edge", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // The edges at v = 10 and v = 30 are both parallel to the line. Measuring from the nearer
         // one takes the shape down by 5; from the far one it would have to go down by 25.
         const RectPtr r = rectangle(s, 0, 10, 40, 30);
         return {r->p1, r, projected_line(s, 0, 0, 100, 0)};
       }, 5, {0, 5}, {0, -5}},
      {"an edge carries its whole rectangle", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // Nothing pins the bottom edge, so the top edge takes the rectangle along instead of
         // stretching it. The top goes from v = 30 to 50, a move of 20.
         const RectPtr r = rectangle(s, 0, 10, 40, 30);
         return {r->points[3], r->lines[2], projected_line(s, 0, 0, 100, 0)};
       }, 50, {0, 50}, {0, 20}},
      {"the fixed first entity is the reference", [](SketchManager& s) -> std::tuple<PointPtr, SketchEntity, SketchEntity> {
         // The first entity moves when it can. A projected line is fixed, so the roles swap and
         // the free line comes down from v = 10 to 4.
         const LinePtr l = s.add_line_segment(s.add_point(0, 10), s.add_point(20, 10));
         return {l->p2, projected_line(s, 0, 0, 100, 0), l};
       }, 4, {20, 4}, {0, -6}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const auto [watched, first, second] = c.setup(sketch);
    const std::size_t snapshots = sketch.undo_stack.size();
    ASSERT_TRUE(sketch.constrain_distance_to_edge(first, second, c.target)) << c.what;
    expect_at(*watched, c.moved_to.u, c.moved_to.v, c.what);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(sketch.last_translation.has_value()) << c.what;
    expect_at(*sketch.last_translation, c.translation.u, c.translation.v, c.what);
    EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1) << c.what;
    EXPECT_EQ(sketch.action_history.back().kind, "distance_constraint") << c.what;
    EXPECT_EQ(sketch.constraints.back().c_type, "distance") << c.what;
    EXPECT_DOUBLE_EQ(sketch.constraints.back().value, std::max(c.target, 0.0)) << c.what;
    EXPECT_TRUE(sketch.last_error_message.empty()) << c.what;
  }
}

// After an edit the dimension's measure reads the typed distance, for every pair a distance edit takes.
TEST(SketchDistanceEdit, TheMeasureReadsTheTypedDistance) {
  using Pair = std::pair<SketchEntity, SketchEntity>;
  // No positions are listed here. Each row is judged by calc_distance_between alone, which ties
  // the edit's way of measuring to the one the dimension shows.
  const struct {
    const char* what;
    std::function<Pair(SketchManager&)> setup;
    double target;
  } cases[] = {
      {"bottom and top edges of one rectangle", [](SketchManager& s) -> Pair {
         // This row gets there by a resize, from a height of 35 to 22.
         const RectPtr r = rectangle(s, -30, -20, 30, 15);
         return {r->lines[0], r->lines[2]};
       }, 22},
      {"two parallel free lines", [](SketchManager& s) -> Pair {
         return {s.add_line_segment(s.add_point(0, 10), s.add_point(30, 10)),
                 s.add_line_segment(s.add_point(-5, 0), s.add_point(50, 0))};
       }, 17},
      {"a slanted line from a fixed first line", [](SketchManager& s) -> Pair {
         // At 45 degrees to the reference this line has no single distance to it, so the edit and
         // the measure must agree on which part of the line counts.
         return {projected_line(s, 0, 0, 100, 0), s.add_line_segment(s.add_point(0, 10), s.add_point(30, 40))};
       }, 12},
      {"a rectangle's edge against a circle", [](SketchManager& s) -> Pair {
         const RectPtr r = rectangle(s, -30, -20, 30, 15);
         return {r->lines[0], s.add_circle(s.add_point(35, 30), 10)};
       }, 45},
      {"a slanted line against a circle", [](SketchManager& s) -> Pair {
         return {s.add_line_segment(s.add_point(0, 0), s.add_point(40, 20)), s.add_circle(s.add_point(5, 30), 4)};
       }, 9},
      {"a circle against a line", [](SketchManager& s) -> Pair {
         // The same kinds of entity as in the row above, the other way round: now the circle moves
         // and the slanted line is the reference.
         return {s.add_circle(s.add_point(35, 30), 10), s.add_line_segment(s.add_point(0, 0), s.add_point(40, 20))};
       }, 14},
      {"a line against a point", [](SketchManager& s) -> Pair {
         return {s.add_line_segment(s.add_point(0, 0), s.add_point(10, 30)), s.add_point(40, 5)};
       }, 6},
      {"a point against a line", [](SketchManager& s) -> Pair {
         return {s.add_point(40, 5), s.add_line_segment(s.add_point(0, 0), s.add_point(10, 30))};
       }, 6},
      {"a line from a fixed point", [](SketchManager& s) -> Pair {
         // Built directly with its flags and then added to the sketch's list, so the pair and the
         // sketch hold the same point. Though it comes first, it is fixed, so the line has to
         // move.
         auto fixed = std::make_shared<SketchPoint>(20, 20, false, true);
         s.points.push_back(fixed);
         return {fixed, s.add_line_segment(s.add_point(0, 0), s.add_point(40, 5))};
       }, 30},
      {"two points", [](SketchManager& s) -> Pair { return {s.add_point(3, 4), s.add_point(-6, 1)}; }, 11},
      {"a point and a circle", [](SketchManager& s) -> Pair {
         return {s.add_point(30, 40), s.add_circle(s.add_point(0, 0), 3)};
       }, 25},
      {"a rectangle and a line", [](SketchManager& s) -> Pair {
         // The line rises by 7 over 70, so none of the rectangle's edges is parallel to it and the
         // nearest parallel edge cannot be the measure.
         return {rectangle(s, 0, 10, 40, 30), s.add_line_segment(s.add_point(-10, -4), s.add_point(60, 3))};
       }, 8},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const auto [first, second] = c.setup(sketch);
    ASSERT_TRUE(sketch.constrain_distance_to_edge(first, second, c.target)) << c.what;
    // The tolerance leaves room for rounding along slanted directions, but not for a different way
    // of measuring.
    EXPECT_NEAR(sketch.calc_distance_between(first, second), c.target, 1e-9) << c.what;
  }
}

// The rectangle's bottom edge set 45 mm from a circle moves the rectangle straight up, clear of the circle.
TEST(SketchDistanceEdit, AnEdgeMovesAcrossItselfFromACircle) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, -30, -20, 30, 15);
  const CirclePtr circle = sketch.add_circle(sketch.add_point(35, 30), 10);
  // Measured square to the edge: 30 - (-20) = 50. The centre at u = 35 lies past the edge's end at
  // u = 30, and the distance to that end would be about 50.25, so the edge counts as an endless
  // line.
  ASSERT_NEAR(sketch.calc_distance_between(rect->lines[0], circle), 50.0, 1e-9);
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[0], circle, 45));
  // Only v changes, by 50 - 45 = 5. Heading straight for the circle's centre would have shifted u
  // as well.
  expect_corners(rect->points, {{-30, -15}, {30, -15}, {30, 20}, {-30, 20}}, "rectangle");
  expect_at(*sketch.last_translation, 0, 5);
  expect_at(*circle->center, 35, 30);
}

// A label holds a position of its own, so a moving shape has to take along the labels attached to
// it and leave the others where they are.
TEST(SketchDistanceEdit, MovedShapesCarryTheirLabelsAndDrivenValuesFollow) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 10, 40, 30);
  const LinePtr ground = projected_line(sketch, 0, 0, 100, 0);
  const DimensionPtr on_edge = sketch.add_dimension(rect->lines[0], {}, 0, false, "line_l", UV{20, 5});
  const DimensionPtr elsewhere = sketch.add_dimension(ground, {}, 0, false, "line_l", UV{50, -5});
  const DimensionPtr driven = sketch.add_dimension(ground, rect->lines[0], 0, true, "distance", UV{0, 0});
  // The bottom edge goes from v = 10 to 25, so the rectangle rises by 15 and its label goes from v
  // = 5 to 20.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[0], ground, 25));
  expect_at(on_edge->pos, 20, 20);
  expect_at(elsewhere->pos, 50, -5);
  // No recalculation is called here, so the edit itself has to refresh the driven value.
  EXPECT_DOUBLE_EQ(driven->value, 25.0);
}

TEST(SketchDistanceEdit, AnEdgeWhoseOppositeSideIsPinnedMovesAlone) {
  for (const bool center_rect : {false, true}) {
    SketchManager sketch;
    const auto [corners, edges, crect] = box_0_0_40_20(sketch, center_rect);
    const LinePtr wall = projected_line(sketch, -10, -50, -10, 50);
    // The left side is already 10 from the wall, so nothing shifts. What counts is the recorded
    // distance, which pins that side for the second edit.
    ASSERT_TRUE(sketch.constrain_distance_to_edge(edges[3], wall, 10));  // left side to u = 0
    const LinePtr far_wall = projected_line(sketch, 70, -50, 70, 55);
    const DimensionPtr label = sketch.add_dimension(edges[1], {}, 0, false, "line_l", UV{45, 10});
    // A distance of 10 from u = 70 puts the right side at 60. With the left side held at 0 the
    // width grows from 40 to 60; an unpinned rectangle would have moved as a whole.
    ASSERT_TRUE(sketch.constrain_distance_to_edge(edges[1], far_wall, 10));
    const std::string what = center_rect ? "centre rectangle" : "rectangle";
    expect_corners(corners, {{0, 0}, {60, 0}, {60, 20}, {0, 20}}, what);
    // The rectangle changes size, yet the edge's own move is reported as the translation. A width
    // set by two edges of one shape reports none.
    expect_at(*sketch.last_translation, 20, 0, what);
    expect_at(label->pos, 65, 10, what);
    // The centre is halfway between 0 and 60, so it moves by 10 while the edge moves by 20.
    if (crect) expect_at(*crect->center_pt, 30, 10, what);
  }
}

// Two parts of one rectangle set its width or height; pairs that set neither are refused.
TEST(SketchDistanceEdit, PartsOfOneRectangleResizeIt) {
  // Corner 0 stays at (0, 0) in all four rows, whichever part is passed first. Corners 2 and 1,
  // for example, lift the top from 20 to 35 and leave the bottom alone.
  const struct {
    const char* what;
    int first_corner;   // index into the corners, or -1 for the edge below
    int second_corner;
    int edge;           // index into the edges, used where a corner index is -1
    double target;
    std::vector<UV> corners;
  } cases[] = {
      {"two corners of the bottom edge set the width", 0, 1, -1, 50, {{0, 0}, {50, 0}, {50, 20}, {0, 20}}},
      {"two corners of the right edge set the height", 2, 1, -1, 35, {{0, 0}, {40, 0}, {40, 35}, {0, 35}}},
      {"a corner and the opposite edge set the width", 1, -1, 3, 15, {{0, 0}, {15, 0}, {15, 20}, {0, 20}}},
      {"an edge and a corner across it set the height", -1, 0, 2, 12, {{0, 0}, {40, 0}, {40, 12}, {0, 12}}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
    // The explicit SketchEntity gives both branches one type, since a line pointer and a point
    // pointer share none. An edge index of -1 is not used, because only the chosen branch is
    // evaluated.
    const SketchEntity first = c.first_corner < 0 ? SketchEntity{rect->lines[c.edge]} : rect->points[c.first_corner];
    const SketchEntity second = c.second_corner < 0 ? SketchEntity{rect->lines[c.edge]} : rect->points[c.second_corner];
    ASSERT_TRUE(sketch.constrain_distance_to_edge(first, second, c.target)) << c.what;
    expect_corners(rect->points, c.corners, c.what);
    EXPECT_NEAR(sketch.calc_distance_between(first, second), c.target, 1e-9) << c.what;
  }
}

TEST(SketchDistanceEdit, RefusalsChangeNothing) {
  const struct {
    const char* what;
    std::function<std::pair<SketchEntity, SketchEntity>(SketchManager&)> setup;
    const char* sentence;
  } cases[] = {
      {"zero-length reference line", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // Both ends are at (3, 3), so the line has no direction and no normal to measure along.
         return {s.add_point(10, 5), projected_line(s, 3, 3, 3, 3)};
       }, "Cannot set this distance: the reference line has zero length."},
      {"moving slot has no point", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // The slot comes first and would be the one to move; the point would do as a reference.
         return {s.add_slot(s.add_point(0, 0), s.add_point(20, 0), 5), s.add_point(50, 50)};
       }, "Cannot set this distance: the selected geometry has no point to measure from."},
      {"arc as reference", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {s.add_point(50, 50), s.add_arc(s.add_point(10, 0), s.add_point(0, 10), s.add_point(-10, 0))};
       }, "Cannot set this distance: measure it from a line, a point or a circle."},
      {"both fixed", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // The lines are parallel and 5 apart, so the distance itself is well defined. The refusal
         // comes from neither being free to move.
         return {projected_line(s, 0, 0, 10, 0), projected_line(s, 0, 5, 10, 5)};
       }, "Cannot set this distance: both entities are fixed."},
      {"two edges of a polygon", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // Two edges of a rectangle would be taken as a resize; two edges of a polygon get a
         // sentence of their own.
         const PolygonPtr hexagon = s.add_polygon(s.add_point(0, 0), 10);
         return {hexagon->lines[0], hexagon->lines[3]};
       }, "Cannot set this distance: the edges of a regular polygon do not move apart."},
      {"a polygon vertex and its centre", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const PolygonPtr hexagon = s.add_polygon(s.add_point(0, 0), 10);
         return {hexagon->points[0], hexagon->center};
       }, "Cannot set this distance: both entities move together as one shape."},
      {"a polygon centre and its vertex", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // The pair of the row above, swapped: the answer must not depend on which one is passed
         // first.
         const PolygonPtr hexagon = s.add_polygon(s.add_point(0, 0), 10);
         return {hexagon->center, hexagon->points[0]};
       }, "Cannot set this distance: both entities move together as one shape."},
      {"a circle and its own centre", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const CirclePtr circle = s.add_circle(s.add_point(0, 0), 10);
         return {circle, circle->center};
       }, "Cannot set this distance: both entities move together as one shape."},
      {"diagonal corners of a rectangle", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // A diagonal depends on both width and height, so one number cannot settle either.
         const RectPtr rect = rectangle(s, 0, 0, 40, 20);
         return {rect->points[0], rect->points[2]};
       }, "Cannot set this distance: it sets neither the width nor the height of the rectangle both entities belong to."},
      {"a corner on the edge it is measured to", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // Corner 0 is an end of the bottom edge, so this distance is 0 at any size of the
         // rectangle.
         const RectPtr rect = rectangle(s, 0, 0, 40, 20);
         return {rect->points[0], rect->lines[0]};
       }, "Cannot set this distance: it sets neither the width nor the height of the rectangle both entities belong to."},
      {"a rectangle and its own edge", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr rect = rectangle(s, 0, 0, 40, 20);
         return {rect, rect->lines[2]};
       }, "Cannot set this distance: both entities move together as one shape."},
      {"a point and a line ending on it", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // The point passed first is the line's own end, so moving it would change the reference
         // too.
         const LinePtr line = s.add_line_segment(s.add_point(0, 0), s.add_point(10, 10));
         return {line->p1, line};
       }, "Cannot set this distance: both entities move together as one shape."},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const auto [first, second] = c.setup(sketch);
    // Covers all points of the sketch and not just the pair's, so a side effect on other geometry
    // shows as well.
    const std::vector<UV> before = corners_of(sketch.points);
    const std::size_t snapshots = sketch.undo_stack.size();
    const std::size_t constraints = sketch.constraints.size();
    const std::size_t history = sketch.action_history.size();
    // 30 is an ordinary target, so the refusal can only come from the pair.
    EXPECT_FALSE(sketch.constrain_distance_to_edge(first, second, 30)) << c.what;
    // Compared as a whole, so a change to the wording of a message has to be made here too.
    EXPECT_EQ(sketch.last_error_message, c.sentence) << c.what;
    EXPECT_EQ(sketch.undo_stack.size(), snapshots) << c.what;
    EXPECT_EQ(sketch.constraints.size(), constraints) << c.what;
    EXPECT_EQ(sketch.action_history.size(), history) << c.what;
    EXPECT_FALSE(sketch.last_translation.has_value()) << c.what;
    const std::vector<UV> after = corners_of(sketch.points);
    for (std::size_t i = 0; i < before.size(); ++i) expect_at(after[i], before[i].u, before[i].v, c.what);
  }
}

TEST(SketchDistanceEdit, AnAcceptedEditClearsTheLastRefusal) {
  SketchManager sketch;
  const PointPtr p = sketch.add_point(10, 5);
  EXPECT_FALSE(sketch.constrain_distance_to_edge(p, projected_line(sketch, 3, 3, 3, 3), 10));
  EXPECT_FALSE(sketch.last_error_message.empty());
  // The same point now gets a usable reference and goes from v = 5 to 10. The old message must be
  // gone, or a caller reading it would report a failure that is over.
  EXPECT_TRUE(sketch.constrain_distance_to_edge(p, projected_line(sketch, 0, 0, 100, 0), 10));
  EXPECT_TRUE(sketch.last_error_message.empty());
}

TEST(SketchDistanceEdit, UndoRestoresTheGeometryBeforeTheEdit) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  // The bottom edge starts 30 above the line at v = -30, so a distance of 10 takes it down to v =
  // -20.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(rect->lines[0], projected_line(sketch, 0, -30, 9, -30), 10));
  EXPECT_DOUBLE_EQ(sketch.rects[0]->v_min(), -20.0);
  ASSERT_TRUE(sketch.undo());
  // Looked up in the sketch again rather than read through rect, so the check holds even if undo
  // puts other objects in the list.
  EXPECT_DOUBLE_EQ(sketch.rects[0]->v_min(), 0.0);
  // Undo takes back the distance constraint along with the move, which leaves the four from before
  // the edit.
  EXPECT_EQ(sketch.constraints.size(), 4u);
}

}  // namespace
}  // namespace corvalen
