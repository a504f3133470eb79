/*
 * Checks how SketchManager names, pins, measures and stores dimensions. The first tests cover the
 * building blocks: which side of a rectangle a line is, and which sides or sizes are already held
 * by constraints and driving dimensions. The next covers the decision whether a further dimension
 * may drive the geometry or can only report it. The remaining tests add, re-measure, remove and
 * pick dimensions, and go through the distance rules for pairs of entities. The pin and driving
 * tables build a new sketch for each case, because constraints and dimensions would otherwise
 * carry over, while the distance table shares one sketch that it only measures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::projected_line;
using testing::rectangle;
using Pins = std::set<std::string>;

// Both rectangle kinds store their edges in the same order, bottom, right, top, left, and the
// tables further down rely on it when they index lines[0] to lines[3].
TEST(SketchRectEdges, EdgeKindsOfBothRectangleKinds) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  const CenterRectPtr crect = sketch.add_center_rectangle(sketch.add_point(100, 0), sketch.add_point(110, 5));
  const char* kinds[] = {"bottom", "right", "top", "left"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sketch.get_rect_edge_type(rect, rect->lines[i]), kinds[i]);
    EXPECT_EQ(sketch.get_rect_edge_type(crect, crect->lines[i]), kinds[i]);
  }
  // Rises 10 over a run of 10, exactly the 45 degrees that the last check of this test needs, and
  // lies above the rectangle, whose top is at v 20.
  const LinePtr free_line = sketch.add_line_segment(sketch.add_point(0, 50), sketch.add_point(10, 60));
  // An empty name is the answer for whatever is not an edge of the given rectangle: a loose line,
  // an edge of another rectangle, a corner point, or no rectangle at all.
  EXPECT_EQ(sketch.get_rect_edge_type(rect, free_line), "");
  EXPECT_EQ(sketch.get_rect_edge_type(rect, crect->lines[0]), "");
  EXPECT_EQ(sketch.get_rect_edge_type(rect, rect->points[0]), "");
  EXPECT_EQ(sketch.get_rect_edge_type(SketchEntity{}, rect->lines[0]), "");
  // A line linked back to the rectangle counts; at exactly 45 degrees it counts as lying.
  free_line->set_parent_rect(rect);
  EXPECT_EQ(sketch.get_rect_edge_type(rect, free_line), "top");
}

// A pin is either a side that is held in place, named after its edge, or a size that is held,
// named width or height. The table shows how each constraint or driving dimension turns into one
// of them.
TEST(SketchRectEdges, PinSets) {
  const struct {
    const char* what;
    std::function<void(SketchManager&, const RectPtr&, const LinePtr&)> setup;
    Pins pins;
  } cases[] = {
      {"nothing", [](SketchManager&, const RectPtr&, const LinePtr&) {}, {}},
      {"edge constrained to a projected line",
       [](SketchManager& s, const RectPtr& r, const LinePtr& p) {
         // A projected line cannot move, so a distance to it holds the edge itself. The pin
         // follows the edge that is named: the projected line here lies flat, yet the upright
         // right edge still counts.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[1], p}, 5});
       },
       {"right"}},
      {"constraint between left and right edges",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) {
         // Two opposite sides tied to each other can still move together, so the size between them
         // is pinned and neither side is.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[3], r->lines[1]}, 40});
       },
       {"width"}},
      {"edge constrained to a free line pins nothing",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) {
         const LinePtr free_line = s.add_line_segment(s.add_point(0, 50), s.add_point(40, 50));
         // The free line could move instead of the edge, so this distance holds nothing in place.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[2], free_line}, 30});
       },
       {}},
      {"driving rectangle width",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r, {}, 0, false, "rect_w"); },
       {"width"}},
      {"driving rectangle height",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r, {}, 0, false, "rect_h"); },
       {"height"}},
      {"a driven dimension pins nothing",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r, {}, 0, true, "rect_w"); },
       {}},
      {"upright edge alone sets the height",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r->lines[1], {}, 0, false, "line_l"); },
       {"height"}},
      {"lying edge alone sets the width",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r->lines[0], {}, 0, false, "line_l"); },
       {"width"}},
      {"bottom and top",
       [](SketchManager& s, const RectPtr& r, const LinePtr&) { s.add_dimension(r->lines[0], r->lines[2]); },
       {"height"}},
      {"first edge to a projected line",
       [](SketchManager& s, const RectPtr& r, const LinePtr& p) { s.add_dimension(r->lines[0], p); },
       {"bottom"}},
      {"projected line to the second edge",
       [](SketchManager& s, const RectPtr& r, const LinePtr& p) { s.add_dimension(p, r->lines[3]); },
       {"left"}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
    const LinePtr projected = projected_line(sketch, -20, -10, 80, -10);
    // Present in every case, including the one called nothing, which shows that a projected line
    // pins no edge until something refers to it.
    c.setup(sketch, rect, projected);
    EXPECT_EQ(sketch.get_rect_constrained_edges(rect), c.pins) << c.what;
  }
  SketchManager sketch;
  // Without a rectangle the result is an empty set.
  EXPECT_TRUE(sketch.get_rect_constrained_edges(SketchEntity{}).empty());
}

// A dimension may drive only while something is left for it to move. The answer is false when all
// the entities involved are fixed or projected, or when existing pins already settle the measure
// in question. An empty second entity stands for a dimension on the first one alone.
TEST(SketchCanBeDriving, TruthTable) {
  const struct {
    const char* what;
    // Builds the sketch and returns the pair to test.
    std::function<std::pair<SketchEntity, SketchEntity>(SketchManager&)> setup;
    bool driving;
  } cases[] = {
      {"free line", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {s.add_line_segment(s.add_point(0, 0), s.add_point(10, 0)), {}};
       }, true},
      {"projected point", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {projected_line(s, 0, 0, 10, 0)->p1, {}};
       }, false},
      {"fixed point", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {s.add_point(1, 1, true), {}};
       }, false},
      {"two projected lines", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {projected_line(s, 0, 0, 10, 0), projected_line(s, 0, 5, 10, 5)};
       }, false},
      {"projected line and a free point", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         // One movable partner is enough: the point can give way although the line cannot.
         return {projected_line(s, 0, 0, 10, 0), s.add_point(3, 3)};
       }, true},
      {"rectangle with width and height held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_w");
         s.add_dimension(r, {}, 0, false, "rect_h");
         return {r, {}};
       }, false},
      {"rectangle with only its width held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_w");
         // The height is still open, so the rectangle as a whole can take another driving
         // dimension.
         return {r, {}};
       }, true},
      {"rectangle held by both side pairs", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         const LinePtr p = projected_line(s, -50, -50, -50, 50);
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[3], p}, 5});
         // Left and right are both held against the projected line, which settles the width
         // without a width dimension, and rect_h settles the height. The recorded 5 matches
         // neither real gap, 50 on the left and 90 on the right, but nothing solves the sketch
         // here, and both sides still count as held.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[1], p}, 5});
         s.add_dimension(r, {}, 0, false, "rect_h");
         return {r, {}};
       }, false},
      {"upright edge with the height held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_h");
         // The length of the right edge is the rectangle's height, which is already held.
         return {r->lines[1], {}};
       }, false},
      {"lying edge with the height held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_h");
         // The length of the bottom edge is the width, so a held height does not stand in its way.
         return {r->lines[0], {}};
       }, true},
      {"left and right with the width held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_w");
         // The distance between left and right is the width under another name, hence refused once
         // the width is held.
         return {r->lines[3], r->lines[1]};
       }, false},
      {"left and right with nothing held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         return {r->lines[3], r->lines[1]};
       }, true},
      {"bottom and top with the width held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         s.add_dimension(r, {}, 0, false, "rect_w");
         // Bottom to top measures the height, which the width dimension leaves open.
         return {r->lines[0], r->lines[2]};
       }, true},
      {"pinned edge to a projected line", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         const LinePtr p = projected_line(s, 60, -50, 60, 50);
         // The right edge at u 40 is held 20 from the line at u 60, so a second driving distance
         // for the same pair has nothing left to decide.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[1], p}, 20});
         return {r->lines[1], p};
       }, false},
      {"edge whose opposite side and width are held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         const LinePtr p = projected_line(s, -20, -50, -20, 50);
         // The right edge at u 40 is held 60 from the line at u -20. With the width also held at
         // 40, the left edge can only be at u 0, although nothing refers to it directly.
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[1], p}, 60});
         s.add_dimension(r, {}, 0, false, "rect_w");
         return {r->lines[3], p};
       }, false},
      {"edge whose opposite side alone is held", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         const RectPtr r = rectangle(s, 0, 0, 40, 20);
         const LinePtr p = projected_line(s, -20, -50, -20, 50);
         s.constraints.push_back({ConstraintType::DISTANCE, {r->lines[1], p}, 60});
         // Without the width, the left edge can still move while the right one stays, so its
         // distance to the line may drive.
         return {r->lines[3], p};
       }, true},
      {"polygon edge alone", [](SketchManager& s) -> std::pair<SketchEntity, SketchEntity> {
         return {s.add_polygon(s.add_point(0, 0), 10)->lines[0], {}};
       }, true},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const auto [first, second] = c.setup(sketch);
    EXPECT_EQ(sketch.can_be_driving(first, second), c.driving) << c.what;
  }
}

// The value passed in is only a suggestion: where the pair or shape can be measured, the measured
// value replaces it. The request for a driving dimension is likewise overruled when the entities
// cannot move.
TEST(SketchDimensions, AddingMeasuresAndForcesDrivenOnFixedEntities) {
  SketchManager sketch;
  const LinePtr a = projected_line(sketch, 0, 0, 100, 0);
  const LinePtr b = projected_line(sketch, 0, 35, 100, 35);
  const std::size_t snapshots = sketch.undo_stack.size();
  // Asks for a driving 12 between two projected lines and gets a driven 35, their real gap.
  const DimensionPtr between = sketch.add_dimension(a, b, 12.0, false);
  EXPECT_TRUE(between->is_driven);
  EXPECT_DOUBLE_EQ(between->value, 35.0);
  EXPECT_EQ(between->get_display_text(), "(35.00 mm)");
  // The count was taken after both lines were projected, so the one extra snapshot belongs to
  // add_dimension.
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  EXPECT_EQ(sketch.action_history.back().kind, "dimension");
  EXPECT_EQ(sketch.dimensions.back(), between);

  const DimensionPtr one_fixed = sketch.add_dimension(a->p1, {}, 3.0);
  EXPECT_TRUE(one_fixed->is_driven);
  EXPECT_DOUBLE_EQ(one_fixed->value, 3.0);  // a point keeps the value it was given

  const PointPtr free_point = sketch.add_point(10, 20);
  // The free point can move, so the dimension stays driving, but it starts from the measured 20
  // and not from the 99 passed in.
  const DimensionPtr driving = sketch.add_dimension(free_point, a, 99.0);
  EXPECT_FALSE(driving->is_driven);
  EXPECT_DOUBLE_EQ(driving->value, 20.0);

  const CirclePtr circle = sketch.add_circle(sketch.add_point(0, 0), 7.5);
  // The circle_d kind reads the diameter, twice the radius of 7.5.
  EXPECT_DOUBLE_EQ(sketch.add_dimension(circle, {}, 1.0, false, "circle_d")->value, 15.0);
}

// An arc and a circle have no defined distance. Both adding and recalculating must then leave the
// 42 alone and not put the fallback number of calc_distance_between in its place.
TEST(SketchDimensions, APairWithoutADistanceKeepsItsValue) {
  SketchManager sketch;
  const ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  const CirclePtr circle = sketch.add_circle(sketch.add_point(50, 0), 5);
  EXPECT_FALSE(sketch.measure_distance_between(arc, circle).has_value());
  const DimensionPtr dim = sketch.add_dimension(arc, circle, 42.0, true);
  EXPECT_DOUBLE_EQ(dim->value, 42.0);
  sketch.recalculate_driven_dimensions();
  EXPECT_DOUBLE_EQ(dim->value, 42.0);
}

// Both dimensions start from the measured sizes, width 40 and height 20, although 0 was passed in.
// Resizing to 55 by 30 re-measures the driven one only.
TEST(SketchDimensions, DrivenDimensionsFollowAResize) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  const DimensionPtr width = sketch.add_dimension(rect, {}, 0, true, "rect_w");
  const DimensionPtr driving = sketch.add_dimension(rect, {}, 0, false, "rect_h");
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_TRUE(sketch.update_rect_dimensions(rect, 55, 30));
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  EXPECT_DOUBLE_EQ(width->value, 55.0);
  EXPECT_DOUBLE_EQ(driving->value, 20.0);  // driving dimensions are not re-measured

  const CenterRectPtr crect = sketch.add_center_rectangle(sketch.add_point(100, 0), sketch.add_point(110, 5));
  // The centre at (100, 0) stays put, so a size of 30 by 4 reaches 15 to each side and 2 up and
  // down, which puts the opposite corners at (85, -2) and (115, 2).
  EXPECT_TRUE(sketch.update_center_rect_dimensions(crect, 30, 4));
  testing::expect_at(*crect->points[0], 85, -2);
  testing::expect_at(*crect->points[2], 115, 2);
}

TEST(SketchDimensions, RemovingTakesTheDistanceConstraintOfThePair) {
  SketchManager sketch;
  const PointPtr point = sketch.add_point(10, 5);
  const LinePtr line = projected_line(sketch, 0, 0, 100, 0);
  // Records the distance constraint as point and line, while the dimension below names the pair as
  // line and point. Removing the dimension has to find the constraint in either order.
  ASSERT_TRUE(sketch.constrain_distance_to_edge(point, line, 20));
  const DimensionPtr dim = sketch.add_dimension(line, point);
  const LinePtr other = sketch.add_line_segment(sketch.add_point(0, 50), sketch.add_point(10, 50));
  // Shares the line with the removed dimension but not the point, so it must survive. Matching on
  // a single common entity would delete it as well.
  sketch.constraints.push_back({ConstraintType::DISTANCE, {other, line}, 50});
  const std::size_t constraints = sketch.constraints.size();

  const std::size_t snapshots = sketch.undo_stack.size();
  // Refers to the same pair but is not the object in the list. Dimensions are matched by identity,
  // so this removes nothing and leaves no undo step behind.
  sketch.remove_dimension(std::make_shared<SketchDimension>(point, line));
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
  EXPECT_EQ(sketch.dimensions.size(), 1u);

  sketch.remove_dimension(dim);
  EXPECT_TRUE(sketch.dimensions.empty());
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  EXPECT_EQ(sketch.constraints.size(), constraints - 1);
  EXPECT_EQ(sketch.constraints.back().entities, (std::vector<SketchEntity>{other, line}));
}

// The labels sit at (10, 10) and (15, 10), so a pick can be within reach of both.
TEST(SketchDimensions, FindingALabelPrefersTheNewest) {
  SketchManager sketch;
  const PointPtr p = sketch.add_point(0, 0);
  const DimensionPtr older = sketch.add_dimension(p, {}, 1.0, false, "distance", UV{10, 10});
  const DimensionPtr newer = sketch.add_dimension(p, {}, 2.0, false, "distance", UV{15, 10});
  // Only 2 from the older label and 3 from the newer one: age decides, not distance.
  EXPECT_EQ(sketch.find_dimension_at(12, 10), newer);
  // The older label is 10 away and still within the default reach, while the newer one at 15 is
  // not.
  EXPECT_EQ(sketch.find_dimension_at(0, 10), older);
  EXPECT_EQ(sketch.find_dimension_at(10, 30), nullptr);
  // The labels are 20 and about 20.6 away, out of default reach, but a tolerance of 21 takes in
  // both and the newer wins again.
  EXPECT_EQ(sketch.find_dimension_at(10, 30, 21), newer);
}

// The kinds of the two entities, and for edges of one rectangle also their order, decide what is
// measured. The shapes are placed so that each rule gives a different or easily checked number.
TEST(SketchDistanceMeasure, RulesInOrder) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  // Opposite sides of a hexagon with corner radius 10 are twice 10 times cos 30 degrees apart,
  // which is the expected 10 times the square root of 3.
  const PolygonPtr hexagon = sketch.add_polygon(sketch.add_point(100, 0), 10);
  // Its midpoint is (20, 50): 50 above the rectangle's bottom edge and 30 above its top edge.
  const LinePtr free_line = sketch.add_line_segment(sketch.add_point(0, 50), sketch.add_point(40, 50));
  const LinePtr upright = sketch.add_line_segment(sketch.add_point(60, 0), sketch.add_point(60, 30));
  // Both ends coincide at (5, 5), so the line has no direction to take a normal from. Measuring
  // along (0, 1) from the free line's midpoint gives 50 - 5 = 45.
  const LinePtr point_line = projected_line(sketch, 5, 5, 5, 5);
  const PointPtr point = sketch.add_point(10, 80);
  // The centre is 3 across and 4 up from the point at (10, 80), giving 5, and 34 above the free
  // line. The radius plays no part in either.
  const CirclePtr circle = sketch.add_circle(sketch.add_point(13, 84), 2);
  const SlotPtr slot = sketch.add_slot(sketch.add_point(0, -50), sketch.add_point(20, -50), 6);
  const struct {
    const char* what;
    SketchEntity a;
    SketchEntity b;
    std::optional<double> distance;
  } cases[] = {
      {"two edges of one rectangle, upright first: the width", rect->lines[1], rect->lines[0], 40.0},
      {"two edges of one rectangle, lying first: the height", rect->lines[0], rect->lines[3], 20.0},
      {"two polygon edges measure as lines", hexagon->lines[0], hexagon->lines[3], 10.0 * std::sqrt(3.0)},
      {"first line's midpoint from the second line", free_line, rect->lines[0], 50.0},
      {"second line shorter than 1e-6 uses the normal (0, 1)", free_line, point_line, 45.0},
      {"rectangle to line over its parallel edges", rect, free_line, 30.0},
      {"line to rectangle", upright, rect, 20.0},
      {"point from a line", point, free_line, 30.0},
      {"line from a circle's centre", free_line, circle, 34.0},
      {"point to circle centre", point, circle, 5.0},
      {"rectangle centre to point", rect, point, std::hypot(10.0, 70.0)},
      {"slot has no reference point", slot, point, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> measured = sketch.measure_distance_between(c.a, c.b);
    // Stops the test on a mismatch, so the dereference below cannot meet an empty optional.
    ASSERT_EQ(measured.has_value(), c.distance.has_value()) << c.what;
    if (c.distance) {
      EXPECT_NEAR(*measured, *c.distance, 1e-9) << c.what;
      EXPECT_NEAR(sketch.calc_distance_between(c.a, c.b), *c.distance, 1e-9) << c.what;
    } else {
      // Where measure_distance_between reports no distance, calc_distance_between answers 10, so a
      // caller who needs to tell the two apart must use the optional form.
      EXPECT_DOUBLE_EQ(sketch.calc_distance_between(c.a, c.b), 10.0) << c.what;
    }
  }
}

}  // namespace
}  // namespace corvalen
