// An outline is finished as drawn: an open chain of lines and arcs stays an open path that the
// closed-profile features refuse by name, and a centre rectangle comes back centred.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/features/extrude_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/revolve_feature.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"
#include "core/kernel/profile_shapes.h"
#include "core/sketcher/entity_record_readers.h"
#include "core/sketcher/sketch_driving_edit.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

// Lines (0,0)-(80,0)-(80,20) and an arc from (80,20) through (40,35) to (0,20): the left side is not drawn.
SketchManager open_line_arc_chain() {
  SketchManager s;
  const PointPtr a = s.add_point(0, 0), b = s.add_point(80, 0), c = s.add_point(80, 20);
  s.add_line_segment(a, b);
  s.add_line_segment(b, c);
  s.add_arc(c, s.add_point(40, 35), s.add_point(0, 20));
  return s;
}

// Three lines of an outline whose arc, elsewhere in the sketch, meets none of them.
SketchManager lines_apart_from_an_arc() {
  SketchManager s;
  const PointPtr a = s.add_point(0, 20), b = s.add_point(0, 0), c = s.add_point(80, 0), d = s.add_point(80, 20);
  s.add_line_segment(a, b);
  s.add_line_segment(b, c);
  s.add_line_segment(c, d);
  s.add_arc(s.add_point(72.88, 11.84), s.add_point(40, 30), s.add_point(7.12, 11.84));
  return s;
}

TEST(SketchOutlineRecords, AnOpenLineArcChainIsNoFaceAndTheClosedProfileFeaturesRefuseIt) {
  const struct {
    const char* what;
    SketchManager (*draw)();
  } cases[] = {
      {"an open line-arc chain", open_line_arc_chain},
      {"three lines and an arc apart from them", lines_apart_from_an_arc},
  };
  for (const auto& c : cases) {
    const SketchManager sketch = c.draw();
    const Value records = sketch.export_entities_for_feature();
    for (const Value& record : records) EXPECT_EQ(record["type"], "contour") << c.what;

    ModelingContext context;
    SketchFeature feature("Sketch 1", SketchParams{"XY Plane", records, Value()});
    ASSERT_TRUE(feature.compute(context)) << c.what << ": " << feature.error_message;
    const SketchRecord* record = context.sketches.find("Sketch 1");
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_TRUE(record->faces.empty()) << c.what;
    EXPECT_FALSE(kernel::has_faces(record->sketch_obj)) << c.what;

    const std::string refusal =
        "Sketch 'Sketch 1' holds no closed profile: its lines and arcs leave an open path. Join its ends into one "
        "closed outline.";
    ExtrudeFeature extrude("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt});
    EXPECT_FALSE(extrude.compute(context)) << c.what;
    EXPECT_EQ(extrude.error_message, refusal) << c.what;
    RevolveFeature revolve("Revolve 1", RevolveParams{"Sketch 1", "X", 360.0, "New Body", std::nullopt});
    EXPECT_FALSE(revolve.compute(context)) << c.what;
    EXPECT_EQ(revolve.error_message, refusal) << c.what;
    EXPECT_TRUE(context.bodies.empty()) << c.what;
  }
}

// Line-tool clicks through the points, each line from the last end to the next point; `closed` makes the
// last line end on the first point.
SketchManager lines_through(std::initializer_list<UV> corners, bool closed) {
  SketchManager s;
  std::vector<PointPtr> points;
  for (const UV& p : corners) points.push_back(s.add_point(p.u, p.v));
  for (std::size_t i = 0; i + 1 < points.size(); ++i) s.add_line_segment(points[i], points[i + 1]);
  if (closed) s.add_line_segment(points.back(), points.front());
  return s;
}

// The area of the profile the sketch feature builds from the records (0 when it builds no face).
double profile_area(const Value& records) {
  ModelingContext context;
  SketchFeature feature("Sketch 1", SketchParams{"XY Plane", records, Value()});
  if (!feature.compute(context)) return -1.0;
  const SketchRecord* record = context.sketches.find("Sketch 1");
  if (!record || !kernel::has_faces(record->sketch_obj)) return 0.0;
  GProp_GProps props;
  BRepGProp::SurfaceProperties(record->sketch_obj, props);
  return props.Mass();
}

// A sketch of lines alone is still closed into one polygon; a chain is marked open, so that it is
// outlined and reopened as drawn, while the profile built from it is the one built without the mark.
TEST(SketchOutlineRecords, ASketchOfLinesAloneIsOnePolygonAndAChainOfItIsMarkedOpen) {
  const struct {
    const char* what;
    SketchManager drawn;
    bool open;
    std::size_t corners;
  } cases[] = {
      {"an open path", lines_through({{0, 0}, {40, 0}, {40, 30}, {70, 30}}, false), true, 4},
      {"three sides of a box", lines_through({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, false), true, 4},
      {"a closed box", lines_through({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true), false, 4},
  };
  for (const auto& c : cases) {
    const Value records = c.drawn.export_entities_for_feature();
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_EQ(records[0]["type"], "polygon") << c.what;
    EXPECT_EQ(records[0]["points"].size(), c.corners) << c.what;
    EXPECT_EQ(records[0].contains("open"), c.open) << c.what;
    EXPECT_EQ(is_open_chain_record(records[0]), c.open) << c.what;

    // Reopened: the lines drawn and no more, each joined to the next, and the same record again.
    SketchManager reopened;
    rebuild_entity_records(reopened, records);
    ASSERT_EQ(reopened.lines.size(), c.drawn.lines.size()) << c.what;
    for (std::size_t i = 0; i + 1 < reopened.lines.size(); ++i)
      EXPECT_EQ(reopened.lines[i]->p2, reopened.lines[i + 1]->p1) << c.what << ", line " << i;
    EXPECT_EQ(reopened.closed_polygons.size(), c.open ? 0u : 1u) << c.what;
    EXPECT_TRUE(testing::same_record(reopened.export_entities_for_feature(), records)) << c.what;

    // Without the mark, as a file written before it: the profile is the same, a reopen closes the ring.
    Value unmarked = records;
    unmarked[0].erase("open");
    EXPECT_NEAR(profile_area(records), profile_area(unmarked), 1e-9) << c.what;
    SketchManager old;
    rebuild_entity_records(old, unmarked);
    EXPECT_EQ(old.lines.size(), c.corners) << c.what;
    EXPECT_EQ(old.closed_polygons.size(), 1u) << c.what;
  }
  // The closed polygons build the 40 x 30 box; the bow-tie of the open path builds no face.
  EXPECT_NEAR(profile_area(cases[1].drawn.export_entities_for_feature()), 1200.0, 1e-6);
  EXPECT_NEAR(profile_area(cases[2].drawn.export_entities_for_feature()), 1200.0, 1e-6);
  EXPECT_EQ(profile_area(cases[0].drawn.export_entities_for_feature()), 0.0);
}

TEST(SketchOutlineRecords, ACentreRectangleStaysCentredThroughExportRebuildAndEdit) {
  SketchManager drawn;
  drawn.add_center_rectangle(drawn.add_point(0, 0), drawn.add_point(45, 20));
  const Value records = drawn.export_entities_for_feature();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], "rectangle");
  EXPECT_EQ(records[0]["centered"], true);
  EXPECT_DOUBLE_EQ(records[0]["width"].get<double>(), 90.0);

  SketchManager reopened;
  rebuild_entity_records(reopened, records);
  ASSERT_EQ(reopened.center_rects.size(), 1u);
  EXPECT_TRUE(reopened.rects.empty());
  EXPECT_TRUE(testing::same_record(reopened.export_entities_for_feature(), records));

  // The top edge set to 100, as the dimension tool sets it: the rectangle grows about its centre.
  const LinePtr top = reopened.center_rects[0]->lines[2];
  ASSERT_TRUE(apply_driving_edit(reopened, DrivingEdit(top, {}, "line_l", 100.0)).applied);
  const CenterRectPtr crect = reopened.center_rects[0];
  EXPECT_DOUBLE_EQ(crect->u_min(), -50.0);
  EXPECT_DOUBLE_EQ(crect->u_max(), 50.0);
  EXPECT_DOUBLE_EQ(crect->center().u, 0.0);

  // A stored rectangle without the key, and one with it false, come back as two-corner rectangles.
  for (const Value& flag : {Value(), Value(false)}) {
    Value stored = records;
    if (flag.is_null())
      stored[0].erase("centered");
    else
      stored[0]["centered"] = flag;
    SketchManager old;
    rebuild_entity_records(old, stored);
    EXPECT_EQ(old.rects.size(), 1u);
    EXPECT_TRUE(old.center_rects.empty());
  }
}

TEST(SketchOutlineRecords, TheSweepRefusesAnOpenProfileByNameAndItsFormProposesTheClosedOne) {
  ModelingContext context;
  SketchManager path;
  const PointPtr a = path.add_point(0, 0), b = path.add_point(40, 0);
  path.add_line_segment(a, b);
  path.add_arc(b, path.add_point(60, 10), path.add_point(70, 30));
  SketchFeature path_sketch("Sketch 1", SketchParams{"XY Plane", path.export_entities_for_feature(), Value()});
  ASSERT_TRUE(path_sketch.compute(context)) << path_sketch.error_message;
  const Value circle = Value::array({{{"type", "circle"}, {"radius", 4.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  SketchFeature profile_sketch("Sketch 2", SketchParams{"YZ Plane", circle, Value()});
  ASSERT_TRUE(profile_sketch.compute(context)) << profile_sketch.error_message;

  const SweepProposal proposal = propose_sweep_sketches(context.sketches);
  EXPECT_EQ(proposal.profile_sketch, "Sketch 2");
  EXPECT_EQ(proposal.path_sketch, "Sketch 1");

  SweepFeature wrong_way("Sweep 1", SweepParams{"Sketch 1", "Sketch 2", "New Body", std::nullopt});
  EXPECT_FALSE(wrong_way.compute(context));
  EXPECT_EQ(wrong_way.error_message,
            "The profile sketch 'Sketch 1' holds no closed profile: its lines and arcs leave an open path. Join its "
            "ends into one closed outline. An open sketch can be the path instead.");
  EXPECT_TRUE(context.bodies.empty());
}

// Three lines drawn as a path whose closing builds a face: the form proposes them as the path, and as
// the profile only when the records do not say they were drawn open.
TEST(SketchOutlineRecords, TheSweepFormProposesAChainOfLinesAsThePathThoughItsClosingBuildsAFace) {
  const Value path = lines_through({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, false).export_entities_for_feature();
  Value unmarked = path;
  unmarked[0].erase("open");
  const Value circle = Value::array({{{"type", "circle"}, {"radius", 4.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  const struct {
    const Value& path_records;
    const char* profile;
    const char* path;
  } cases[] = {{path, "Sketch 2", "Sketch 1"}, {unmarked, "Sketch 1", "Sketch 2"}};
  for (const auto& c : cases) {
    ModelingContext context;
    SketchFeature path_sketch("Sketch 1", SketchParams{"XY Plane", c.path_records, Value()});
    ASSERT_TRUE(path_sketch.compute(context)) << path_sketch.error_message;
    ASSERT_TRUE(kernel::has_faces(context.sketches.find("Sketch 1")->sketch_obj));
    SketchFeature profile_sketch("Sketch 2", SketchParams{"YZ Plane", circle, Value()});
    ASSERT_TRUE(profile_sketch.compute(context)) << profile_sketch.error_message;
    const SweepProposal proposal = propose_sweep_sketches(context.sketches);
    EXPECT_EQ(proposal.profile_sketch, c.profile) << c.path_records.dump();
    EXPECT_EQ(proposal.path_sketch, c.path) << c.path_records.dump();
  }
}

}  // namespace
}  // namespace corvalen
