// An outline is finished as drawn: an open chain of lines and arcs stays an open path that the
// closed-profile features refuse by name, and a centre rectangle comes back centred.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <string>

#include "core/features/extrude_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/revolve_feature.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"
#include "core/kernel/profile_shapes.h"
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

TEST(SketchOutlineRecords, ASketchOfLinesAloneStillClosesItsChainIntoOnePolygon) {
  SketchManager s;
  const PointPtr a = s.add_point(0, 0), b = s.add_point(40, 0), c = s.add_point(40, 30);
  s.add_line_segment(a, b);
  s.add_line_segment(b, c);
  s.add_line_segment(c, s.add_point(0, 30));
  const Value records = s.export_entities_for_feature();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], "polygon");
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

}  // namespace
}  // namespace corvalen
