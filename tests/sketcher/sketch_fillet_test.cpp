/*
 * Exercises corner fillets and later changes of their radius through the sketch manager. A fillet
 * trims the two lines at a corner, puts an arc between them and records the corner and radius in
 * the arc's fillet data; a radius change works from that corner, not from the trimmed ends.
 * Successful changes add one undo snapshot, while refusals leave the geometry and the undo stack
 * alone. The value entry path runs through apply_driving_edit, which also reports when a smaller
 * radius was made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/number_format.h"
#include "core/sketcher/sketch_driving_edit.h"
#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::expect_at;
using testing::projected_line;
using testing::rectangle;

// The click at (1, 1) is off the corner, so the nearest one is taken. At a right angle the tangent
// points lie one radius from the corner, here at (5, 0) and (0, 5).
TEST(SketchFillet, RoundsARectangleCornerAndDissolvesTheRectangle) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  // Kept from before the fillet, to show that the arc remembers this very point and not a copy of
  // it.
  const PointPtr corner = rect->points[0];
  const std::size_t snapshots = sketch.undo_stack.size();
  ASSERT_TRUE(sketch.fillet_corner(1, 1, 5.0));
  EXPECT_TRUE(sketch.last_error_message.empty());
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);

  ASSERT_EQ(sketch.arcs.size(), 1u);
  const ArcPtr arc = sketch.arcs[0];
  EXPECT_TRUE(arc->is_fillet);
  expect_at(*arc->p1, 5, 0, "first tangent point");
  expect_at(*arc->p3, 0, 5, "second tangent point");
  // The arc's middle lies on the diagonal, 5 mm from the centre (5, 5), so both coordinates are 5
  // - 3.536 = 1.464.
  const double m = 5 - 5 / std::sqrt(2.0);
  expect_at(*arc->p2, m, m, "midpoint");
  expect_at(arc->center(), 5, 5, "centre");
  EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
  ASSERT_TRUE(arc->fillet_data.has_value());
  EXPECT_EQ(arc->fillet_data->pv, corner);
  EXPECT_DOUBLE_EQ(arc->fillet_data->radius, 5.0);

  // The new points follow the four corners; the trimmed edges refer to them.
  ASSERT_EQ(sketch.points.size(), 7u);
  // The middle point is added last, after both tangent points. The old corner stays in the list,
  // hence 4 + 3 = 7 points.
  EXPECT_EQ(sketch.points[4], arc->p1);
  EXPECT_EQ(sketch.points[5], arc->p3);
  EXPECT_EQ(sketch.points[6], arc->p2);
  EXPECT_EQ(rect->lines[0]->p1, arc->p1);
  EXPECT_EQ(rect->lines[3]->p2, arc->p3);
  EXPECT_TRUE(sketch.rects.empty());
  EXPECT_EQ(sketch.lines.size(), 4u);
  // With the rectangle gone its edges are free lines. A parent still found here would let a resize
  // move edges that no longer form a rectangle.
  EXPECT_TRUE(is_empty(sketch.get_parent_container(rect->lines[1])));
  EXPECT_EQ(sketch.action_history.back().kind, "fillet");
}

// The tangent distance may take 85 % of the shorter line: 0.85 x 20 = 17, so the 30 asked for is
// reduced without an error.
TEST(SketchFillet, RadiusIsCappedByTheShorterLine) {
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 30.0));
  const ArcPtr arc = sketch.arcs[0];
  EXPECT_NEAR(arc->radius(), 17.0, 1e-9);
  EXPECT_NEAR(arc->fillet_data->radius, 17.0, 1e-9);
  expect_at(*arc->p1, 17, 0);
  expect_at(*arc->p3, 0, 17);
}

// The first fillet leaves 15 mm of the left edge, from (0, 5) to (0, 20). Here a radius that is
// too large is refused, not capped as on an untouched edge, while 10 mm still fits.
TEST(SketchFillet, AnOpposingFilletLeavesTooLittleEdge) {
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_FALSE(sketch.fillet_corner(0, 20, 14.0));
  EXPECT_EQ(sketch.last_error_message,
            "Cannot create 14 mm fillet: it overlaps with an opposing fillet on the shared edge (remaining edge length "
            "is only 15.0 mm).");
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
  EXPECT_EQ(sketch.arcs.size(), 1u);

  EXPECT_FALSE(sketch.fillet_corner(0, 20, 13.85));
  EXPECT_EQ(sketch.last_error_message,
            "Cannot create 13.85 mm fillet: it overlaps with an opposing fillet on the shared edge (remaining edge "
            "length is only 15.0 mm).");
  ASSERT_TRUE(sketch.fillet_corner(0, 20, 10.0));
  // A successful fillet clears the sentence left by the refusal before it.
  EXPECT_TRUE(sketch.last_error_message.empty());
  EXPECT_EQ(sketch.arcs.size(), 2u);
  EXPECT_NEAR(sketch.arcs[1]->radius(), 10.0, 1e-9);
}

// Each refusal has its own sentence, and none may leave a trace: points, rectangles, arcs and undo
// snapshots are counted before and after. A rectangle dissolved before the check failed would show
// up here.
TEST(SketchFillet, Refusals) {
  const struct {
    const char* what;
    std::function<void(SketchManager&)> setup;
    UV click;
    double radius;
    const char* sentence;
  } cases[] = {
      {"radius 0.1", [](SketchManager& s) { rectangle(s, 0, 0, 40, 20); }, {0, 0}, 0.1,
       "Fillet radius must be greater than 0.1 mm."},
      {"no point within 25 mm", [](SketchManager& s) { rectangle(s, 0, 0, 40, 20); }, {-30, 0}, 5,
       "No sharp corner vertex found near click point. Click directly on a corner where two sketch lines meet."},
      {"projected points are no corners", [](SketchManager& s) { projected_line(s, 0, 0, 10, 0); }, {0, 0}, 5,
       "No sharp corner vertex found near click point. Click directly on a corner where two sketch lines meet."},
      {"a single line end",
       [](SketchManager& s) { s.add_line_segment(s.add_point(0, 0), s.add_point(30, 0)); }, {0, 0}, 5,
       "Cannot create fillet here: at least two connected sketch lines must meet at a sharp corner. (Opposing or "
       "parallel edges that do not share a corner cannot be filleted together in 2D)."},
      {"construction and projected lines do not count",
       [](SketchManager& s) {
         const PointPtr p = s.add_point(0, 0);
         s.add_line_segment(p, s.add_point(30, 0));
         // The projected line starts at the same place, but it does not count, which leaves one
         // usable line at the corner.
         projected_line(s, 0, 0, 0, 30);
       },
       {1, 0}, 5,
       "Cannot create fillet here: at least two connected sketch lines must meet at a sharp corner. (Opposing or "
       "parallel edges that do not share a corner cannot be filleted together in 2D)."},
      {"a zero-length segment",
       [](SketchManager& s) {
         const PointPtr p = s.add_point(0, 0);
         s.add_line_segment(p, s.add_point(30, 0));
         // A length of 0.0005 mm is treated as zero, since no reliable direction can be taken from
         // it.
         s.add_line_segment(p, s.add_point(0, 0.0005));
       },
       {0, 0}, 5, "Cannot create fillet: adjacent line segments have zero length."},
      {"collinear segments of a straight chain",
       [](SketchManager& s) {
         // Seen from the middle point, the lines leave in opposite directions, so there is no
         // corner for an arc to touch on both sides.
         const PointPtr middle = s.add_point(10, 0);
         s.add_line_segment(s.add_point(-20, 0), middle);
         s.add_line_segment(middle, s.add_point(40, 0));
       },
       {10, 0}, 2, "Cannot create fillet: lines are anti-parallel (180°)."},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    c.setup(sketch);
    // An old text is planted so that a refusal that forgets to set its own sentence is noticed.
    sketch.last_error_message = "stale";
    const std::size_t snapshots = sketch.undo_stack.size();
    const std::size_t points = sketch.points.size();
    const std::size_t rects = sketch.rects.size();
    EXPECT_FALSE(sketch.fillet_corner(c.click.u, c.click.v, c.radius)) << c.what;
    EXPECT_EQ(sketch.last_error_message, c.sentence) << c.what;
    EXPECT_EQ(sketch.undo_stack.size(), snapshots) << c.what;
    EXPECT_EQ(sketch.points.size(), points) << c.what;
    EXPECT_EQ(sketch.rects.size(), rects) << c.what;
    EXPECT_TRUE(sketch.arcs.empty()) << c.what;
  }
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  // The limit of 0.1 itself is refused in the table; 0.11 is just above it and works.
  EXPECT_TRUE(sketch.fillet_corner(0, 0, 0.11));
}

// The rectangle is read from the sketch again after the undo. The pointer comparisons matter:
// edges that merely ended at the same coordinates would come apart when the corner is moved.
TEST(SketchFillet, UndoRestoresTheCornerTheLinesAndTheRectangle) {
  SketchManager sketch;
  rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  ASSERT_TRUE(sketch.undo());
  ASSERT_EQ(sketch.rects.size(), 1u);
  const RectPtr rect = sketch.rects[0];
  EXPECT_TRUE(sketch.arcs.empty());
  EXPECT_EQ(sketch.points.size(), 4u);
  EXPECT_EQ(rect->lines[0]->p1, rect->points[0]);
  EXPECT_EQ(rect->lines[3]->p2, rect->points[0]);
  expect_at(*rect->points[0], 0, 0);
  EXPECT_EQ(sketch.get_parent_container(rect->lines[0]), SketchEntity{rect});
}

// The corner kept in the fillet data is the fixed reference: a radius of 8 leaves 40 - 8 = 32 and
// 20 - 8 = 12 of the lines. Measuring from the trimmed ends would shorten them further with each
// change.
TEST(SketchFillet, ANewRadiusMovesTheArcAndTheTrimmedEnds) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  const ArcPtr arc = sketch.arcs[0];
  const std::size_t snapshots = sketch.undo_stack.size();
  ASSERT_TRUE(sketch.update_arc_radius(arc, 8.0));
  EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1);
  expect_at(*arc->p1, 8, 0);
  expect_at(*arc->p3, 0, 8);
  EXPECT_NEAR(arc->radius(), 8.0, 1e-9);
  EXPECT_DOUBLE_EQ(arc->fillet_data->radius, 8.0);
  EXPECT_NEAR(rect->lines[0]->length(), 32.0, 1e-9);
  EXPECT_NEAR(rect->lines[3]->length(), 12.0, 1e-9);

  // Capped by the lines' lengths from the corner; the radius minimum does not apply.
  ASSERT_TRUE(sketch.update_arc_radius(arc, 50.0));
  // The cap uses the full 20 mm from the corner, so it is 17 again. Taken from the 12 mm left
  // after the last change it would be 10.2.
  EXPECT_NEAR(arc->fillet_data->radius, 17.0, 1e-9);
  ASSERT_TRUE(sketch.update_arc_radius(arc, 0.05));
  EXPECT_NEAR(arc->radius(), 0.05, 1e-9);
  // Zero and negative values are refused and leave the radius at 0.05.
  EXPECT_FALSE(sketch.update_arc_radius(arc, 0.0));
  EXPECT_FALSE(sketch.update_arc_radius(arc, -3.0));
  EXPECT_NEAR(arc->radius(), 0.05, 1e-9);

  // Three changes succeeded and two were refused, so three undo steps lead back to 5 mm. A
  // snapshot taken by a refusal would make this stop short.
  ASSERT_TRUE(sketch.undo());
  ASSERT_TRUE(sketch.undo());
  ASSERT_TRUE(sketch.undo());
  EXPECT_NEAR(sketch.arcs[0]->radius(), 5.0, 1e-9);
}

// An L of two 50 mm lines meeting at the origin; its lower line.
LinePtr draw_l(SketchManager& sketch) {
  // Both lines start at the same corner point, so the returned line's p1 is the corner that a
  // fillet replaces.
  const PointPtr corner = sketch.add_point(0, 0);
  const LinePtr lower = sketch.add_line_segment(corner, sketch.add_point(50, 0));
  sketch.add_line_segment(corner, sketch.add_point(0, 50));
  return lower;
}

// The L filleted at its corner with the tool's 5 mm.
ArcPtr filleted_l(SketchManager& sketch) {
  draw_l(sketch);
  EXPECT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  // Returns null if no arc was made, so callers have to check the pointer before using it.
  return sketch.arcs.empty() ? nullptr : sketch.arcs.back();
}

TEST(SketchFillet, ATypedRadiusIsMadeExactlyOrTheSentenceGivesTheRadiusMade) {
  // The tangent distance may take 85 % of the shorter line: at a right angle R 42.5 is the largest.
  const struct {
    double typed;
    double made;
    const char* note;
  } cases[] = {
      {10, 10, ""},
      {30.25, 30.25, ""},
      {42.5, 42.5, ""},
      {45, 42.5, "A 45 mm fillet does not fit this corner: made R 42.50 mm, the largest radius that fits."},
      {50, 42.5, "A 50 mm fillet does not fit this corner: made R 42.50 mm, the largest radius that fits."},
      {42.51, 42.5, "A 42.51 mm fillet does not fit this corner: made R 42.50 mm, the largest radius that fits."},
  };
  // Both ways of entering a radius, on the arc itself and through its R dimension, have to give
  // the same arc and the same note. The cap is 0.85 x 50 = 42.5: exactly 42.5 passes without a
  // note, and 42.51 is already reported.
  for (const bool through_dimension : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "R " << c.typed << (through_dimension ? " on the R dimension" : ""));
      SketchManager sketch;
      const ArcPtr arc = filleted_l(sketch);
      ASSERT_TRUE(arc);
      // The value entry frame opens on the new arc; an R dimension already on it is edited the same way.
      const DimensionPtr radius =
          through_dimension ? sketch.add_dimension(arc, {}, 5.0, false, "arc_r") : DimensionPtr{};
      const DrivingEditResult result = apply_driving_edit(sketch, {arc, {}, "arc_r", c.typed}, radius);
      ASSERT_TRUE(result.applied) << result.refusal;
      EXPECT_EQ(result.note, c.note);
      EXPECT_NEAR(arc->radius(), c.made, 1e-9);
      EXPECT_NEAR(arc->fillet_data->radius, c.made, 1e-9);
      testing::expect_at(*arc->p1, c.made, 0, "tangent point on the first line");
      testing::expect_at(*arc->p3, 0, c.made, "tangent point on the second line");
      // The line loses just the tangent distance, which equals the radius at a right angle.
      EXPECT_NEAR(sketch.lines[0]->length(), 50 - c.made, 1e-9);
      if (radius) {
        // The dimension is measured afresh from the arc, so after typing 45 its text has to read R
        // 42.50 mm.
        sketch.remeasure(*radius);
        EXPECT_EQ(radius->get_display_text(), "R " + format_fixed(c.made, 2) + " mm");
      }
    }
  }
}

// The second fillet is made after the first, so the limit has to come from the edge as it is now:
// 0.85 x 10 = 8.5. The earlier limit of 17 would put the tangent point beyond the second fillet's
// at v = 10 and turn the edge round.
TEST(SketchFillet, ANewRadiusStopsShortOfAFilletMadeSinceAtTheLinesFarEnd) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  const ArcPtr first = sketch.arcs[0];
  ASSERT_TRUE(sketch.fillet_corner(0, 20, 10.0));
  // The left edge now runs from (0, 5) to (0, 10): 10 mm from the first corner to the second fillet.
  const DrivingEditResult result = apply_driving_edit(sketch, {first, {}, "arc_r", 17.0});
  ASSERT_TRUE(result.applied);
  EXPECT_NEAR(first->fillet_data->radius, 8.5, 1e-9);
  EXPECT_EQ(result.note, "A 17 mm fillet does not fit this corner: made R 8.50 mm, the largest radius that fits.");
  testing::expect_at(*first->p3, 0, 8.5, "tangent point on the left edge");
  const LinePtr left = rect->lines[3];
  // The edge runs downward from (0, 10) to (0, 8.5).
  EXPECT_LT(left->p2->v, left->p1->v) << "the left edge keeps its direction";
}

// A driving length is a promise the fillet may not break: trimming 5 mm would turn 50 into 45. The
// refusal has to come before any change, so the line still ends at the same corner point and no
// snapshot is added.
TEST(SketchFillet, AFilletThatWouldShortenADrivingLengthIsRefused) {
  SketchManager sketch;
  const LinePtr bottom = draw_l(sketch);
  const PointPtr corner = bottom->p1;
  sketch.add_dimension(bottom, {}, 50.0, false, "line_l");
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_FALSE(sketch.fillet_corner(0, 0, 5.0));
  EXPECT_EQ(sketch.last_error_message,
            "Cannot create this fillet: it would change the driving dimension 50.00 mm of a line to 45.00 mm. Make "
            "that dimension driven to let it follow.");
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
  EXPECT_TRUE(sketch.arcs.empty());
  EXPECT_EQ(bottom->p1, corner);
  EXPECT_DOUBLE_EQ(bottom->length(), 50.0);

  // A driven length follows the trimmed line.
  sketch.dimensions[0]->is_driven = true;
  ASSERT_TRUE(sketch.fillet_corner(0, 0, 5.0));
  // The text is current without a call to remeasure, so the fillet itself refreshes driven
  // dimensions.
  EXPECT_EQ(sketch.dimensions[0]->get_display_text(), "(45.00 mm)");
}

// An arc that is no fillet has no corner to work from, so its three points move along their radii:
// from 10 to 4 about the origin, each coordinate is multiplied by 0.4.
TEST(SketchFillet, APlainArcScalesAboutItsCentre) {
  SketchManager sketch;
  const ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  ASSERT_TRUE(sketch.update_arc_radius(arc, 4.0));
  expect_at(*arc->p1, 4, 0);
  expect_at(*arc->p2, 0, 4);
  expect_at(*arc->p3, -4, 0);
  // Three equal points have no radius to scale from, so the change is refused without an undo
  // snapshot.
  const ArcPtr collapsed = sketch.add_arc(sketch.add_point(1, 1), sketch.add_point(1, 1), sketch.add_point(1, 1));
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_FALSE(sketch.update_arc_radius(collapsed, 4.0));
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
}

// The square's first vertex is at 45 degrees, about (7.07, 7.07), and its sides are 14.14 long, so
// 2 mm fits uncapped. Like a rectangle, the polygon is dissolved and its four edges stay as free
// lines.
TEST(SketchFillet, APolygonCornerDissolvesThePolygon) {
  SketchManager sketch;
  const PolygonPtr square = sketch.add_polygon(sketch.add_point(0, 0), 10, 4, 45.0);
  const UV corner = square->get_vertices()[0];
  ASSERT_TRUE(sketch.fillet_corner(corner.u, corner.v, 2.0));
  EXPECT_TRUE(sketch.polygons.empty());
  EXPECT_EQ(sketch.lines.size(), 4u);
  EXPECT_NEAR(sketch.arcs[0]->radius(), 2.0, 1e-9);
}

}  // namespace
}  // namespace corvalen
