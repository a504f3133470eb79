/*
 * Checks the linear, grid and circular patterns of a sketch, and the preview outlines drawn before
 * one is made. Each test draws seeds, asks for a pattern and compares the returned copies with
 * positions worked out by hand or by rotation. An empty seed list stands for everything that can
 * be patterned, so tests that call twice on one sketch must name their seeds or reckon with the
 * earlier copies. Creating a pattern changes the sketch in one undo step; a refusal or a preview
 * must leave it as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::expect_at;
using testing::projected_line;
using testing::rectangle;

// A copy that is not a circle is reported and skipped, which also leaves the list short, so the
// size check in expect_positions fails too.
std::vector<UV> circle_centres(const std::vector<PatternCopy>& copies) {
  std::vector<UV> centres;
  for (const PatternCopy& copy : copies) {
    const CirclePtr circle = entity_as<SketchCircle>(copy.entity);
    EXPECT_TRUE(circle);
    if (circle) centres.push_back(circle->center->pos());
  }
  return centres;
}

// The size check is fatal so that the loop cannot read past a short list. It leaves only this
// helper, and the calling test goes on. The tolerance absorbs rounding from sines and cosines: the
// cosine of 90 degrees comes out near 6e-17, not 0.
void expect_positions(const std::vector<UV>& actual, const std::vector<UV>& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].u, expected[i].u, 1e-9) << what << " #" << i;
    EXPECT_NEAR(actual[i].v, expected[i].v, 1e-9) << what << " #" << i;
  }
}

// Counter-clockwise from the u axis about the origin: radius 30 at 90 degrees is (0, 30).
UV at_angle(double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {radius * std::cos(a), radius * std::sin(a)};
}

// The seed counts as one of the 3 x 2 instances, so five copies come back. Rows run inside
// columns: (0, 25) finishes the seed's column before (25, 0) starts the next.
TEST(SketchPatterns, GridOffsetsRunColumnByColumn) {
  SketchManager sketch;
  sketch.add_circle(sketch.add_point(0, 0), 3);
  // Read after the seed is drawn, so that the difference below belongs to the pattern alone.
  const std::size_t snapshots = sketch.undo_stack.size();
  const std::vector<PatternCopy> copies = sketch.create_grid_pattern({}, 3, 2, 25.0, 25.0);
  expect_positions(circle_centres(copies), {{0, 25}, {25, 0}, {25, 25}, {50, 0}, {50, 25}}, "grid 3 x 2");
  EXPECT_EQ(sketch.circles.size(), 6u);
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  EXPECT_EQ(sketch.action_history.back().kind, "grid_pattern");
  EXPECT_DOUBLE_EQ(sketch.circles.back()->radius, 3.0);
}

// A count of 3 gives two copies in one direction, but four when symmetric: each step is placed on
// the plus side and then on the minus side. In the last case the zero column spacing is accepted
// because there is only one column to space.
TEST(SketchPatterns, LinearAndTurnedGrids) {
  const struct {
    const char* what;
    std::function<std::vector<PatternCopy>(SketchManager&)> make;
    std::vector<UV> centres;
  } cases[] = {
      {"symmetric linear copies stand on both sides",
       [](SketchManager& s) { return s.create_linear_pattern({}, 3, 10.0, 0.0, true); },
       {{10, 0}, {-10, 0}, {20, 0}, {-20, 0}}},
      {"linear pattern along 90 degrees", [](SketchManager& s) { return s.create_linear_pattern({}, 3, 10.0, 90.0); },
       {{0, 10}, {0, 20}}},
      {"one column, three rows", [](SketchManager& s) { return s.create_grid_pattern({}, 1, 3, 0.0, 5.0); },
       {{0, 5}, {0, 10}}},
  };
  // A new sketch for each case, since copies left from the case before would become seeds too.
  for (const auto& c : cases) {
    SketchManager sketch;
    sketch.add_circle(sketch.add_point(0, 0), 3);
    expect_positions(circle_centres(c.make(sketch)), c.centres, c.what);
  }
}

// A full turn is divided by the count, 360 / 6 = 60, because a copy at 360 would land on the seed.
// A smaller span is divided by count - 1, 90 / 2 = 45, so the last copy stands on its end. A
// negative total turns clockwise under the same rule: -360 / 4 = -90.
TEST(SketchPatterns, CircularStepsShareATurnOrEndOnTheSpan) {
  const struct {
    int count;
    double total;
    std::vector<double> angles;
  } cases[] = {
      {6, 360.0, {60, 120, 180, 240, 300}},
      {3, 90.0, {45, 90}},
      {4, -360.0, {-90, -180, -270}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    sketch.add_circle(sketch.add_point(30, 0), 3);
    // With no centre given, the copies turn about the origin, hence the expected radius of 30.
    const std::vector<PatternCopy> copies = sketch.create_circular_pattern({}, std::nullopt, c.count, c.total);
    std::vector<UV> expected;
    for (double a : c.angles) expected.push_back(at_angle(30, a));
    expect_positions(circle_centres(copies), expected, "count " + std::to_string(c.count));
    EXPECT_EQ(sketch.action_history.back().kind, "circular_pattern");
  }
}

// The first call gives only the u of the centre, and v falls back to 0. Half a turn about (10, 0)
// takes (20, 10) to (0, -10); the 45 passed earlier in the list has no effect.
TEST(SketchPatterns, CircularCentreAndAngleArguments) {
  SketchManager sketch;
  sketch.add_circle(sketch.add_point(20, 10), 3);
  const std::vector<PatternCopy> copies =
      sketch.create_circular_pattern({}, std::nullopt, 2, 45.0, true, 10.0, std::nullopt, 180.0);
  expect_positions(circle_centres(copies), {{0, -10}}, "centre (10, 0), total_angle_deg replaces total_angle");
  // The seed is named because the sketch now also holds the copy from the first call. About (20,
  // 0) a quarter turn takes (20, 10) to (10, 0); the two 99s lose to the explicit centre.
  const std::vector<PatternCopy> around =
      sketch.create_circular_pattern({sketch.circles[0]}, UV{20, 0}, 2, 90.0, true, 99.0, 99.0);
  expect_positions(circle_centres(around), {{10, 0}}, "a given centre wins");
}

// At 90, 180 and 270 degrees the sides stay parallel to the axes, so a copy can still be a
// rectangle. The 40 x 20 seed centred on (50, 0) becomes 20 x 40 about (0, 50).
TEST(SketchPatterns, RectanglesStayRectanglesOnQuarterTurns) {
  SketchManager sketch;
  rectangle(sketch, 30, -10, 70, 10);
  const std::vector<PatternCopy> copies = sketch.create_circular_pattern({}, std::nullopt, 4, 360.0);
  ASSERT_EQ(copies.size(), 3u);
  ASSERT_EQ(sketch.rects.size(), 4u);
  const RectPtr turned = entity_as<SketchRect>(copies[0].entity);
  ASSERT_TRUE(turned);
  EXPECT_NEAR(turned->width(), 20.0, 1e-9);
  EXPECT_NEAR(turned->height(), 40.0, 1e-9);
  expect_at(turned->center(), 0, 50);
  // The corners are made afresh from the new box: the seed's first corner (30, -10) would turn to
  // (10, 30), but the copy starts at its own lower left.
  expect_at(*turned->p1, -10, 30, "lower-left corner made first");
  const RectPtr half_turn = entity_as<SketchRect>(copies[1].entity);
  EXPECT_NEAR(half_turn->width(), 40.0, 1e-9);
  expect_at(half_turn->center(), -50, 0);
  EXPECT_TRUE(sketch.closed_polygons.empty());
}

// Eight instances stand 45 degrees apart. A rectangle cannot lie at a slant, so those copies come
// back with an empty entity and their four points in corners; callers must look at both fields.
TEST(SketchPatterns, OtherTurnsMakeClosedPolygonsOfFreeLines) {
  SketchManager sketch;
  const RectPtr seed = rectangle(sketch, 30, -10, 70, 10);
  const std::size_t lines_before = sketch.lines.size();
  const std::vector<PatternCopy> copies = sketch.create_circular_pattern({seed}, std::nullopt, 8, 360.0);
  ASSERT_EQ(copies.size(), 7u);
  ASSERT_TRUE(is_empty(copies[0].entity));
  ASSERT_EQ(copies[0].corners.size(), 4u);
  EXPECT_EQ(sketch.closed_polygons.size(), 4u);  // the copies at 45, 135, 225 and 315 degrees
  // The sketch's ring holds the same point objects that the copy reports, in the same order.
  EXPECT_EQ(sketch.closed_polygons[0], copies[0].corners);
  const std::vector<UV> local{{30, -10}, {70, -10}, {70, 10}, {30, 10}};
  for (std::size_t i = 0; i < 4; ++i) {
    const UV expected = _rotate_uv(local[i].u, local[i].v, 0, 0, 45.0);
    expect_at(*copies[0].corners[i], expected.u, expected.v, "corner");
  }
  // Four free lines per turned copy, plus the edges of the three rectangles at the quarter turns.
  EXPECT_EQ(sketch.lines.size(), lines_before + 4 * 4 + 3 * 4);
  // The first line added belongs to the copy at 45 degrees, and no container owns it.
  EXPECT_TRUE(is_empty(sketch.get_parent_container(sketch.lines[lines_before])));
}

// With orientations kept, a shape's centre goes round the pivot while its own angle and size stay.
// Copies come back grouped by kind, not in drawing order: the polygon precedes the ellipse and the
// arc precedes the text, although each was drawn after the other.
TEST(SketchPatterns, KeptOrientationsAndShapesOfEveryKind) {
  SketchManager sketch;
  rectangle(sketch, 30, -10, 70, 10);
  sketch.add_slot(sketch.add_point(30, 20), sketch.add_point(50, 20), 6);
  sketch.add_ellipse(sketch.add_point(40, 40), 8, 3, 10.0);
  sketch.add_polygon(sketch.add_point(60, 40), 5, 5, 0.0);
  sketch.add_text("A", sketch.add_point(10, 10), 12.0, "Sans");
  sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  sketch.add_line_segment(sketch.add_point(0, -20), sketch.add_point(10, -20));
  const std::vector<PatternCopy> copies = sketch.create_circular_pattern({}, std::nullopt, 2, 90.0, false);
  ASSERT_EQ(copies.size(), 7u);

  const RectPtr rect = entity_as<SketchRect>(copies[0].entity);
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->width(), 40.0, 1e-9);
  expect_at(rect->center(), 0, 50, "rectangle");
  const SlotPtr slot = entity_as<SketchSlot>(copies[1].entity);
  // The slot's centre (40, 20) turns to (-20, 40), but its axis stays horizontal.
  expect_at(slot->center(), -20, 40, "slot centre turned");
  EXPECT_NEAR(slot->angle_rad(), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(slot->height, 6.0);
  const PolygonPtr polygon = entity_as<SketchPolygon>(copies[2].entity);
  expect_at(*polygon->center, -40, 60, "polygon");
  EXPECT_DOUBLE_EQ(polygon->angle, 0.0);
  EXPECT_EQ(polygon->points.size(), 5u);
  const EllipsePtr ellipse = entity_as<SketchEllipse>(copies[3].entity);
  expect_at(*ellipse->center, -40, 40, "ellipse");
  EXPECT_DOUBLE_EQ(ellipse->angle, 10.0);
  // Arcs and lines turn even when orientations are kept.
  const ArcPtr arc = entity_as<SketchArc>(copies[4].entity);
  // These have no angle of their own to keep, so each defining point is turned: (10, 0) goes to
  // (0, 10).
  expect_at(*arc->p1, 0, 10, "arc start");
  expect_at(*arc->p3, 0, -10, "arc end");
  const TextPtr text = entity_as<SketchText>(copies[5].entity);
  expect_at(*text->center, -10, 10, "text");
  EXPECT_EQ(text->text, "A");
  EXPECT_EQ(text->font, "Sans");
  EXPECT_DOUBLE_EQ(text->font_size, 12.0);
  const LinePtr line = entity_as<SketchLine>(copies[6].entity);
  expect_at(*line->p1, 20, 0, "line start");
  expect_at(*line->p2, 20, 10, "line end");

  // With turning on, the 90 degrees are added to each shape's own angle: 0 becomes 90 and 10
  // becomes 100.
  SketchManager turning;
  turning.add_polygon(turning.add_point(60, 40), 5, 5, 0.0);
  turning.add_ellipse(turning.add_point(40, 40), 8, 3, 10.0);
  const std::vector<PatternCopy> turned = turning.create_circular_pattern({}, std::nullopt, 2, 90.0, true);
  EXPECT_DOUBLE_EQ(entity_as<SketchPolygon>(turned[0].entity)->angle, 90.0);
  EXPECT_DOUBLE_EQ(entity_as<SketchEllipse>(turned[1].entity)->angle, 100.0);
}

// The grid makes nine of each shape, and the circular pattern then copies all of them at 120 and
// 240 degrees. Those are not quarter turns, so its rectangle copies are closed polygons and the
// rectangle count stays at nine.
TEST(SketchPatterns, OneUndoRemovesTheWholePattern) {
  SketchManager sketch;
  const RectPtr seed = rectangle(sketch, 0, 0, 10, 5);
  sketch.add_circle(sketch.add_point(30, 0), 3);
  const std::size_t points = sketch.points.size();
  const std::size_t lines = sketch.lines.size();
  ASSERT_FALSE(sketch.create_grid_pattern({}, 3, 3, 20.0, 20.0).empty());
  ASSERT_FALSE(sketch.create_circular_pattern({}, UV{100, 100}, 3, 360.0).empty());
  ASSERT_TRUE(sketch.undo());
  // The first undo takes back the circular pattern only; the grid's copies remain until the
  // second.
  EXPECT_EQ(sketch.rects.size(), 9u);
  ASSERT_TRUE(sketch.undo());
  EXPECT_EQ(sketch.rects.size(), 1u);
  EXPECT_EQ(sketch.circles.size(), 1u);
  EXPECT_EQ(sketch.points.size(), points);
  EXPECT_EQ(sketch.lines.size(), lines);
  EXPECT_TRUE(sketch.closed_polygons.empty());
  // Undo takes the pattern entries off the action history too, so the seed circle is the latest
  // action again.
  EXPECT_EQ(sketch.action_history.back().kind, "circle");
}

// A refused pattern returns no copies, leaves its reason in last_error_message and touches neither
// the undo stack nor the points. Instance counts are checked before the seeds, so a 1 x 1 grid on
// a sketch with nothing to copy reports the count. Spacing and angle are refused when merely close
// to zero, as 0.00005 and 0.005 are, and the sign does not help.
TEST(SketchPatterns, Refusals) {
  const char* instances = "Grid Pattern requires at least 2 instances (Columns > 1 or Rows > 1).";
  const char* spacing = "Grid Pattern spacing must be non-zero.";
  const char* nothing = "No sketch geometry found to pattern. Draw or select at least one shape first.";
  const struct {
    const char* what;
    bool only_points_and_projected;
    std::function<std::vector<PatternCopy>(SketchManager&)> make;
    const char* sentence;
  } cases[] = {
      {"linear count 1", false, [](SketchManager& s) { return s.create_linear_pattern({}, 1); }, instances},
      {"grid 1 x 1", false, [](SketchManager& s) { return s.create_grid_pattern({}, 1, 1); }, instances},
      {"grid with no rows", false, [](SketchManager& s) { return s.create_grid_pattern({}, 3, 0); }, instances},
      {"grid 3 columns at spacing 0", false, [](SketchManager& s) { return s.create_grid_pattern({}, 3, 1, 0.0); },
       spacing},
      {"grid rows at a tiny spacing", false,
       [](SketchManager& s) { return s.create_grid_pattern({}, 1, 2, 25.0, -0.00005); }, spacing},
      {"instances are checked before seeds", true, [](SketchManager& s) { return s.create_grid_pattern({}, 1, 1); },
       instances},
      {"grid with nothing to copy", true, [](SketchManager& s) { return s.create_grid_pattern(); }, nothing},
      {"circular count 1", false, [](SketchManager& s) { return s.create_circular_pattern({}, std::nullopt, 1); },
       "Circular / Revolve Pattern requires at least 2 instances."},
      {"circular angle 0", false,
       [](SketchManager& s) { return s.create_circular_pattern({}, std::nullopt, 4, 0.005); },
       "Circular Pattern total angle must be non-zero."},
      {"circular with nothing to copy", true, [](SketchManager& s) { return s.create_circular_pattern(); }, nothing},
      {"a selection of points only", false,
       [](SketchManager& s) { return s.create_grid_pattern({s.points.back()}); }, nothing},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    // Loose points and projected lines are not copied, so this sketch counts as having nothing to
    // pattern.
    if (c.only_points_and_projected) {
      sketch.add_point(5, 5);
      projected_line(sketch, 0, 0, 50, 0);
    } else {
      sketch.add_circle(sketch.add_point(0, 0), 3);
      // This is the point that the points-only case selects. The circle beside it shows that a
      // selection which yields no seeds does not fall back to the whole sketch.
      sketch.add_point(40, 40);
    }
    // An old message shows that a refusal overwrites it and, further down, that a successful
    // pattern clears it.
    sketch.last_error_message = "stale";
    const std::size_t snapshots = sketch.undo_stack.size();
    const std::size_t points = sketch.points.size();
    EXPECT_TRUE(c.make(sketch).empty()) << c.what;
    EXPECT_EQ(sketch.last_error_message, c.sentence) << c.what;
    EXPECT_EQ(sketch.undo_stack.size(), snapshots) << c.what;
    EXPECT_EQ(sketch.points.size(), points) << c.what;
  }
  SketchManager sketch;
  sketch.add_circle(sketch.add_point(0, 0), 3);
  sketch.last_error_message = "stale";
  EXPECT_EQ(sketch.create_linear_pattern({}, 2, 10.0).size(), 1u);
  EXPECT_TRUE(sketch.last_error_message.empty());
}

// With nothing selected, the seeds come grouped by kind, and the edges of the rectangle and
// polygon are left out because their owners already stand for them. Loose points, projected lines
// and construction lines are left out as well.
TEST(SketchPatterns, SeedsStandForTheirOwners) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  const PolygonPtr polygon = sketch.add_polygon(sketch.add_point(100, 0), 10);
  const CirclePtr circle = sketch.add_circle(sketch.add_point(50, 50), 4);
  const LinePtr free_line = sketch.add_line_segment(sketch.add_point(0, 90), sketch.add_point(10, 90));
  const LinePtr construction = sketch.add_line_segment(sketch.add_point(0, 95), sketch.add_point(10, 95));
  construction->is_construction = true;
  const LinePtr projected = projected_line(sketch, 0, -5, 50, -5);
  const PointPtr loose = sketch.add_point(7, 7);
  const TextPtr text = sketch.add_text("T", nullptr, 10.0, "Sans", 1, 2);

  EXPECT_EQ(sketch.get_patternable_entities(),
            (std::vector<SketchEntity>{rect, circle, polygon, text, free_line}));
  // A selected edge or corner is replaced by its owner. Two parts of the rectangle give it once,
  // at the place of the first, and the rest keep the order of selection. The empty entity is
  // skipped.
  EXPECT_EQ(sketch.get_patternable_entities({rect->lines[2], polygon->points[1], rect->points[0], loose, projected,
                                             construction, SketchEntity{}, circle}),
            (std::vector<SketchEntity>{rect, polygon, circle}));
}

// The preview returns outlines of the copies, not of the seed. A circle takes 36 steps of 10
// degrees plus a repeat of the first point, so 37 points starting at the rim's right side.
TEST(SketchPatternPreview, OutlinesEveryCopyWithoutChangingTheSketch) {
  SketchManager sketch;
  sketch.add_circle(sketch.add_point(0, 0), 3);
  const std::size_t snapshots = sketch.undo_stack.size();
  const std::vector<PreviewPolyline> grid = sketch.compute_pattern_preview("grid_pattern");
  ASSERT_EQ(grid.size(), 5u);  // 3 x 2 by default
  ASSERT_EQ(grid[0].size(), 37u);
  expect_at(grid[0][0], 3, 25, "first copy at (0, 25)");
  expect_at(grid[0][36], 3, 25, "the ring closes");
  EXPECT_EQ(sketch.circles.size(), 1u);
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);

  // Pattern kind and parameters can come in one value. Unlike creation, which refuses zero
  // spacing, the preview draws all three copies on top of the seed.
  const std::vector<PreviewPolyline> linear =
      sketch.compute_pattern_preview(Value{{"pattern_type", "linear_pattern"}, {"count_x", 4}, {"spacing_x", 0.0}});
  ASSERT_EQ(linear.size(), 3u);
  expect_at(linear[2][0], 3, 0, "zero spacing draws on the seed");

  // A value that names no pattern kind takes it from the active tool. The empty object then gives
  // five copies, so the default count is six.
  sketch.active_tool = SketchTool::circular_pattern;
  EXPECT_EQ(sketch.compute_pattern_preview(Value{{"count", 1}}).size(), 1u);  // count taken as at least 2
  EXPECT_EQ(sketch.compute_pattern_preview(Value::object()).size(), 5u);
  EXPECT_TRUE(sketch.compute_pattern_preview("rect").empty());
  // A parameter of the wrong type gives an empty preview instead of an exception reaching the
  // caller.
  EXPECT_TRUE(sketch.compute_pattern_preview("grid_pattern", Value{{"count_x", "many"}}).empty());
  EXPECT_TRUE(sketch.compute_pattern_preview("grid_pattern", nullptr, {sketch.points[0]}).empty());
}

// Checks the outline of one entity at a time, at zero offset unless stated. Closed shapes repeat
// their first point at the end; the arc does not. The text has no outline at all.
TEST(SketchPatternPreview, OutlinesOfEachKind) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 30, -10, 70, 10);
  const SlotPtr slot = sketch.add_slot(sketch.add_point(30, 20), sketch.add_point(50, 20), 6);
  const EllipsePtr ellipse = sketch.add_ellipse(sketch.add_point(40, 40), 8, 3);
  const PolygonPtr polygon = sketch.add_polygon(sketch.add_point(60, 40), 5, 5);
  const ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  const TextPtr text = sketch.add_text("A", sketch.add_point(1, 1));

  // Reports a wrong number of polylines and returns an empty one if there are none, so the size
  // checks that follow fail without indexing into nothing.
  const auto outline = [&sketch](const SketchEntity& e, std::optional<UV> pivot = std::nullopt, double angle = 0,
                                 bool turn = true) {
    const std::vector<PreviewPolyline> lines = sketch._entity_to_preview_polylines(e, 0, 0, pivot, angle, turn);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? PreviewPolyline{} : lines[0];
  };
  const PreviewPolyline box = outline(rect, UV{0, 0}, 45.0, false);
  ASSERT_EQ(box.size(), 5u);
  // The centre (50, 0) turns to about (35.36, 35.36). The box is then laid out unturned, its first
  // corner half the width and half the height back, near (15.36, 25.36).
  const UV shifted = _rotate_uv(50, 0, 0, 0, 45.0);
  expect_at(box[0], shifted.u - 20, shifted.v - 10, "kept orientation: unturned about the turned centre");

  // Each end cap is a half circle of 13 points, and one more closes the ring: 13 + 13 + 1 = 27.
  // Index 12 ends the first cap and 13 begins the second, so the step between them is the straight
  // side.
  const PreviewPolyline rim = outline(slot);
  ASSERT_EQ(rim.size(), 27u);
  expect_at(rim[0], 50, 17, "starts below the second end centre");
  expect_at(rim[12], 50, 23);
  expect_at(rim[13], 30, 23);
  expect_at(rim[26], 50, 17);
  const PreviewPolyline turned_rim = outline(slot, UV{0, 0}, 90.0, true);
  expect_at(turned_rim[0], -17, 50, "cap turned with the slot");
  const PreviewPolyline kept_rim = outline(slot, UV{0, 0}, 90.0, false);
  // The slot's centre goes to (-20, 40); from there the start point keeps its unturned offset of
  // 10 along and 3 down.
  expect_at(kept_rim[0], -20 + 10, 40 - 3, "kept orientation: shifted with the centre");

  const PreviewPolyline oval = outline(ellipse, UV{0, 0}, 90.0, false);
  ASSERT_EQ(oval.size(), 37u);
  expect_at(oval[0], -40 + 8, 40, "ellipse unturned at its copy's centre");

  const PreviewPolyline pentagon = outline(polygon, std::nullopt, 0, true);
  ASSERT_EQ(pentagon.size(), 6u);
  expect_at(pentagon[0], 65, 40);
  expect_at(pentagon[5], 65, 40);

  const PreviewPolyline curve = outline(arc);
  // Twenty equal steps of the sweep make 21 points, so index 10 is exactly halfway.
  ASSERT_EQ(curve.size(), 21u);
  expect_at(curve[10], 0, 10, "arc middle");
  EXPECT_TRUE(sketch._entity_to_preview_polylines(text).empty());
  // Asked for by itself, an edge is outlined even though the rectangle owns it. Without a pivot
  // only the offset applies: (30, -10) moves to (35, -5).
  const std::vector<PreviewPolyline> moved_line =
      sketch._entity_to_preview_polylines(rect->lines[0], 5, 5, std::nullopt, 0, true);
  ASSERT_EQ(moved_line.size(), 1u);
  expect_at(moved_line[0][0], 35, -5);
}

}  // namespace
}  // namespace corvalen
