// Ends that were joined stay joined under every edit, before Finish and after a rebuild from records,
// and the profile built is the outline drawn.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/features/extrude_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/sketcher/sketch_driving_edit.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::same_record;

// A line drawn as the line tool draws it: each end joins a free end it lands on.
LinePtr tool_line(SketchManager& s, double u1, double v1, double u2, double v2) {
  return s.add_line_segment(s.end_point_at(u1, v1), s.end_point_at(u2, v2));
}

ArcPtr tool_arc(SketchManager& s, UV start, UV through, UV end) {
  return s.add_arc(s.end_point_at(start.u, start.v), s.add_point(through.u, through.v), s.end_point_at(end.u, end.v));
}

// Lines (0,0)-(80,0)-(80,20), a 3-point arc (80,20) through (40,35) to (0,20), a line (0,20)-(0,0).
void draw_arched_plate(SketchManager& s) {
  tool_line(s, 0, 0, 80, 0);
  tool_line(s, 80, 0, 80, 20);
  tool_arc(s, {80, 20}, {40, 35}, {0, 20});
  tool_line(s, 0, 20, 0, 0);
}

// The area of a circular segment of radius r cut off by a chord c (the smaller part).
double segment_area(double r, double chord) {
  const double angle = 2.0 * std::asin(chord / (2.0 * r));
  return r * r / 2.0 * (angle - std::sin(angle));
}

// The arc (80,20)-(40,35)-(0,20) lies on the circle of radius (40^2 + 15^2) / 30.
const double drawn_radius = (40.0 * 40.0 + 15.0 * 15.0) / 30.0;
const double arched_plate_area = 80.0 * 20.0 + segment_area(drawn_radius, 80.0);

// Every pair of line and arc ends that lie on one spot.
using EndPair = std::pair<PointPtr, PointPtr>;

std::vector<PointPtr> segment_ends(const SketchManager& s) {
  std::vector<PointPtr> ends;
  for (const LinePtr& line : s.lines) ends.insert(ends.end(), {line->p1, line->p2});
  for (const ArcPtr& arc : s.arcs) ends.insert(ends.end(), {arc->p1, arc->p3});
  return ends;
}

// Pairs by their places in segment_ends, so that a copy or a restored snapshot can be checked too.
std::vector<std::pair<std::size_t, std::size_t>> joined_pairs(const SketchManager& s) {
  const std::vector<PointPtr> ends = segment_ends(s);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (std::size_t j = i + 1; j < ends.size(); ++j)
      if (ends[i]->dist_to(ends[j]->u, ends[j]->v) < 1e-9) pairs.emplace_back(i, j);
  return pairs;
}

std::string torn_ends(const SketchManager& s, const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
  const std::vector<PointPtr> ends = segment_ends(s);
  std::string torn;
  for (const auto& [i, j] : pairs) {
    const double gap = ends[i]->dist_to(ends[j]->u, ends[j]->v);
    if (gap > 1e-9) torn += " (" + std::to_string(ends[i]->u) + ", " + std::to_string(ends[i]->v) + ") apart by " +
                            std::to_string(gap) + ";";
  }
  return torn;
}

double profile_area(const SketchManager& s, std::size_t* faces = nullptr) {
  SketchFeature feature("Sketch", SketchParams{"XY Plane", s.export_entities_for_feature(), Value()});
  ModelingContext context;
  EXPECT_TRUE(feature.compute(context)) << feature.error_message;
  const SketchRecord* record = context.sketches.find("Sketch");
  if (!record) return -1.0;
  if (faces) *faces = record->faces.size();
  if (record->faces.empty()) return 0.0;
  GProp_GProps props;
  BRepGProp::SurfaceProperties(record->sketch_obj, props);
  return props.Mass();
}

// The same sketch finished and reopened: its records, with the loose lines that Finish keeps too,
// rebuilt into a new manager.
SketchManager reopened(const SketchManager& drawn) {
  Value records = drawn.export_entities_for_feature();
  for (const Value& line : drawn.unexported_line_records()) records.push_back(line);
  SketchManager again;
  rebuild_entity_records(again, records);
  return again;
}

struct JoinedEdit {
  const char* what;
  std::function<DrivingEdit(const SketchManager&)> edit;
  double area;                    // the profile's area after the edit
  const char* refusal = nullptr;  // the sentence of a refused edit, which leaves the area as drawn
  void (*draw)(SketchManager&) = draw_arched_plate;
  double drawn_area = arched_plate_area;
  std::size_t joints = 4;  // pairs of segment ends on one spot as drawn
};

void draw_rectangle(SketchManager& s) { testing::draw_rect(s, 0, 0, 40, 20); }
void draw_centre_rectangle(SketchManager& s) { s.add_center_rectangle(s.add_point(0, 0), s.add_point(20, 10)); }

// A 40 x 20 rectangle and a line drawn from (70, 60) onto its corner (40, 20): the line's second end
// is the corner, which adds two pairs to the rectangle's four.
void draw_line_onto_rectangle_corner(SketchManager& s) {
  testing::draw_rect(s, 0, 0, 40, 20);
  tool_line(s, 70, 60, 40, 20);
}

// A 40 x 20 centre rectangle about the origin and a line from its corner (20, 10).
void draw_line_from_centre_rectangle_corner(SketchManager& s) {
  s.add_center_rectangle(s.add_point(0, 0), s.add_point(20, 10));
  tool_line(s, 20, 10, 50, 50);
}

TEST(SketchJoinedEnds, EditsOfAJoinedOutlineKeepItsEndsJoinedBeforeFinishAndAfterAReopen) {
  const double r50_area = 80.0 * 20.0 + segment_area(50.0, 80.0);
  const JoinedEdit edits[] = {
      {"arc radius 50", [](const SketchManager& s) { return DrivingEdit(s.arcs[0], {}, "arc_r", 50.0); }, r50_area},
      {"arc radius 40, a half circle",
       [](const SketchManager& s) { return DrivingEdit(s.arcs[0], {}, "arc_r", 40.0); },
       80.0 * 20.0 + std::numbers::pi * 40.0 * 40.0 / 2.0},
      {"arc radius 30, less than half the chord",
       [](const SketchManager& s) { return DrivingEdit(s.arcs[0], {}, "arc_r", 30.0); }, arched_plate_area,
       "Cannot set this radius: the arc's ends are joined to other entities and lie 80.00 mm apart, so its radius "
       "must be at least 40.00 mm."},
      // The bottom line's far end is the right line's start: the right side leans in to (80, 20).
      {"bottom line length 100",
       [](const SketchManager& s) { return DrivingEdit(s.lines[0], {}, "line_l", 100.0); },
       (100.0 + 80.0) / 2.0 * 20.0 + segment_area(drawn_radius, 80.0)},
      // The right line moves 20 mm out, with the bottom line's end and the arc's start on it; the arc
      // keeps its through point, so the expected area is the trapezoid plus the new arc's segment.
      {"distance 100 between the side lines",
       [](const SketchManager& s) { return DrivingEdit(s.lines[1], s.lines[2], "distance", 100.0); },
       [] {
         const SketchArc arc(std::make_shared<SketchPoint>(100, 20), std::make_shared<SketchPoint>(40, 35),
                             std::make_shared<SketchPoint>(0, 20));
         return 100.0 * 20.0 + segment_area(arc.radius(), 100.0);
       }()},
      // A rectangle's edges share its corners, drawn or rebuilt.
      {"rectangle size 60 x 30",
       [](const SketchManager& s) { return DrivingEdit(s.rects[0], {}, "rect_w", 60.0, 30.0); }, 1800.0, nullptr,
       draw_rectangle, 800.0},
      {"centre rectangle size 60 x 30",
       [](const SketchManager& s) { return DrivingEdit(s.center_rects[0], {}, "rect_w", 60.0, 30.0); }, 1800.0,
       nullptr, draw_centre_rectangle, 800.0},
      // A line end on a shape's corner shares it: the shape's edits carry the line's end along.
      {"rectangle width 60 with a line onto its corner",
       [](const SketchManager& s) { return DrivingEdit(s.rects[0], {}, "rect_w", 60.0); }, 1200.0, nullptr,
       draw_line_onto_rectangle_corner, 800.0, 6},
      {"centre rectangle size 60 x 30 with a line from its corner",
       [](const SketchManager& s) { return DrivingEdit(s.center_rects[0], {}, "rect_w", 60.0, 30.0); }, 1800.0,
       nullptr, draw_line_from_centre_rectangle_corner, 800.0, 6},
      // A length edit moves the line's free end; the rectangle keeps its size.
      {"length 100 of a line onto a rectangle's corner",
       [](const SketchManager& s) { return DrivingEdit(s.lines[4], {}, "line_l", 100.0); }, 800.0, nullptr,
       draw_line_onto_rectangle_corner, 800.0, 6},
      {"distance 30 from a line onto a rectangle's corner to the rectangle's bottom edge",
       [](const SketchManager& s) { return DrivingEdit(s.lines[4], s.lines[0], "distance", 30.0); }, 800.0,
       "Cannot set this distance: an end of the moving line or arc is joined to a shape's corner or centre, "
       "which the move would drag along.",
       draw_line_onto_rectangle_corner, 800.0, 6},
  };
  for (const bool reopen : {false, true}) {
    for (const JoinedEdit& c : edits) {
      const std::string what = std::string(c.what) + (reopen ? ", after a reopen" : ", before Finish");
      SketchManager drawn;
      c.draw(drawn);
      SketchManager sketch = reopen ? reopened(drawn) : std::move(drawn);
      const auto pairs = joined_pairs(sketch);
      ASSERT_EQ(pairs.size(), c.joints) << what;
      EXPECT_NEAR(profile_area(sketch), c.drawn_area, 1e-6) << what;

      const DrivingEditResult result = apply_driving_edit(sketch, c.edit(sketch));
      EXPECT_EQ(result.applied, c.refusal == nullptr) << what;
      EXPECT_EQ(result.refusal, c.refusal ? c.refusal : "") << what;
      EXPECT_EQ(torn_ends(sketch, pairs), "") << what;
      std::size_t faces = 0;
      EXPECT_NEAR(profile_area(sketch, &faces), c.refusal ? c.drawn_area : c.area, 1e-6) << what;
      EXPECT_EQ(faces, 1u) << what;
      if (c.refusal) continue;

      ASSERT_TRUE(sketch.undo()) << what;
      EXPECT_EQ(torn_ends(sketch, pairs), "") << what;
      EXPECT_NEAR(profile_area(sketch), c.drawn_area, 1e-6) << what;
      ASSERT_TRUE(sketch.redo()) << what;
      EXPECT_EQ(torn_ends(sketch, pairs), "") << what;
      EXPECT_NEAR(profile_area(sketch), c.area, 1e-6) << what;
    }
  }
}

TEST(SketchJoinedEnds, TheArchedPlateEditedToR50ExtrudesToItsOwnVolume) {
  SketchManager sketch;
  draw_arched_plate(sketch);
  ASSERT_TRUE(apply_driving_edit(sketch, DrivingEdit(sketch.arcs[0], {}, "arc_r", 50.0)).applied);
  EXPECT_NEAR(sketch.arcs[0]->radius(), 50.0, 1e-9);
  const Value records = sketch.export_entities_for_feature();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], "contour");

  ModelingContext context;
  SketchFeature profile("Sketch 1", SketchParams{"XY Plane", records, Value()});
  ASSERT_TRUE(profile.compute(context)) << profile.error_message;
  ExtrudeFeature extrude("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt});
  ASSERT_TRUE(extrude.compute(context)) << extrude.error_message;
  GProp_GProps props;
  BRepGProp::VolumeProperties(*context.bodies.find("Body 1"), props);
  EXPECT_NEAR(props.Mass(), 25.0 * (1600.0 + segment_area(50.0, 80.0)), 1e-3);
  EXPECT_GT(props.Mass(), 80.0 * 20.0 * 25.0 + 1000.0);  // never the 80 x 20 x 25 box
}

TEST(SketchJoinedEnds, ALineOrArcEndJoinsAFreeEndAShapesCornerOrACirclesCentre) {
  SketchManager s;
  const LinePtr line = tool_line(s, 0, 0, 30, 0);
  const RectPtr rect = testing::draw_rect(s, 50, 0, 70, 20);
  const CirclePtr circle = s.add_circle(s.add_point(100, 0), 5.0);
  const PolygonPtr polygon = s.add_polygon(s.add_point(0, 100), 10.0, 6);
  const CenterRectPtr crect = s.add_center_rectangle(s.add_point(100, 100), s.add_point(110, 105));
  const ArcPtr arc = tool_arc(s, {30, 0}, {40, 10}, {50, 0});
  EXPECT_EQ(arc->p1, line->p2);  // a line's free end
  EXPECT_EQ(arc->p3, rect->p1);  // a rectangle's corner
  EXPECT_EQ(s.end_point_at(70, 0), rect->points[1]);
  EXPECT_EQ(s.end_point_at(100, 0), circle->center);
  EXPECT_EQ(s.end_point_at(10, 100), polygon->points[0]);
  EXPECT_EQ(s.end_point_at(110, 105), crect->points[2]);  // the corner, not the corner the tool clicked
  EXPECT_NE(s.end_point_at(100, 100), crect->center_pt);   // a centre rectangle's centre keeps its own
  EXPECT_NE(s.end_point_at(40, 10), arc->p2);              // nor an arc's middle point
}

TEST(SketchJoinedEnds, AReopenJoinsLineEndsOnAPolygonsCornerAndACirclesCentre) {
  SketchManager drawn;
  const PolygonPtr polygon = drawn.add_polygon(drawn.add_point(0, 0), 10.0, 6, 15.0);
  drawn.add_circle(drawn.add_point(50, 0), 5.0);
  const UV corner = polygon->points[1]->pos();
  tool_line(drawn, corner.u, corner.v, 50, 0);
  SketchManager again = reopened(drawn);
  ASSERT_EQ(again.polygons.size(), 1u);
  ASSERT_EQ(again.circles.size(), 1u);
  ASSERT_EQ(again.lines.size(), 7u);  // the polygon's edges, then the loose line
  const LinePtr& line = again.lines.back();
  EXPECT_EQ(line->p1, again.polygons[0]->points[1]);
  EXPECT_EQ(line->p2, again.circles[0]->center);
}

TEST(SketchJoinedEnds, ALineEditNeverBendsTheShapesItsEndsAreJoinedTo) {
  SketchManager s;
  const RectPtr rect = testing::draw_rect(s, 0, 0, 40, 20);
  const CirclePtr circle = s.add_circle(s.add_point(100, 0), 5.0);
  const LinePtr onto_corner = tool_line(s, 70, 60, 40, 20);
  ASSERT_TRUE(apply_driving_edit(s, DrivingEdit(onto_corner, {}, "line_l", 100.0)).applied);
  EXPECT_NEAR(onto_corner->p1->u, 100.0, 1e-9);  // the free end moved along the line, away from the corner
  EXPECT_NEAR(onto_corner->p1->v, 100.0, 1e-9);
  EXPECT_EQ(onto_corner->p2, rect->points[2]);
  EXPECT_NEAR(rect->points[2]->u, 40.0, 1e-12);
  EXPECT_NEAR(rect->points[2]->v, 20.0, 1e-12);

  const LinePtr held_at_both = tool_line(s, 40, 0, 100, 0);
  EXPECT_EQ(held_at_both->p2, circle->center);
  const DrivingEditResult refused = apply_driving_edit(s, DrivingEdit(held_at_both, {}, "line_l", 80.0));
  EXPECT_FALSE(refused.applied);
  EXPECT_EQ(refused.refusal, "Cannot set this length: both ends of the line are joined to shapes' corners or centres.");
  EXPECT_NEAR(held_at_both->length(), 60.0, 1e-12);
  EXPECT_NEAR(circle->center->u, 100.0, 1e-12);

  // The circle's own edits keep its centre, and so the line's end.
  ASSERT_TRUE(apply_driving_edit(s, DrivingEdit(circle, {}, "circle_d", 30.0)).applied);
  EXPECT_NEAR(circle->radius, 15.0, 1e-12);
  EXPECT_EQ(held_at_both->p2, circle->center);
  EXPECT_NEAR(held_at_both->length(), 60.0, 1e-12);
}

TEST(SketchJoinedEnds, AReopenedContourJoinsItsConsecutiveAndCoincidentEnds) {
  const Value records = Value::array({
      {{"type", "contour"},
       {"segments", Value::array({
                        {{"type", "line"}, {"p1", testing::pair(0, 0)}, {"p2", testing::pair(80, 0)}},
                        {{"type", "line"}, {"p1", testing::pair(80, 0)}, {"p2", testing::pair(80, 20)}},
                        {{"type", "line"}, {"p1", testing::pair(0, 20)}, {"p2", testing::pair(0, 0)}},
                        {{"type", "arc"},
                         {"p1", testing::pair(80, 20)},
                         {"p2", testing::pair(40, 35)},
                         {"p3", testing::pair(0, 20)}},
                    })}},
      {{"type", "line"}, {"p1", testing::pair(80, 20)}, {"p2", testing::pair(120, 20)}},
  });
  SketchManager s;
  rebuild_entity_records(s, records);
  ASSERT_EQ(s.lines.size(), 4u);
  ASSERT_EQ(s.arcs.size(), 1u);
  EXPECT_EQ(s.lines[0]->p2, s.lines[1]->p1);
  EXPECT_EQ(s.lines[2]->p2, s.lines[0]->p1);
  EXPECT_EQ(s.arcs[0]->p1, s.lines[1]->p2);
  EXPECT_EQ(s.arcs[0]->p3, s.lines[2]->p1);
  EXPECT_EQ(s.lines[3]->p1, s.arcs[0]->p1);  // a later record's end on the same spot

  // Stored files read as before: the contour alone comes back as it was stored.
  SketchManager contour_only;
  rebuild_entity_records(contour_only, Value::array({records[0]}));
  EXPECT_TRUE(same_record(contour_only.export_entities_for_feature(), Value::array({records[0]})));
}

}  // namespace
}  // namespace corvalen
