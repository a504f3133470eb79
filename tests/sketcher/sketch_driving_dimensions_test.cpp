/*
 * Plays chains of dimension edits on one small sketch and checks after each step that the stored
 * values still match the geometry. A Step goes through commit, which asks apply_driving_edit to
 * change the sketch and then adds or updates the dimension. Steps build on each other: a later one
 * can name an earlier dimension by its index, so their order matters. A second test checks that
 * counterpart finds matching entities between a sketch and its copy in both directions.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/sketcher/sketch_driving_edit.h"
#include "sketcher/sketch_edit_fixtures.h"

namespace corvalen {
namespace {

// Named entities of one small sketch:
//   A line (0, 0)-(40, 0), B line (0, 30)-(40, 30), P point (20, -20),
//   L line (60, 0)-(90, 0) with its far end "L.p2", Q point (110, 0),
//   C circle at (0, 60) of radius 5, R rectangle (60, 20)-(100, 40).
std::map<std::string, SketchEntity> draw_scene(SketchManager& sketch) {
  const auto line = [&sketch](double u1, double v1, double u2, double v2) {
    return sketch.add_line_segment(sketch.add_point(u1, v1), sketch.add_point(u2, v2));
  };
  // Drawn ahead of the map because two entries need it: L.p2 is the very end point of L, so moving
  // that point changes the line's length.
  const LinePtr l = line(60, 0, 90, 0);
  return {{"A", line(0, 0, 40, 0)},
          {"B", line(0, 30, 40, 30)},
          {"P", sketch.add_point(20, -20)},
          {"L", l},
          {"L.p2", l->p2},
          {"Q", sketch.add_point(110, 0)},
          {"C", sketch.add_circle(sketch.add_point(0, 60), 5)},
          {"R", testing::rectangle(sketch, 60, 20, 100, 40)}};
}

// One commit of the value entry frame: a new dimension on one entity (second empty) or a pair, or a new
// value for the dimension at `existing`.
struct Step {
  Step(std::string first_, std::string second_, std::string kind_, double value_, bool driven_ = false,
       int existing_ = -1, std::string refusal_ = {})
      : first(std::move(first_)),
        second(std::move(second_)),
        kind(std::move(kind_)),
        value(value_),
        driven(driven_),
        existing(existing_),
        refusal(std::move(refusal_)) {}

  std::string first;
  std::string second;
  std::string kind;
  double value;
  bool driven;
  // Position in sketch.dimensions, in order of creation, or -1 for a new dimension. When it is
  // set, first, second and kind stay empty and the dimension's own entities and type are used.
  int existing;
  std::string refusal;  // empty: the edit is made
};

// As the frame commits: the driving edit tried first, then the dimension added or set, then the driven
// dimensions re-measured.
DrivingEditResult commit(SketchManager& sketch, std::map<std::string, SketchEntity>& scene, const Step& step) {
  const DimensionPtr existing = step.existing >= 0 ? sketch.dimensions.at(static_cast<std::size_t>(step.existing))
                                                   : nullptr;
  const SketchEntity e1 = existing ? existing->entity1 : scene.at(step.first);
  // A dimension on one entity passes an empty SketchEntity; looking up the empty name with at()
  // would throw.
  const SketchEntity e2 = existing ? existing->entity2 : step.second.empty() ? SketchEntity{} : scene.at(step.second);
  const std::string kind = existing ? existing->dim_type : step.kind;
  DrivingEditResult result;
  // Set beforehand for driven steps, which skip the driving edit and must still get past the check
  // below.
  result.applied = true;
  if (!step.driven) result = apply_driving_edit(sketch, {e1, e2, kind, step.value}, existing);
  // Leaving here keeps a refused value out of the dimension list and out of the existing
  // dimension.
  if (!result.applied) return result;
  if (existing) {
    existing->is_driven = step.driven;
    existing->value = step.value;
    // Reads the value back from the geometry, so the label shows what the edit achieved rather
    // than the number typed.
    sketch.remeasure(*existing);
  } else {
    sketch.add_dimension(e1, e2, step.value, step.driven, kind);
  }
  sketch.recalculate_driven_dimensions();
  return result;
}

TEST(SketchDrivingDimensions, EveryDrivingLabelKeepsTellingTheMeasureAfterChainedEdits) {
  const std::string after_change = ". Make that dimension driven to let it follow.";
  // In the first row A goes to v = 10, 20 below B. Taking A on to v = -8, 12 above P, would make
  // the first distance 38, so P goes to v = -2 instead.
  const struct {
    const char* what;
    // In the row refusing 40, B is at v = 30, A at 10 and P at -2. Moving B to 38 would make A-B
    // 28, and moving P to -10 would make A-P 20, so neither entity can give way.
    std::vector<Step> steps;
    // Driven values stand in brackets. In the last row A goes to v = -8, which is 38 from B at v =
    // 30.
    std::vector<std::string> labels;  // every dimension's text at the end
  } cases[] = {
      {"a line-point edit whose line would carry the first distance: the point moves instead",
       {{"A", "B", "distance", 20}, {"A", "P", "distance", 12}},
       {"20.00 mm", "12.00 mm"}},
      {"the point picked first moves",
       {{"A", "B", "distance", 20}, {"P", "A", "distance", 12}},
       {"20.00 mm", "12.00 mm"}},
      {"a distance that changes a driving dimension whichever entity moves",
       {{"A", "B", "distance", 20},
        {"P", "A", "distance", 12},
        {"B", "P", "distance", 40, false, -1,
         "Cannot set this value: it would change the driving dimension 20.00 mm between two lines to 28.00 mm" +
             after_change}},
       {"20.00 mm", "12.00 mm"}},
      {"a new value for the first dimension moves the line the second one leaves free",
       {{"A", "B", "distance", 20}, {"P", "A", "distance", 12}, {"", "", "", 25, false, 0}},
       {"25.00 mm", "12.00 mm"}},
      {"the end of a held length: the other point moves",
       {{"L", "", "line_l", 30}, {"L.p2", "Q", "distance", 5}},
       {"30.00 mm", "5.00 mm"}},
      {"a length that would carry the end of a point distance",
       {{"L", "", "line_l", 30},
        {"L.p2", "Q", "distance", 5},
        {"", "", "", 45, false, 0,
         "Cannot set this value: it would change the driving dimension 5.00 mm between two points to 10.00 mm" +
             after_change}},
       {"30.00 mm", "5.00 mm"}},
      {"shapes moved whole keep their own sizes",
       {{"R", "", "rect_w", 50}, {"C", "", "circle_d", 12}, {"R", "C", "distance", 80}, {"A", "C", "distance", 15}},
       {"50.00 mm", "⌀ 12.00 mm", "80.00 mm", "15.00 mm"}},
      {"a circle that would carry a distance away: the line moves instead",
       {{"R", "C", "distance", 80}, {"C", "B", "distance", 10}},
       {"80.00 mm", "10.00 mm"}},
      {"a driven dimension follows the edit that moves its line",
       {{"A", "B", "distance", 0, true}, {"A", "P", "distance", 12}},
       {"(38.00 mm)", "12.00 mm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SketchManager sketch;
    std::map<std::string, SketchEntity> scene = draw_scene(sketch);
    for (const Step& step : c.steps) {
      const std::size_t snapshots = sketch.undo_stack.size();
      // Kept as a number, because the point is shared and would already show its new position
      // after the step.
      const double a_v = entity_as<SketchLine>(scene.at("A"))->p1->v;
      const DrivingEditResult result = commit(sketch, scene, step);
      EXPECT_EQ(result.refusal, step.refusal);
      if (!step.refusal.empty()) {
        EXPECT_FALSE(result.applied);
        EXPECT_EQ(sketch.undo_stack.size(), snapshots) << "a refused edit records nothing";
        EXPECT_EQ(entity_as<SketchLine>(scene.at("A"))->p1->v, a_v) << "a refused edit moves nothing";
      }
      for (const DimensionPtr& dim : sketch.dimensions) {
        // Measured on a copy, because remeasure writes to the dimension it is given and would hide
        // a stale value. Refused steps are checked in the same way.
        SketchDimension measured = *dim;
        sketch.remeasure(measured);
        EXPECT_NEAR(dim->value, measured.value, 1e-6) << dim->get_display_text();
      }
    }
    std::vector<std::string> labels;
    for (const DimensionPtr& dim : sketch.dimensions) labels.push_back(dim->get_display_text());
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(SketchDrivingDimensions, CounterpartsAreFoundByTheirPlaceInTheCopy) {
  SketchManager sketch;
  std::map<std::string, SketchEntity> scene = draw_scene(sketch);
  const SketchLists copy = copy_sketch_graph(sketch);
  for (const auto& [name, entity] : scene) {
    SCOPED_TRACE(name);
    const SketchEntity found = counterpart(sketch, copy, entity);
    EXPECT_EQ(found.index(), entity.index());
    // The match must be a separate object, or a change made to the copy would reach the sketch.
    EXPECT_NE(found, entity);
    // Going back must end at the very same entity, which an answer of the right kind from the
    // wrong place would fail.
    EXPECT_EQ(counterpart(copy, sketch, found), entity);
  }
  // This point was not added to the sketch, so it has no place to look up. The result is empty, as
  // it is for an empty entity.
  EXPECT_TRUE(is_empty(counterpart(sketch, copy, std::make_shared<SketchPoint>(1, 1))));
  EXPECT_TRUE(is_empty(counterpart(sketch, copy, SketchEntity{})));
}

}  // namespace
}  // namespace corvalen
