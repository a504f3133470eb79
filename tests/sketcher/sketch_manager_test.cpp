/*
 * Exercises a sketch manager through its public calls and then reads its lists back: where a click
 * snaps, what each creator adds, which container owns an edge or point, and what a click picks.
 * Entities are shared pointers, so most checks compare identity rather than position. The tests
 * count undo snapshots because one user action must cost exactly one step, whatever number of
 * points and lines it makes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

// Snapping tries the origin, then the points, then a 5 mm grid. The click (3, 4) is exactly 5 from
// the origin and still goes there, though a point lies 0.5 away; (4.3, 4.3) is about 6.08 away and
// falls through to the grid. Halves round to even: 12.5 / 5 = 2.5 gives 2, so 10, while 17.5 / 5 =
// 3.5 gives 4, so 20.
TEST(SketchSnapping, RulesApplyInOrder) {
  const struct {
    const char* what;
    std::vector<UV> points;
    UV click;
    UV snapped;
    int snapped_point;  // index into points, -1 for none
  } cases[] = {
      {"origin beats a nearer point", {{3, 4.5}}, {3, 4}, {0, 0}, -1},
      {"just outside the origin radius goes to the grid", {}, {4.3, 4.3}, {5, 5}, -1},
      {"first point in creation order, not the nearest", {{20, 0}, {21, 0}}, {22, 0}, {20, 0}, 0},
      {"grid halves round to even", {}, {12.5, 7.5}, {10, 10}, -1},
      {"grid halves round to even upwards", {}, {17.5, -17.5}, {20, -20}, -1},
      {"a point 6 mm away is not snapped to", {{30, 0}}, {36, 0}, {35, 0}, -1},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    for (const UV& p : c.points) sketch.add_point(p.u, p.v);
    const SnapResult snap = sketch.snap_coordinates(c.click.u, c.click.v);
    EXPECT_DOUBLE_EQ(snap.u, c.snapped.u) << c.what;
    EXPECT_DOUBLE_EQ(snap.v, c.snapped.v) << c.what;
    // Compares pointers: a snap hands back the sketch's own point, or null for the origin and the
    // grid.
    EXPECT_EQ(snap.point, c.snapped_point < 0 ? nullptr : sketch.points[c.snapped_point]) << c.what;
  }
}

// The grid alone would also turn (32, 31) into (30, 30), so only the returned pointer shows that
// the projected end was found, about 2.24 away.
TEST(SketchSnapping, ProjectedPointsCount) {
  SketchManager sketch;
  sketch.project_3d_edge(std::vector<gp_Pnt>{{30, 30, 0}, {60, 30, 0}}, Value::object());
  const SnapResult snap = sketch.snap_coordinates(32, 31);
  EXPECT_EQ(snap.point, sketch.points[0]);
}

// The two clicked points are diagonal corners. The missing ones are appended as (40, 0) and (0,
// 20), so creation order differs from the order round the outline held in rect->points.
TEST(SketchManagerCreators, RectangleAddsCornersEdgesConstraintsAndOneSnapshot) {
  SketchManager sketch;
  auto p1 = sketch.add_point(0, 0);
  auto p2 = sketch.add_point(40, 20);
  auto rect = sketch.add_rectangle(p1, p2);
  ASSERT_EQ(sketch.points.size(), 4u);
  EXPECT_DOUBLE_EQ(sketch.points[2]->u, 40);
  EXPECT_DOUBLE_EQ(sketch.points[2]->v, 0);
  EXPECT_DOUBLE_EQ(sketch.points[3]->u, 0);
  EXPECT_DOUBLE_EQ(sketch.points[3]->v, 20);
  ASSERT_EQ(sketch.lines.size(), 4u);
  // Neither the loose points nor the edges and constraints made inside the call add a snapshot of
  // their own.
  EXPECT_EQ(sketch.undo_stack.size(), 1u);
  EXPECT_EQ(sketch.action_history.back().kind, "rect");
  EXPECT_EQ(rect->points, (std::vector<PointPtr>{p1, sketch.points[2], p2, sketch.points[3]}));
  ASSERT_EQ(sketch.constraints.size(), 4u);
  const char* kinds[] = {"horizontal", "vertical", "horizontal", "vertical"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sketch.constraints[i].c_type, kinds[i]);
    EXPECT_EQ(sketch.constraints[i].entities, std::vector<SketchEntity>{rect->lines[i]});
    EXPECT_EQ(sketch.lines[i], rect->lines[i]);
    // Neighbouring edges hold the same point object, and the modulo joins the last edge back to
    // the first.
    EXPECT_EQ(rect->lines[i]->p2, rect->lines[(i + 1) % 4]->p1);
    EXPECT_EQ(sketch.get_parent_container(rect->lines[i]), SketchEntity{rect});
    EXPECT_EQ(sketch.get_parent_container(rect->points[i]), SketchEntity{rect});
  }
}

// Centre (10, 10) and corner (20, 15) give half sizes 10 and 5, so the outline runs from (0, 5) to
// (20, 15). C++ leaves open which argument point is created first, so only indexes from 2 on are
// checked.
TEST(SketchManagerCreators, CenterRectangleAndPolygonOwnTheirOutlines) {
  SketchManager sketch;
  auto crect = sketch.add_center_rectangle(sketch.add_point(10, 10), sketch.add_point(20, 15));
  ASSERT_EQ(sketch.points.size(), 6u);
  EXPECT_DOUBLE_EQ(sketch.points[2]->u, 0);
  EXPECT_DOUBLE_EQ(sketch.points[2]->v, 5);
  EXPECT_DOUBLE_EQ(sketch.points[4]->u, 20);
  EXPECT_DOUBLE_EQ(sketch.points[4]->v, 15);
  EXPECT_TRUE(sketch.constraints.empty());
  EXPECT_EQ(sketch.get_parent_container(crect->lines[2]), SketchEntity{crect});
  // The clicked corner stays a separate, unowned point, although an outline corner lies at the
  // same place.
  EXPECT_TRUE(is_empty(sketch.get_parent_container(crect->corner_pt)));

  auto polygon = sketch.add_polygon(sketch.add_point(50, 0), 10, 5);
  ASSERT_EQ(polygon->lines.size(), 5u);
  EXPECT_EQ(polygon->lines[4]->p2, polygon->points[0]);
  EXPECT_EQ(sketch.get_parent_container(polygon->points[3]), SketchEntity{polygon});
  EXPECT_EQ(sketch.lines.size(), 9u);
  EXPECT_EQ(sketch.undo_stack.size(), 2u);
}

// With a null anchor the text makes its own point. One undo must take both away, or a stray point
// would be left behind.
TEST(SketchManagerCreators, TextMakesItsAnchorInsideTheSameStep) {
  SketchManager sketch;
  auto text = sketch.add_text("Hi", nullptr, 15.0, "Arial", 3, 4);
  EXPECT_EQ(sketch.points, std::vector<PointPtr>{text->center});
  EXPECT_EQ(sketch.undo_stack.size(), 1u);
  ASSERT_TRUE(sketch.undo());
  EXPECT_TRUE(sketch.points.empty());
  EXPECT_TRUE(sketch.texts.empty());
}

// One set holds the ids of 80 points, 80 lines and 20 rectangles, so an id shared between two
// kinds fails the test as well.
TEST(SketchManagerCreators, IdsAreUniqueWithinTheSketch) {
  SketchManager sketch;
  for (int i = 0; i < 20; ++i) sketch.add_rectangle(sketch.add_point(i * 50, 0), sketch.add_point(i * 50 + 40, 20));
  std::set<std::string> ids;
  for (const auto& p : sketch.points) ids.insert(p->point_id);
  for (const auto& l : sketch.lines) ids.insert(l->line_id);
  for (const auto& r : sketch.rects) ids.insert(r->rect_id);
  EXPECT_EQ(ids.size(), sketch.points.size() + sketch.lines.size() + sketch.rects.size());
}

// The edge outlives its rectangle here; ownership must end once the rectangle leaves the sketch's
// list.
TEST(SketchParentContainer, ADissolvedRectangleOwnsNothing) {
  SketchManager sketch;
  auto rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  const LinePtr edge = rect->lines[0];
  sketch.rects.clear();
  EXPECT_TRUE(is_empty(sketch.get_parent_container(edge)));
}

// A point wins over a line: (0, 4) lies on the left edge yet picks the corner 4 away. Edges are
// hit from either side at 5.5, and the edge is returned, not its rectangle. The circle is picked 5
// outside its rim.
TEST(SketchFindEntity, PicksInItsOrder) {
  SketchManager sketch;
  auto rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  auto circle = sketch.add_circle(sketch.add_point(100, 0), 10);
  auto arc = sketch.add_arc(sketch.add_point(210, 0), sketch.add_point(200, 10), sketch.add_point(190, 0));
  EXPECT_EQ(sketch.find_entity_at(0, 4), SketchEntity{rect->points[0]});
  EXPECT_EQ(sketch.find_entity_at(20, 5.5), SketchEntity{rect->lines[0]});
  EXPECT_EQ(sketch.find_entity_at(20, -5.5), SketchEntity{rect->lines[0]});
  EXPECT_EQ(sketch.find_entity_at(100, 15), SketchEntity{circle});
  // On the arc's circle: found within its sweep, not far from it (the table in sketch_arc_pick_test).
  EXPECT_EQ(sketch.find_entity_at(200 - 10 * std::sqrt(0.5), 10 * std::sqrt(0.5) + 1), SketchEntity{arc});
  // This lies on the arc's full circle but in the lower half, which the arc does not sweep.
  EXPECT_TRUE(is_empty(sketch.find_entity_at(200, -10)));
  EXPECT_TRUE(is_empty(sketch.find_entity_at(20, 30)));
}

// Emptying both lists leaves only the rectangle to answer. It is hit 5.9 outside its outline, but
// not at its middle, 10 from the nearest edge: the inside does not count.
TEST(SketchFindEntity, RectangleOutlineWhenItsEdgesAreGone) {
  SketchManager sketch;
  auto rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  sketch.lines.clear();
  sketch.points.clear();
  EXPECT_EQ(sketch.find_entity_at(45.9, 10), SketchEntity{rect});
  EXPECT_EQ(sketch.find_entity_at(20, -5.9), SketchEntity{rect});
  EXPECT_TRUE(is_empty(sketch.find_entity_at(20, 10)));
}

}  // namespace
}  // namespace corvalen
