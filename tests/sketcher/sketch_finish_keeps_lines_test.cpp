// Finishing a sketch keeps every line drawn: what the export leaves out is stored as line records,
// which a reopened sketch shows as lines again.
#include <gtest/gtest.h>

#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

using testing::rectangle;

// Draws a sketch, joins its feature export with the lines that export leaves out, and checks the
// result against expected records, a feature compute and a rebuilt sketch. The joining helper
// serves both the drawn and the reopened sketch, so the two can be compared value for value. One
// test mixes closed shapes with open lines; the other has closed shapes only, where no leftover
// line may appear.
Value pair(double u, double v) { return Value::array({u, v}); }
Value line_record(double u1, double v1, double u2, double v2) {
  return {{"type", "line"}, {"p1", pair(u1, v1)}, {"p2", pair(u2, v2)}};
}

// The export, then the lines it leaves out, as Finish stores them.
Value stored_records(const SketchManager& sketch) {
  // Exported records come first and loose lines after them; arrays compare in order, so the
  // reopened sketch must reproduce this order too.
  Value records = sketch.export_entities_for_feature();
  for (const Value& line : sketch.unexported_line_records()) records.push_back(line);
  return records;
}

std::vector<std::string> types_of(const Value& records) {
  std::vector<std::string> types;
  for (const Value& record : records) types.push_back(record["type"].get<std::string>());
  return types;
}

// A rectangle with a filleted corner, a circle, one loose line and a chain of two lines.
SketchManager drawn_sketch() {
  SketchManager sketch;
  rectangle(sketch, -30, -20, 30, 15);
  sketch.add_circle(sketch.add_point(35, 30), 10);
  sketch.add_line_segment(sketch.add_point(-50, 30), sketch.add_point(-40, 45));
  // Both lines hold this one point, so the chain is joined at the corner but open at its far ends,
  // and no closed record can take it in.
  const PointPtr corner = sketch.add_point(-60, -30);
  sketch.add_line_segment(sketch.add_point(-60, 0), corner);
  sketch.add_line_segment(corner, sketch.add_point(-45, -30));
  // Rounding the corner (30, 15) turns the rectangle into a contour record. EXPECT is used because
  // ASSERT cannot return from a function that yields a value.
  EXPECT_TRUE(sketch.fillet_corner(30, 15, 5.0)) << sketch.last_error_message;
  return sketch;
}

TEST(SketchFinishKeepsLines, LinesNoRecordHoldsAreStoredAsLineRecordsAndReopened) {
  const SketchManager sketch = drawn_sketch();
  const Value exported = sketch.export_entities_for_feature();
  EXPECT_EQ(types_of(exported), (std::vector<std::string>{"circle", "contour"}));
  ASSERT_EQ(exported[1]["segments"].size(), 5u) << "the four trimmed edges and the arc";
  EXPECT_EQ(sketch.unexported_line_records(),
            Value::array({line_record(-50, 30, -40, 45), line_record(-60, 0, -60, -30), line_record(-60, -30, -45, -30)}));

  const Value stored = stored_records(sketch);
  SketchFeature feature("Sketch 1", SketchParams{"XY Plane", stored, Value()});
  ModelingContext context;
  ASSERT_TRUE(feature.compute(context)) << feature.error_message;
  // One face comes from the circle and one from the filleted outline.
  EXPECT_EQ(context.sketches.find("Sketch 1")->faces.size(), 2u) << "the line records leave the faces as they were";

  SketchManager reopened;
  rebuild_entity_records(reopened, stored);
  EXPECT_TRUE(reopened.kept_records.empty());
  std::size_t free_lines_at_drawn_places = 0;
  for (const LinePtr& line : reopened.lines) {
    const UV a = line->p1->pos(), b = line->p2->pos();
    // Each match adds 1 to the count. The ends must come back in the drawn order, since a reversed
    // line matches none of the three cases.
    free_lines_at_drawn_places += (a.u == -50 && a.v == 30 && b.u == -40 && b.v == 45) ||
                                  (a.u == -60 && a.v == 0 && b.u == -60 && b.v == -30) ||
                                  (a.u == -60 && a.v == -30 && b.u == -45 && b.v == -30);
  }
  EXPECT_EQ(free_lines_at_drawn_places, 3u);
  EXPECT_EQ(stored_records(reopened), stored) << "finishing the reopened sketch stores the same records";
}

TEST(SketchFinishKeepsLines, LinesThatFormARecordAreNotStoredTwice) {
  SketchManager sketch;
  // Sharing the three points closes the triangle, which is then exported as one polygon record.
  const PointPtr a = sketch.add_point(0, 0), b = sketch.add_point(20, 0), c = sketch.add_point(20, 20);
  sketch.add_line_segment(a, b);
  sketch.add_line_segment(b, c);
  sketch.add_line_segment(c, a);
  EXPECT_EQ(types_of(sketch.export_entities_for_feature()), std::vector<std::string>{"polygon"});
  EXPECT_TRUE(sketch.unexported_line_records().empty());

  rectangle(sketch, 40, 0, 60, 10);
  EXPECT_TRUE(sketch.unexported_line_records().empty()) << "a rectangle's edges belong to its record";
}

}  // namespace
}  // namespace corvalen
