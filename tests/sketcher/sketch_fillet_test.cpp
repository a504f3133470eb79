#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::expect_at;
using testing::projected_line;
using testing::rectangle;

TEST(SketchFillet, RoundsARectangleCornerAndDissolvesTheRectangle) {
  SketchManager sketch;
  const RectPtr rect = rectangle(sketch, 0, 0, 40, 20);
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
  const double m = 5 - 5 / std::sqrt(2.0);
  expect_at(*arc->p2, m, m, "midpoint");
  expect_at(arc->center(), 5, 5, "centre");
  EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
  ASSERT_TRUE(arc->fillet_data.has_value());
  EXPECT_EQ(arc->fillet_data->pv, corner);
  EXPECT_DOUBLE_EQ(arc->fillet_data->radius, 5.0);

  // The new points follow the four corners; the trimmed edges refer to them.
  ASSERT_EQ(sketch.points.size(), 7u);
  EXPECT_EQ(sketch.points[4], arc->p1);
  EXPECT_EQ(sketch.points[5], arc->p3);
  EXPECT_EQ(sketch.points[6], arc->p2);
  EXPECT_EQ(rect->lines[0]->p1, arc->p1);
  EXPECT_EQ(rect->lines[3]->p2, arc->p3);
  EXPECT_TRUE(sketch.rects.empty());
  EXPECT_EQ(sketch.lines.size(), 4u);
  EXPECT_TRUE(is_empty(sketch.get_parent_container(rect->lines[1])));
  EXPECT_EQ(sketch.action_history.back().kind, "fillet");
}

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
  EXPECT_TRUE(sketch.last_error_message.empty());
  EXPECT_EQ(sketch.arcs.size(), 2u);
  EXPECT_NEAR(sketch.arcs[1]->radius(), 10.0, 1e-9);
}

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
         projected_line(s, 0, 0, 0, 30);
       },
       {1, 0}, 5,
       "Cannot create fillet here: at least two connected sketch lines must meet at a sharp corner. (Opposing or "
       "parallel edges that do not share a corner cannot be filleted together in 2D)."},
      {"a zero-length segment",
       [](SketchManager& s) {
         const PointPtr p = s.add_point(0, 0);
         s.add_line_segment(p, s.add_point(30, 0));
         s.add_line_segment(p, s.add_point(0, 0.0005));
       },
       {0, 0}, 5, "Cannot create fillet: adjacent line segments have zero length."},
      {"collinear segments of a straight chain",
       [](SketchManager& s) {
         const PointPtr middle = s.add_point(10, 0);
         s.add_line_segment(s.add_point(-20, 0), middle);
         s.add_line_segment(middle, s.add_point(40, 0));
       },
       {10, 0}, 2, "Cannot create fillet: lines are anti-parallel (180°)."},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    c.setup(sketch);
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
  EXPECT_TRUE(sketch.fillet_corner(0, 0, 0.11));
}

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

  // Capped with the lengths stored at fillet time; the radius minimum does not apply.
  ASSERT_TRUE(sketch.update_arc_radius(arc, 50.0));
  EXPECT_NEAR(arc->fillet_data->radius, 17.0, 1e-9);
  ASSERT_TRUE(sketch.update_arc_radius(arc, 0.05));
  EXPECT_NEAR(arc->radius(), 0.05, 1e-9);
  EXPECT_FALSE(sketch.update_arc_radius(arc, 0.0));
  EXPECT_FALSE(sketch.update_arc_radius(arc, -3.0));
  EXPECT_NEAR(arc->radius(), 0.05, 1e-9);

  ASSERT_TRUE(sketch.undo());
  ASSERT_TRUE(sketch.undo());
  ASSERT_TRUE(sketch.undo());
  EXPECT_NEAR(sketch.arcs[0]->radius(), 5.0, 1e-9);
}

TEST(SketchFillet, APlainArcScalesAboutItsCentre) {
  SketchManager sketch;
  const ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  ASSERT_TRUE(sketch.update_arc_radius(arc, 4.0));
  expect_at(*arc->p1, 4, 0);
  expect_at(*arc->p2, 0, 4);
  expect_at(*arc->p3, -4, 0);
  const ArcPtr collapsed = sketch.add_arc(sketch.add_point(1, 1), sketch.add_point(1, 1), sketch.add_point(1, 1));
  const std::size_t snapshots = sketch.undo_stack.size();
  EXPECT_FALSE(sketch.update_arc_radius(collapsed, 4.0));
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
}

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
