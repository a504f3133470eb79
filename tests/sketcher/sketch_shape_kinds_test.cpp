// The shape kind table: every record type the sketch writes has its row, and each row's records come back
// unchanged from a rebuild.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/sketcher/sketch_record_rebuild.h"
#include "core/sketcher/sketch_shape_kinds.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::draw_line;
using testing::draw_rect;
using testing::same_record;

// A shape of one kind drawn as a user draws it (artwork only comes from a record), placed apart from the
// other kinds' shapes.
struct KindCase {
  std::string kind;
  void (*draw)(SketchManager& sketch);
};

const std::vector<KindCase>& kind_cases() {
  static const std::vector<KindCase> cases = {
      {"rectangle",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
         s.add_center_rectangle(s.add_point(100, 0), s.add_point(110, 5));
       }},
      {"circle", [](SketchManager& s) { s.add_circle(s.add_point(0, 100), 7.5); }},
      {"slot", [](SketchManager& s) { s.add_slot(s.add_point(60, 100), s.add_point(90, 100), 10.0); }},
      {"regular_polygon", [](SketchManager& s) { s.add_polygon(s.add_point(-60, 0), 12.0, 6, 15.0); }},
      {"ellipse", [](SketchManager& s) { s.add_ellipse(s.add_point(0, 200), 20.0, 8.0, 10.0); }},
      {"polygon",
       [](SketchManager& s) {
         draw_line(s, 200, 0, 230, 0);
         draw_line(s, 230, 0, 215, 25);
         draw_line(s, 215, 25, 200, 0);
       }},
      {"contour",
       [](SketchManager& s) {
         draw_line(s, -100, -100, -60, -100);
         draw_line(s, -60, -100, -60, -80);
         draw_line(s, -100, -80, -100, -100);
         s.add_arc(s.add_point(-60, -80), s.add_point(-80, -70), s.add_point(-100, -80));
       }},
      {"line", [](SketchManager& s) { draw_line(s, 300, 300, 340, 310); }},
      {"text", [](SketchManager& s) { s.add_text("AB", s.add_point(50, 60), 12.0, "Ubuntu", 50, 60); }},
      {"svg_logo",
       [](SketchManager& s) {
         rebuild_entity_records(s, Value::array({{{"type", "svg_logo"},
                                                  {"file_path", "/nowhere/logo.svg"},
                                                  {"center_x", 1.0},
                                                  {"center_y", 2.0},
                                                  {"scale", 2.0}}}));
       }},
  };
  return cases;
}

// What finishing the sketch stores: the exported records, then the free lines no record holds.
Value stored_records(const SketchManager& sketch) {
  Value records = sketch.export_entities_for_feature();
  for (const Value& line : sketch.unexported_line_records()) records.push_back(line);
  return records;
}

std::set<std::string> row_names() {
  std::set<std::string> names;
  for (const SketchShapeKind& kind : sketch_shape_kinds()) names.insert(kind.stored_name);
  return names;
}

TEST(SketchShapeKinds, EveryTypeTheSketchWritesHasOneRow) {
  EXPECT_EQ(row_names().size(), sketch_shape_kinds().size()) << "a stored name has two rows";
  std::set<std::string> drawn;
  for (const KindCase& c : kind_cases()) drawn.insert(c.kind);
  EXPECT_EQ(drawn, row_names()) << "each row has its case here";

  SketchManager sketch;
  for (const KindCase& c : kind_cases()) c.draw(sketch);
  std::set<std::string> written;
  for (const Value& record : stored_records(sketch)) {
    const std::string type = record["type"].get<std::string>();
    written.insert(type);
    const SketchShapeKind* kind = find_shape_kind(type);
    ASSERT_NE(kind, nullptr) << type;
    EXPECT_EQ(kind->stored_name, type);
  }
  EXPECT_EQ(written, row_names());
  EXPECT_EQ(find_shape_kind("hatch"), nullptr);
}

TEST(SketchShapeKinds, EachRowsRecordsComeBackFromARebuild) {
  for (const KindCase& c : kind_cases()) {
    SketchManager sketch;
    c.draw(sketch);
    const Value stored = stored_records(sketch);
    ASSERT_FALSE(stored.empty()) << c.kind;
    for (const Value& record : stored) EXPECT_EQ(record["type"], c.kind) << record.dump();

    SketchManager reopened;
    rebuild_entity_records(reopened, stored);
    EXPECT_TRUE(reopened.kept_records.empty()) << c.kind << ": the row rebuilds its records";
    const Value again = stored_records(reopened);
    EXPECT_TRUE(same_record(again, stored)) << c.kind << "\n stored " << stored.dump() << "\n again  " << again.dump();
  }
}

// With the snapshots gone, undo replays the history: each drawn shape is taken back through its row, but a
// text or an artwork, which no history entry takes back.
TEST(SketchShapeKinds, TheHistoryTakesBackEachDrawnShape) {
  for (const KindCase& c : kind_cases()) {
    SketchManager sketch;
    c.draw(sketch);
    const Value drawn = stored_records(sketch);
    sketch.undo_stack.clear();
    while (sketch.undo()) {
    }
    const bool kept = c.kind == "text" || c.kind == "svg_logo";
    EXPECT_EQ(stored_records(sketch), kept ? drawn : Value::array()) << c.kind;
  }
}

}  // namespace
}  // namespace corvalen
