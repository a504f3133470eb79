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

using testing::every_record_type;
using testing::records_kept_as_they_are;
using testing::same_record;

// Goes through a fresh manager, so whatever comes back was carried by the records alone.
Value reopened(const Value& records) {
  SketchManager manager;
  rebuild_entity_records(manager, records);
  return manager.export_entities_for_feature();
}

TEST(SketchRecordRebuild, EveryRecordTypeComesBackFromTheExport) {
  const Value records = every_record_type();
  const Value exported = reopened(records);
  // Stops here on a count mismatch, because the loop below indexes both arrays with the same i.
  ASSERT_EQ(exported.size(), records.size()) << exported.dump();
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_TRUE(same_record(exported[i], records[i]))
        << "expected " << records[i].dump() << "\n got " << exported[i].dump();
  }
  EXPECT_TRUE(same_record(reopened(exported), exported)) << "a second round trip changes nothing";
}

TEST(SketchRecordRebuild, RecordsTheSketcherCannotRebuildPassThroughUnchanged) {
  const Value kept = records_kept_as_they_are();
  // One record that can be rebuilt goes in front, which shows that kept records hold their place
  // behind it in the export.
  Value mixed = Value::array({every_record_type()[0]});
  for (const Value& record : kept) mixed.push_back(record);
  const Value exported = reopened(mixed);
  ASSERT_EQ(exported.size(), mixed.size()) << exported.dump();
  EXPECT_EQ(exported[0]["type"], "rectangle");
  // Kept records are compared exactly, without the 1e-9 tolerance that same_record allows rebuilt
  // ones.
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(exported[i + 1], kept[i]) << kept[i].dump();
}

TEST(SketchRecordRebuild, EachShapeIsOneUndoableStep) {
  SketchManager manager;
  rebuild_entity_records(manager, every_record_type());
  EXPECT_EQ(manager.rects.size(), 1u);
  ASSERT_EQ(manager.texts.size(), 1u);
  // Undo runs backwards through the records: the text is the last one, and the contour before it
  // ends with its arc.
  ASSERT_TRUE(manager.undo());
  EXPECT_TRUE(manager.texts.empty());
  EXPECT_EQ(manager.arcs.size(), 1u);
  ASSERT_TRUE(manager.undo());  // the contour's arc
  EXPECT_TRUE(manager.arcs.empty());
  // Takes back the remaining shapes until undo reports that nothing is left.
  while (manager.undo()) {
  }
  EXPECT_TRUE(manager.rects.empty());
  EXPECT_TRUE(manager.closed_polygons.empty());
}

TEST(SketchRecordRebuild, ClearingKeepsOnlyProjectedLines) {
  SketchManager manager;
  const Value plane = {{"origin", {0.0, 0.0, 0.0}}, {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  // With these axes u is x and v is y, so this is one line from (-10, -10) to (60, -10).
  const std::vector<LinePtr> projected =
      manager.project_3d_edge(std::vector<gp_Pnt>{{-10, -10, 0}, {60, -10, 0}}, plane);
  ASSERT_EQ(projected.size(), 1u);
  rebuild_entity_records(manager, every_record_type());
  // A second rebuild adds to the manager instead of replacing its content, so the rectangle from
  // the first call is still there for the dimension below.
  rebuild_entity_records(manager, records_kept_as_they_are());
  manager.add_dimension(manager.rects[0]->lines[0], {}, 40.0, false, "line_l");
  // Makes sure there is undo state to lose, otherwise the check for an empty stack after clearing
  // would prove nothing.
  ASSERT_FALSE(manager.undo_stack.empty());

  clear_all_but_projected(manager);
  ASSERT_EQ(manager.lines.size(), 1u);
  EXPECT_EQ(manager.lines[0], projected[0]);
  ASSERT_EQ(manager.points.size(), 2u);
  // The projected line must keep its own end points, not just equal coordinates, so the point list
  // is compared by pointer.
  EXPECT_EQ(manager.points[0], projected[0]->p1);
  EXPECT_TRUE(manager.rects.empty());
  EXPECT_TRUE(manager.circles.empty());
  EXPECT_TRUE(manager.texts.empty());
  EXPECT_TRUE(manager.logos.empty());
  EXPECT_TRUE(manager.kept_records.empty());
  EXPECT_TRUE(manager.dimensions.empty());
  EXPECT_TRUE(manager.action_history.empty());
  EXPECT_TRUE(manager.undo_stack.empty());
  // The projected line is still in the sketch at this point, yet it does not appear in the
  // exported entities.
  EXPECT_TRUE(manager.export_entities_for_feature().empty());
}

// The properties use unit density, so the mass is the volume. The result of find is dereferenced
// directly, so "Body 1" must exist; the caller first asserts that the extrude reported no error.
double body_volume(const Document& document) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(*document.bodies.find("Body 1"), props);
  return props.Mass();
}

TEST(SketchRecordRebuild, OpenAndFinishKeepsTheDependentExtrude) {
  Value records = every_record_type();
  // Relies on the text being the last record of every_record_type.
  records.erase(records.size() - 1);  // text outlines depend on the installed fonts
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1", SketchParams{"XY Plane", records, Value()}), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  ASSERT_TRUE(document.features[1]->error_message.empty()) << document.features[1]->error_message;
  const double volume = body_volume(document);
  EXPECT_GT(volume, 0.0);

  // Stands in for finishing a reopened sketch: the stored entities are replaced by their round
  // trip, and the extrude, which names its sketch "Sketch 1", is computed again from them.
  document.features[0]->edit_parameters()["entities"] = reopened(records);
  document.recompute();
  ASSERT_TRUE(document.features[1]->error_message.empty()) << document.features[1]->error_message;
  // The tolerance is relative, one millionth of the volume, because rebuilt coordinates may differ
  // by rounding.
  EXPECT_NEAR(body_volume(document), volume, 1e-6 * volume);
}

}  // namespace
}  // namespace corvalen
