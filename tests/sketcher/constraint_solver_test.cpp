/*
 * Solves small sketches through SketchManager and checks where the points end up. A test adds
 * geometry to the manager, writes coordinates straight into the shared points or pushes
 * constraints onto the list, calls solve, and reads the same points again. After a solve that had
 * constraints, manager.solver.system holds the libslvs system that was built, and the tests read
 * its result, constraint types and counts from there. expect_same_positions compares exactly, for
 * points that must keep their coordinates, while expect_uv and expect_rectangle allow 1e-9 for
 * solved ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/slvs_system.h"

namespace corvalen {
namespace {

// Sketch u runs along world x and v along world y, so a projected end at (60, -7.5, 0) is expected
// at u 60, v -7.5.
const Value xy_plane_record = {{"origin", {0.0, 0.0, 0.0}}, {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};

// Copies the coordinates out of the shared points, so the result keeps the old values when a solve
// later moves those points.
std::vector<UV> positions(const std::vector<PointPtr>& points) {
  std::vector<UV> result;
  for (const PointPtr& point : points) result.push_back(point->pos());
  return result;
}

// Exact comparison on purpose: a tolerance would hide a solver that writes back almost the same
// number. The size check returns only from this helper, so the calling test carries on after it
// fails.
void expect_same_positions(const std::vector<PointPtr>& points, const std::vector<UV>& before) {
  ASSERT_EQ(points.size(), before.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i]->u, before[i].u) << "point " << i;
    EXPECT_EQ(points[i]->v, before[i].v) << "point " << i;
  }
}

void expect_uv(const PointPtr& point, double u, double v) {
  EXPECT_NEAR(point->u, u, 1e-9);
  EXPECT_NEAR(point->v, v, 1e-9);
}

// Edges pa-pb and pc-pd horizontal, pb-pc and pd-pa vertical, and the rectangle not collapsed.
void expect_rectangle(const SketchRect& rect, double min_size) {
  const auto& p = rect.points;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NEAR(p[0]->v, p[1]->v, 1e-9);
  EXPECT_NEAR(p[1]->u, p[2]->u, 1e-9);
  EXPECT_NEAR(p[2]->v, p[3]->v, 1e-9);
  EXPECT_NEAR(p[3]->u, p[0]->u, 1e-9);
  // Four corners on one spot would satisfy all the equalities above, so both side lengths must
  // also exceed min_size.
  EXPECT_GT(std::abs(p[1]->u - p[0]->u), min_size);
  EXPECT_GT(std::abs(p[2]->v - p[1]->v), min_size);
}

// Reads back the constraints libslvs was given, in handle order. Handles start at 1, hence the
// inclusive loop. Call it only after a solve that built a system, because the pointer is
// dereferenced unchecked and stays null when the sketch has no constraints.
std::vector<int> system_constraint_types(const SketchManager& manager) {
  std::vector<int> types;
  const SlvsSystem& system = *manager.solver.system;
  for (std::size_t h = 1; h <= system.constraint_count(); ++h)
    types.push_back(system.constraint(static_cast<Slvs_hConstraint>(h)).type);
  return types;
}

// An empty constraint list counts as success, and the null system shows that libslvs was not
// involved.
TEST(ConstraintSolver, WithoutConstraintsSucceedsWithoutBuildingASystem) {
  SketchManager manager;
  manager.add_line_segment(manager.add_point(0, 0), manager.add_point(10, 5));
  const auto before = positions(manager.points);
  EXPECT_TRUE(manager.solve());
  EXPECT_EQ(manager.solver.system, nullptr);
  expect_same_positions(manager.points, before);
}

// The rectangle brings its own four edge constraints, so nothing has to be pushed by hand. Corner
// 2 goes from (40, 20) to (43, 25), which tilts the right and the top edge; the solve may choose
// any upright rectangle whose sides are longer than 15.
TEST(ConstraintSolver, DisplacedCornerIsSolvedBackIntoARectangle) {
  SketchManager manager;
  const RectPtr rect = manager.add_rectangle(manager.add_point(0, 0), manager.add_point(40, 20));
  rect->points[2]->u = 43.0;
  rect->points[2]->v = 25.0;
  const std::size_t snapshots = manager.undo_stack.size();
  const std::size_t history = manager.action_history.size();

  ASSERT_TRUE(manager.solve());
  expect_rectangle(*rect, 15.0);
  EXPECT_EQ(manager.solver.system->result(), SLVS_RESULT_OKAY);
  EXPECT_EQ(system_constraint_types(manager),
            (std::vector<int>{SLVS_C_HORIZONTAL, SLVS_C_VERTICAL, SLVS_C_HORIZONTAL, SLVS_C_VERTICAL}));
  // Solving is not an edit of its own: it adds neither an undo snapshot nor a history entry.
  EXPECT_EQ(manager.undo_stack.size(), snapshots);
  EXPECT_EQ(manager.action_history.size(), history);

  // A second solve builds a new system instead of adding to the last one.
  ASSERT_TRUE(manager.solve());
  EXPECT_EQ(manager.solver.system->constraint_count(), 4u);
}

// With pa and pc fixed, the edge constraints leave one place for each other corner: pb takes u
// from pc and v from pa, giving (40.25, 0.25), and pd the reverse, (0.5, 20.5). The slanted
// projected line carries no constraint and must come through unchanged.
TEST(ConstraintSolver, FixedAndProjectedPointsKeepTheirCoordinates) {
  SketchManager manager;
  const auto projected = manager.project_3d_edge(std::vector<gp_Pnt>{{-10, -10, 0}, {60, -7.5, 0}}, xy_plane_record);
  ASSERT_EQ(projected.size(), 1u);
  const PointPtr pa = manager.add_point(0.5, 0.25, true);
  const PointPtr pc = manager.add_point(40.25, 20.5, true);
  const RectPtr rect = manager.add_rectangle(pa, pc);
  rect->points[1]->u = 37.0;  // pb and pd off their places
  rect->points[1]->v = 3.0;
  rect->points[3]->u = -2.0;

  ASSERT_TRUE(manager.solve());
  // Exact equality, because a held coordinate must not pick up even a rounding error from the
  // solve.
  EXPECT_EQ(pa->u, 0.5);
  EXPECT_EQ(pa->v, 0.25);
  EXPECT_EQ(pc->u, 40.25);
  EXPECT_EQ(pc->v, 20.5);
  EXPECT_EQ(projected[0]->p1->pos().u, -10.0);
  EXPECT_EQ(projected[0]->p1->pos().v, -10.0);
  EXPECT_EQ(projected[0]->p2->pos().u, 60.0);
  EXPECT_EQ(projected[0]->p2->pos().v, -7.5);
  expect_uv(rect->points[1], 40.25, 0.25);
  expect_uv(rect->points[3], 0.5, 20.5);
}

// Ids are overwritten after the rectangle is built. A solver that looked points up by id would
// merge the four corners into one, and the size check in expect_rectangle would catch the
// collapse.
TEST(ConstraintSolver, PointsSharingOneIdAreSolvedAsSeparatePoints) {
  SketchManager manager;
  const RectPtr rect = manager.add_rectangle(manager.add_point(0, 0), manager.add_point(40, 20));
  for (const PointPtr& corner : rect->points) corner->point_id = "same";
  for (const LinePtr& edge : rect->lines) edge->line_id = "same";
  rect->points[2]->v = 26.0;

  ASSERT_TRUE(manager.solve());
  expect_rectangle(*rect, 15.0);
}

struct PointPairCase {
  const char* kind;
  // Also the distance from the anchor that the test expects after the solve, which is why the
  // coincident case gives 0.
  double value;
  UV expected;  // of the free point
};

// The free point starts at (30, 40), 50 from the anchor at the origin. Any point on a circle of
// radius 25 would satisfy the distance, but the expected (15, 20) also requires that the point
// moves straight towards the anchor.
TEST(ConstraintSolver, PointPairConstraintsAreHonoured) {
  const PointPairCase cases[] = {
      {ConstraintType::DISTANCE, 25.0, {15.0, 20.0}},
      {ConstraintType::COINCIDENT, 0.0, {0.0, 0.0}},
  };
  for (const PointPairCase& c : cases) {
    SCOPED_TRACE(c.kind);
    SketchManager manager;
    const PointPtr anchor = manager.add_point(0, 0, true);
    const PointPtr free_point = manager.add_point(30, 40);
    manager.constraints.push_back({c.kind, {anchor, free_point}, c.value});

    ASSERT_TRUE(manager.solve());
    EXPECT_NEAR(std::hypot(free_point->u, free_point->v), c.value, 1e-9);
    expect_uv(free_point, c.expected.u, c.expected.v);
    expect_uv(anchor, 0, 0);
  }
}

// Each case adds one constraint whose entities or kind the solver does not translate. The solve
// must still succeed on the rest, and since the rectangle already meets its own constraints, no
// point may move.
TEST(ConstraintSolver, ConstraintsOnOtherEntitiesAreLeftOut) {
  SketchManager manager;
  const RectPtr rect = manager.add_rectangle(manager.add_point(0, 0), manager.add_point(40, 20));
  const LinePtr projected =
      manager.project_3d_edge(std::vector<gp_Pnt>{{-10, -10, 0}, {60, -10, 0}}, xy_plane_record).at(0);
  const CirclePtr circle = manager.add_circle(manager.add_point(80, 0), 5.0);
  const PointPtr free_point = manager.add_point(90, 30);
  const SketchEntity edge = rect->lines[0];
  const struct {
    const char* name;
    SketchConstraint constraint;
  } cases[] = {
      {"edge to projected line", {ConstraintType::DISTANCE, {edge, projected}, 3.0}},
      {"point to line", {ConstraintType::DISTANCE, {free_point, projected}, 3.0}},
      {"rectangle to point", {ConstraintType::DISTANCE, {rect, free_point}, 3.0}},
      {"circle to point", {ConstraintType::DISTANCE, {circle, free_point}, 3.0}},
      {"distance with one point", {ConstraintType::DISTANCE, {free_point}, 3.0}},
      {"coincident with a line", {ConstraintType::COINCIDENT, {free_point, edge}, 0.0}},
      {"horizontal on a point", {ConstraintType::HORIZONTAL, {free_point}, 0.0}},
      {"vertical without entity", {ConstraintType::VERTICAL, {}, 0.0}},
      {"fix", {ConstraintType::FIX, {free_point}, 0.0}},
  };
  const std::vector<SketchConstraint> rectangle_constraints = manager.constraints;
  const auto before = positions(manager.points);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from the rectangle's own constraints, so the previous case's extra one is gone.
    manager.constraints = rectangle_constraints;
    manager.constraints.push_back(c.constraint);

    ASSERT_TRUE(manager.solve());
    const auto types = system_constraint_types(manager);
    EXPECT_EQ(std::count(types.begin(), types.end(), SLVS_C_PT_PT_DISTANCE), 0);
    EXPECT_EQ(std::count(types.begin(), types.end(), SLVS_C_POINTS_COINCIDENT), 0);
    EXPECT_EQ(types.size(), 4u + 2u);  // the rectangle's edges and the projected line's two points
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(manager.points[i]->u, before[i].u, 1e-9);
      EXPECT_NEAR(manager.points[i]->v, before[i].v, 1e-9);
    }
  }
}

// The far end is 12 above the listed one, so an honoured horizontal constraint would have to move
// a point. The list is not empty, so a system is built, but it receives no constraint and no
// entity for the unlisted end or the line.
TEST(ConstraintSolver, LineWithAnEndOutsideThePointListIsLeftOut) {
  SketchManager manager;
  const PointPtr listed = manager.add_point(0, 0);
  const auto unlisted = std::make_shared<SketchPoint>(30.0, 12.0);
  const auto line = std::make_shared<SketchLine>(listed, unlisted);
  manager.lines.push_back(line);
  manager.constraints.push_back({ConstraintType::HORIZONTAL, {line}, 0.0});

  ASSERT_TRUE(manager.solve());
  EXPECT_EQ(manager.solver.system->constraint_count(), 0u);
  EXPECT_EQ(manager.solver.system->entity_count(), 4u);  // origin, normal, workplane, the listed point
  expect_uv(listed, 0, 0);
  EXPECT_EQ(unlisted->u, 30.0);
  EXPECT_EQ(unlisted->v, 12.0);
}

// Sketches libslvs cannot solve, each beside a displaced rectangle that a success would have moved.
TEST(ConstraintSolver, FailedSolveLeavesEveryPointUnchanged) {
  struct FailureCase {
    const char* name;
    // A plain function pointer, so the builders below must be lambdas without captures.
    void (*build)(SketchManager&);
  };
  const FailureCase cases[] = {
      {"horizontal and vertical on one projected line",
       [](SketchManager& m) {
         // The ends differ by 40 in u and 10 in v and are held in place, so neither constraint can
         // be met.
         const LinePtr line = m.project_3d_edge(std::vector<gp_Pnt>{{5, 50, 0}, {45, 60, 0}}, xy_plane_record).at(0);
         m.constraints.push_back({ConstraintType::HORIZONTAL, {line}, 0.0});
         m.constraints.push_back({ConstraintType::VERTICAL, {line}, 0.0});
       }},
      {"horizontal and vertical on a line held 40 long",
       [](SketchManager& m) {
         const PointPtr start = m.add_point(0, 50, true);
         const PointPtr end = m.add_point(40, 60);
         const LinePtr line = m.add_line_segment(start, end);
         m.constraints.push_back({ConstraintType::HORIZONTAL, {line}, 0.0});
         m.constraints.push_back({ConstraintType::VERTICAL, {line}, 0.0});
         // Horizontal and vertical together would put both ends on one spot, which contradicts a
         // length of 40.
         m.constraints.push_back({ConstraintType::DISTANCE, {start, end}, 40.0});
       }},
      // libslvs moves these two points before it reports the system inconsistent.
      {"zero distance between two points",
       [](SketchManager& m) {
         m.constraints.push_back({ConstraintType::DISTANCE, {m.add_point(1, 52), m.add_point(5, 55)}, 0.0});
       }},
      // Redundant but consistent: libslvs reports it inconsistent.
      {"rectangle with four fixed corners",
       [](SketchManager& m) {
         const RectPtr fixed = m.add_rectangle(m.add_point(100, 0, true), m.add_point(140, 20, true));
         for (const PointPtr& corner : fixed->points) corner->is_fixed = true;
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SketchManager manager;
    const RectPtr rect = manager.add_rectangle(manager.add_point(0, 0), manager.add_point(40, 20));
    rect->points[2]->v = 25.0;
    c.build(manager);
    // Taken after the corner was displaced and the case was built, so the failed solve must leave
    // the sketch as crooked as it was, not restore the rectangle.
    const auto before = positions(manager.points);

    EXPECT_FALSE(manager.solve());
    EXPECT_NE(manager.solver.system->result(), SLVS_RESULT_OKAY);
    expect_same_positions(manager.points, before);
  }
}

TEST(ConstraintSolver, ASolutionThatWouldChangeADrivingDimensionIsNotTaken) {
  // A distance recorded at 5 mm whose dimension now holds the two points 10 mm apart.
  SketchManager manager;
  const PointPtr a = manager.add_point(0, 0);
  const PointPtr b = manager.add_point(10, 0);
  // Pushed directly onto the list, so the points stay 10 apart and the conflict with the dimension
  // first shows in solve.
  manager.constraints.push_back({ConstraintType::DISTANCE, {a, b}, 5.0});
  const DimensionPtr held = manager.add_dimension(a, b, 10.0);
  EXPECT_FALSE(manager.solve());
  EXPECT_EQ(manager.last_error_message,
            "Cannot solve the constraints: it would change the driving dimension 10.00 mm between two points to "
            "5.00 mm. Make that dimension driven to let it follow.");
  expect_uv(a, 0, 0);
  expect_uv(b, 10, 0);

  // Driven, the dimension follows the solution.
  held->is_driven = true;
  // The same constraint now goes through. Success also clears the message left by the refused
  // attempt, and the brackets in the display text mark the dimension as driven.
  ASSERT_TRUE(manager.solve());
  EXPECT_TRUE(manager.last_error_message.empty());
  EXPECT_NEAR(std::hypot(b->u - a->u, b->v - a->v), 5.0, 1e-6);
  EXPECT_EQ(held->get_display_text(), "(5.00 mm)");
}

}  // namespace
}  // namespace corvalen
