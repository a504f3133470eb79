// Reopened sketches: entity records rebuilt into a sketch manager give the same records back.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/sketch_feature.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

// Equal as values, numbers within 1e-9 and object keys in any order.
bool same_record(const Value& a, const Value& b) {
  if (is_number(a) && is_number(b)) return std::fabs(a.get<double>() - b.get<double>()) < 1e-9;
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !same_record(value, b[key])) return false;
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_record(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

Value pair(double u, double v) { return Value::array({u, v}); }

// One record of every type the sketcher writes, with the attributes its shapes do not model.
Value every_record_type() {
  return Value::array({
      {{"type", "rectangle"},
       {"width", 40.0},
       {"height", 20.0},
       {"center_x", 0.1},
       {"center_y", -30.3},
       {"angle", 30.0}},
      {{"type", "circle"}, {"radius", 4.0}, {"center_x", 0.1}, {"center_y", -30.3}, {"subtract", true}},
      {{"type", "slot"}, {"center1", pair(60, 0)}, {"center2", pair(90, 0)}, {"height", 10.0}},
      {{"type", "regular_polygon"},
       {"center_x", -60.0},
       {"center_y", 0.0},
       {"radius", 12.0},
       {"sides", 6},
       {"angle", 15.0}},
      {{"type", "ellipse"},
       {"center_x", 0.0},
       {"center_y", 60.0},
       {"radius_x", 20.0},
       {"radius_y", 8.0},
       {"angle", 10.0}},
      {{"type", "polygon"}, {"points", Value::array({pair(100, 100), pair(130, 100), pair(115, 125)})}},
      {{"type", "contour"},
       {"segments",
        Value::array({{{"type", "line"}, {"p1", pair(-100, -100)}, {"p2", pair(-60, -100)}},
                      {{"type", "line"}, {"p1", pair(-60, -100)}, {"p2", pair(-60, -80)}},
                      {{"type", "line"}, {"p1", pair(-100, -80)}, {"p2", pair(-100, -100)}},
                      {{"type", "arc"}, {"p1", pair(-60, -80)}, {"p2", pair(-80, -70)}, {"p3", pair(-100, -80)}}})}},
      {{"type", "text"},
       {"text", "AB"},
       {"font_size", 12.0},
       {"center_x", 50.0},
       {"center_y", 60.0},
       {"font", "Ubuntu"}},
  });
}

// Records the sketcher has no shape for.
Value records_kept_as_they_are() {
  return Value::array({
      {{"type", "svg_logo"}, {"file_path", "/nowhere/logo.svg"}, {"center_x", 0.0}, {"center_y", 0.0}, {"scale", 2.0}},
      {{"type", "line"}, {"p1", pair(0, 0)}, {"p2", pair(0, 50)}},
      {{"type", "polyline"}, {"points", Value::array({pair(0, 0), pair(10, 0), pair(10, 10)})}},
      {{"type", "path"}, {"points", Value::array({pair(1, 1), pair(2, 2)})}},
      {{"type", "wire"}, {"p1", pair(5, 5)}, {"p2", pair(6, 6)}},
      {{"type", "polygon"}},
      {{"type", "polygon"}, {"points", Value::array({pair(0, 0), pair(1, 1)})}},
      {{"type", "hatch"}, {"spacing", 2.0}},
      {{"type", "rectangle"}, {"width", "wide"}},
  });
}

Value reopened(const Value& records) {
  SketchManager manager;
  rebuild_entity_records(manager, records);
  return manager.export_entities_for_feature();
}

TEST(SketchRecordRebuild, EveryRecordTypeComesBackFromTheExport) {
  const Value records = every_record_type();
  const Value exported = reopened(records);
  ASSERT_EQ(exported.size(), records.size()) << exported.dump();
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_TRUE(same_record(exported[i], records[i]))
        << "expected " << records[i].dump() << "\n got " << exported[i].dump();
  }
  EXPECT_TRUE(same_record(reopened(exported), exported)) << "a second round trip changes nothing";
}

TEST(SketchRecordRebuild, RecordsTheSketcherCannotRebuildPassThroughUnchanged) {
  const Value kept = records_kept_as_they_are();
  Value mixed = Value::array({every_record_type()[0]});
  for (const Value& record : kept) mixed.push_back(record);
  const Value exported = reopened(mixed);
  ASSERT_EQ(exported.size(), mixed.size()) << exported.dump();
  EXPECT_EQ(exported[0]["type"], "rectangle");
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(exported[i + 1], kept[i]) << kept[i].dump();
}

TEST(SketchRecordRebuild, EachShapeIsOneUndoableStep) {
  SketchManager manager;
  rebuild_entity_records(manager, every_record_type());
  EXPECT_EQ(manager.rects.size(), 1u);
  ASSERT_EQ(manager.texts.size(), 1u);
  ASSERT_TRUE(manager.undo());
  EXPECT_TRUE(manager.texts.empty());
  EXPECT_EQ(manager.arcs.size(), 1u);
  ASSERT_TRUE(manager.undo());  // the contour's arc
  EXPECT_TRUE(manager.arcs.empty());
  while (manager.undo()) {
  }
  EXPECT_TRUE(manager.rects.empty());
  EXPECT_TRUE(manager.closed_polygons.empty());
}

TEST(SketchRecordRebuild, ClearingKeepsOnlyProjectedLines) {
  SketchManager manager;
  const Value plane = {{"origin", {0.0, 0.0, 0.0}}, {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  const std::vector<LinePtr> projected =
      manager.project_3d_edge(std::vector<gp_Pnt>{{-10, -10, 0}, {60, -10, 0}}, plane);
  ASSERT_EQ(projected.size(), 1u);
  rebuild_entity_records(manager, every_record_type());
  rebuild_entity_records(manager, records_kept_as_they_are());
  manager.add_dimension(manager.rects[0]->lines[0], {}, 40.0, false, "line_l");
  ASSERT_FALSE(manager.undo_stack.empty());

  clear_all_but_projected(manager);
  ASSERT_EQ(manager.lines.size(), 1u);
  EXPECT_EQ(manager.lines[0], projected[0]);
  ASSERT_EQ(manager.points.size(), 2u);
  EXPECT_EQ(manager.points[0], projected[0]->p1);
  EXPECT_TRUE(manager.rects.empty());
  EXPECT_TRUE(manager.circles.empty());
  EXPECT_TRUE(manager.texts.empty());
  EXPECT_TRUE(manager.logos.empty());
  EXPECT_TRUE(manager.kept_records.empty());
  EXPECT_TRUE(manager.dimensions.empty());
  EXPECT_TRUE(manager.action_history.empty());
  EXPECT_TRUE(manager.undo_stack.empty());
  EXPECT_TRUE(manager.export_entities_for_feature().empty());
}

double body_volume(const Document& document) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(*document.bodies.find("Body 1"), props);
  return props.Mass();
}

TEST(SketchRecordRebuild, OpenAndFinishKeepsTheDependentExtrude) {
  Value records = every_record_type();
  records.erase(records.size() - 1);  // text outlines depend on the installed fonts
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1", SketchParams{"XY Plane", records, Value()}), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  ASSERT_TRUE(document.features[1]->error_message.empty()) << document.features[1]->error_message;
  const double volume = body_volume(document);
  EXPECT_GT(volume, 0.0);

  document.features[0]->parameters["entities"] = reopened(records);
  document.recompute();
  ASSERT_TRUE(document.features[1]->error_message.empty()) << document.features[1]->error_message;
  EXPECT_NEAR(body_volume(document), volume, 1e-6 * volume);
}

}  // namespace
}  // namespace corvalen
