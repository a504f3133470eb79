/*
 * Exercises the sketch entities by themselves, with no sketch manager around them: ids, resizing,
 * moving, derived geometry, dimension texts and flags. Rectangles, lines and arcs hold shared
 * pointers to their points, so a test keeps its own pointer, calls the entity and reads the moved
 * coordinates back through that pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/sketcher/sketch_dimension.h"
#include "core/sketcher/sketch_entities.h"

namespace corvalen {
namespace {

// Returns a shared point, so that a test and an entity can hold the same object.
PointPtr pt(double u, double v) { return std::make_shared<SketchPoint>(u, v); }

void expect_uv(const UV& actual, double u, double v) {
  EXPECT_NEAR(actual.u, u, 1e-9);
  EXPECT_NEAR(actual.v, v, 1e-9);
}

// regex_match compares the whole string, so a ninth character would fail too.
TEST(SketchEntities, RandomIdsAreEightLowerCaseHexDigits) {
  const std::regex hex8("[0-9a-f]{8}");
  EXPECT_TRUE(std::regex_match(SketchPoint().point_id, hex8));
  EXPECT_TRUE(std::regex_match(random_entity_id(), hex8));
  EXPECT_EQ(SketchPoint(0, 0, false, false, "given").point_id, "given");
}

// The limit applies to the full size for both kinds, also where the corner is given from the
// centre.
TEST(SketchRect, SizesBelowTheMinimumBecomeATenthOfAMillimetre) {
  SketchRect rect(pt(0, 0), pt(40, 20));
  rect.update_dimensions(0, -5);
  EXPECT_DOUBLE_EQ(rect.width(), 0.1);
  EXPECT_DOUBLE_EQ(rect.height(), 0.1);
  SketchCenterRect crect(pt(0, 0), pt(20, 10));
  crect.update_dimensions(0, -5);
  EXPECT_DOUBLE_EQ(crect.width(), 0.1);
  EXPECT_DOUBLE_EQ(crect.height(), 0.1);
}

// P2 starts left of and below p1, so the sizes are subtracted: 10 - 30 = -20 and 10 - 8 = 2.
TEST(SketchRect, KeepsP1AndGrowsTowardTheQuadrantOfP2) {
  SketchRect rect(pt(10, 10), pt(0, 5));
  rect.set_width(30);
  rect.set_height(8);
  expect_uv(rect.p1->pos(), 10, 10);
  expect_uv(rect.p2->pos(), -20, 2);
  EXPECT_DOUBLE_EQ(rect.u_min(), -20);
  EXPECT_DOUBLE_EQ(rect.v_min(), 2);
  expect_uv(rect.center(), -5, 6);
}

// The corner list runs from p1 round to p2 as its third entry; pb and pd each take one coordinate
// from either.
TEST(SketchRect, CornersFollowAResizeAndPaStays) {
  auto pa = pt(0, 0), pb = pt(40, 0), pc = pt(40, 20), pd = pt(0, 20);
  SketchRect rect(pa, pc);
  rect.points = {pa, pb, pc, pd};
  rect.update_dimensions(50, 30);
  expect_uv(pa->pos(), 0, 0);
  expect_uv(pb->pos(), 50, 0);
  expect_uv(pc->pos(), 50, 30);
  expect_uv(pd->pos(), 0, 30);
}

// Here pa is p1, a corner and an edge end at once; moving it per holder would add the offset
// repeatedly.
TEST(SketchRect, TranslateMovesEachPointOnce) {
  auto pa = pt(0, 0), pb = pt(40, 0), pc = pt(40, 20), pd = pt(0, 20);
  SketchRect rect(pa, pc);
  rect.points = {pa, pb, pc, pd};
  auto edge = std::make_shared<SketchLine>(pa, pb);
  rect.lines = {edge};
  rect.translate(5, -1);
  expect_uv(pa->pos(), 5, -1);
  expect_uv(pc->pos(), 45, 19);
  expect_uv(pd->pos(), 5, 19);
  EXPECT_DOUBLE_EQ(edge->length(), 40);
}

// The corner has no u offset to give a sign, so it goes to 10 + 10 = 20; in v it stays below, at
// 10 - 4 = 6. The four points start at zero, which shows that they are computed from the centre,
// not shifted.
TEST(SketchCenterRect, ZeroWidthCornerGoesToThePositiveSide) {
  auto center = pt(10, 10);
  auto corner = pt(10, 4);
  SketchCenterRect crect(center, corner);
  crect.points = {pt(0, 0), pt(0, 0), pt(0, 0), pt(0, 0)};
  crect.update_dimensions(20, 8);
  expect_uv(corner->pos(), 20, 6);
  expect_uv(crect.points[0]->pos(), 0, 6);
  expect_uv(crect.points[2]->pos(), 20, 14);
  EXPECT_DOUBLE_EQ(crect.u_min(), 0);
  EXPECT_DOUBLE_EQ(crect.v_max(), 14);
}

// Four sides step by 90 degrees, so the fourth vertex is at 90 + 270 = 360 degrees, straight along
// +u.
TEST(SketchPolygon, VerticesStartAtTheAngleAndRunCounterClockwise) {
  SketchPolygon polygon(pt(1, 2), 10, 4, 90);
  const auto vertices = polygon.get_vertices();
  ASSERT_EQ(vertices.size(), 4u);
  expect_uv(vertices[0], 1, 12);
  expect_uv(vertices[1], -9, 2);
  expect_uv(vertices[3], 11, 2);
}

TEST(SketchSlot, DerivedValues) {
  SketchSlot slot(pt(0, 0), pt(0, 10), 4);
  EXPECT_DOUBLE_EQ(slot.center_separation(), 10);
  expect_uv(slot.center(), 0, 5);
  EXPECT_DOUBLE_EQ(slot.angle_rad(), std::acos(0.0));
}

// No circle passes through three collinear points, so the chord's midpoint and half its length
// stand in.
TEST(SketchArc, CollinearPointsGiveTheCircleOnTheChord) {
  SketchArc arc(pt(0, 0), pt(5, 0), pt(10, 0));
  expect_uv(arc.center(), 5, 0);
  EXPECT_DOUBLE_EQ(arc.radius(), 5);
}

TEST(SketchArc, CircumcircleThroughThreePoints) {
  SketchArc arc(pt(13, 2), pt(3, 12), pt(-7, 2));
  expect_uv(arc.center(), 3, 2);
  EXPECT_NEAR(arc.radius(), 10, 1e-9);
}

// Both arcs share their ends and sweep 180 degrees; the middle point alone decides the direction.
TEST(SketchArc, PointAtFollowsTheSweepThroughTheMiddlePoint) {
  SketchArc ccw(pt(10, 0), pt(0, 10), pt(-10, 0));
  expect_uv(ccw.point_at(0), 10, 0);
  expect_uv(ccw.point_at(1), -10, 0);
  expect_uv(ccw.point_at(0.5), 0, 10);
  SketchArc cw(pt(10, 0), pt(0, -10), pt(-10, 0));
  expect_uv(cw.point_at(0.5), 0, -10);
}

TEST(SketchDimension, DisplayTexts) {
  const struct {
    double value;
    bool driven;
    const char* type;
    const char* text;
  } cases[] = {
      {15, false, "circle_d", "⌀ 15.00 mm"}, {15, true, "circle_d", "(⌀ 15.00 mm)"},
      {35, true, "distance", "(35.00 mm)"},  {5, false, "arc_r", "R 5.00 mm"},
      {12.345, false, "line_l", "12.35 mm"},  {40, false, "rect_w", "40.00 mm"},
  };
  // Driven values are put in parentheses, and the type picks the prefix.
  for (const auto& c : cases) {
    SketchDimension dim(pt(0, 0), {}, c.value, c.driven, c.type);
    EXPECT_EQ(dim.get_display_text(), c.text) << c.type;
  }
}

TEST(SketchDimension, TranslateMovesOnlyTheLabel) {
  auto p = pt(1, 1);
  SketchDimension dim(p, {}, 0, false, "distance", UV{3, 4});
  dim.translate(1, 2);
  expect_uv(dim.pos, 4, 6);
  expect_uv(p->pos(), 1, 1);
}

TEST(SketchEntities, FlagsOfKindsWithoutThemAreFalse) {
  auto line = std::make_shared<SketchLine>(pt(0, 0), pt(1, 0), true, true);
  EXPECT_TRUE(entity_is_construction(line));
  EXPECT_TRUE(entity_is_projected(line));
  EXPECT_FALSE(entity_is_fixed(line));
  auto circle = std::make_shared<SketchCircle>(pt(0, 0), 3);
  EXPECT_FALSE(entity_is_projected(circle));
  EXPECT_FALSE(entity_is_construction(circle));
  EXPECT_TRUE(is_empty(SketchEntity{}));
  // An entity that holds a null pointer counts as empty, just like a default one.
  EXPECT_TRUE(is_empty(SketchEntity{PointPtr{}}));
}

}  // namespace
}  // namespace corvalen
