// A feature built from its values computes from those values, and one whose map changed computes from the
// map; built or loaded, the same values give the same map, the same result and the same consumed sketches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/feature_registry.h"
#include "core/features/loft_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// A 30 x 20 mm rectangle on the XY plane.
std::unique_ptr<SketchFeature> rectangle_sketch(const std::string& name) {
  SketchParams sketch;
  sketch.entities = Value::array(
      {Value{{"type", "rectangle"}, {"width", 30.0}, {"height", 20.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  return std::make_unique<SketchFeature>(name, sketch);
}

// A missing body reads as 0.0 instead of stopping the test, so a feature that made nothing still
// gives a number to compare.
double body_volume(const Document& document) {
  const TopoDS_Shape* body = document.bodies.find("Body 1");
  return body ? kernel::volume(*body) : 0.0;
}

// The extrude is held by reference through all the edits below, so the same object has to survive
// recomputes and a failed edit.
TEST(FieldFeatureValues, EveryWayOfChangingTheMapReachesTheNextCompute) {
  Document document;
  document.add_feature(rectangle_sketch("Sketch 1"), false);
  BaseFeature& extrude = document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  ASSERT_EQ(extrude.error_message, "");
  EXPECT_NEAR(body_volume(document), 30 * 20 * 10, 1e-6);

  // The rows run in order on one feature, and each starts from the map the row before it left. The
  // last row replaces the whole map with two keys, so the compute must also manage without the
  // others: 30 * 20 * 4 = 2400.
  const struct {
    const char* way;
    std::function<void()> change;
    double distance;
  } changes[] = {
      {"set_parameter", [&] { extrude.set_parameter("distance", 5.0); }, 5.0},
      {"edit_parameters", [&] { extrude.edit_parameters()["distance"] = 7.0; }, 7.0},
      {"edit_parameters, whole map",
       [&] { extrude.edit_parameters() = Value{{"sketch_name", "Sketch 1"}, {"distance", 4.0}}; }, 4.0},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.way);
    c.change();
    // Changing the map directly is followed by a recompute here, while edit_feature further down
    // is checked without one.
    document.recompute();
    EXPECT_EQ(extrude.error_message, "");
    EXPECT_NEAR(body_volume(document), 30 * 20 * c.distance, 1e-6);
  }

  // An edit that fails puts the old map back, and the compute after it reads that map.
  const FeatureChange failed = document.edit_feature(extrude.feature_id, {{"sketch_name", "Sketch 9"}});
  EXPECT_EQ(failed.error, "Referenced sketch or surface 'Sketch 9' not found.");
  // The last good distance was 4, so the volume is 2400 again after the refused edit.
  EXPECT_NEAR(body_volume(document), 30 * 20 * 4, 1e-6);
  // The volume above could come from a body that was merely kept. Building everything again shows
  // that the restored map itself gives 2400.
  document.recompute_from_scratch();
  EXPECT_NEAR(body_volume(document), 30 * 20 * 4, 1e-6);
  // The edit names one key and the rest stay: the extrude still finds "Sketch 1" and gives 30 * 20
  // * 12 = 7200.
  ASSERT_TRUE(document.edit_feature(extrude.feature_id, {{"distance", 12.0}}).ok());
  EXPECT_NEAR(body_volume(document), 30 * 20 * 12, 1e-6);
}

// The feature of `values` as built, and as loaded from the map it stores, each computed alone after the
// sketches of `sketches` in a document of its own.
template <class Feature>
void expect_built_as_loaded(const typename Feature::Params& values, const std::vector<std::string>& sketches) {
  // Index 0 is the feature as built, index 1 the one loaded from its dictionary.
  std::unique_ptr<BaseFeature> features[2];
  features[0] = std::make_unique<Feature>("Made", values);
  features[1] = create_feature_from_dict(features[0]->to_dict());
  // Taken before the loop, because the loop moves both features into documents and leaves these
  // pointers null.
  const std::string stored = features[0]->parameters.dump();
  const std::vector<std::string> consumed = features[0]->consumed_sketches();
  std::string results[2];
  for (int i = 0; i < 2; ++i) {
    // The map and the consumed sketches are compared before the feature is added, so a difference
    // here comes from building or loading and not from the compute.
    EXPECT_EQ(features[i]->parameters.dump(), stored);
    EXPECT_EQ(features[i]->consumed_sketches(), consumed);
    Document document;
    for (const std::string& sketch : sketches) document.add_feature(rectangle_sketch(sketch), false);
    BaseFeature& added = document.add_feature(std::move(features[i]));
    // Error text, volume and sketch visibility go into one string, so features that fail are
    // compared as strictly as those that succeed.
    results[i] = added.error_message + " | " + std::to_string(body_volume(document));
    for (const std::string& sketch : sketches)
      results[i] += " | " + sketch + (document.sketches.find(sketch)->visible ? " shown" : " hidden");
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(FieldFeatureValues, BuiltOrLoadedTheSameValuesGiveTheSameFeature) {
  {
    SCOPED_TRACE("a box");
    expect_built_as_loaded<BoxFeature>(BoxParams{}, {});
  }
  {
    // Equal results would also come from two equally wrong messages, so the exact sentence is
    // checked once more below. The value prints as 2e+06 and the limits in full.
    SCOPED_TRACE("a box beyond model space: the same sentence");
    BoxParams box;
    box.length = 2e6;
    expect_built_as_loaded<BoxFeature>(box, {});
    Document document;
    const FeatureChange change = document.add_feature_checked(std::make_unique<BoxFeature>("Box 1", box));
    EXPECT_EQ(change.error, "Parameter 'length' is 2e+06; it must lie between -1000000 and 1000000.");
  }
  {
    // "Sketch 2" is not used by the extrude. It is listed so that its visibility is compared too.
    SCOPED_TRACE("an extrude, its sketch hidden");
    expect_built_as_loaded<ExtrudeFeature>(ExtrudeParams{"Sketch 1", 12.0, false, "New Body", std::nullopt},
                                           {"Sketch 1", "Sketch 2"});
  }
  {
    SCOPED_TRACE("an extrude beyond model space still consumes its sketch");
    expect_built_as_loaded<ExtrudeFeature>(ExtrudeParams{"Sketch 1", -3e6, false, "New Body", std::nullopt},
                                           {"Sketch 1"});
    // Asked of a feature that was never computed: the consumed names come from its values, so a
    // distance out of range does not lose them.
    EXPECT_EQ(ExtrudeFeature("Made", ExtrudeParams{"Sketch 1", -3e6, false, "New Body", std::nullopt})
                  .consumed_sketches(),
              std::vector<std::string>{"Sketch 1"});
  }
  {
    SCOPED_TRACE("a loft of two sketches and an empty name");
    LoftParams loft;
    loft.sketch_names = {"Sketch 2", "", "Sketch 1"};
    expect_built_as_loaded<LoftFeature>(loft, {"Sketch 1", "Sketch 2", "Sketch 3"});
    // The empty name is dropped and the order is that of the loft's list, not that of the
    // document, where "Sketch 1" comes first.
    EXPECT_EQ(LoftFeature("Made", loft).consumed_sketches(), (std::vector<std::string>{"Sketch 2", "Sketch 1"}));
  }
}

// The rule hides a sketch that a feature consumes and shows a free one. A "visible" key is stored
// while the user's choice differs from that, and it goes away when the two agree.
TEST(SketchVisibility, TheStoredChoiceOverridesTheRuleAndOnlyWhereItDiffers) {
  Document document;
  document.add_feature(rectangle_sketch("Sketch 1"), false);
  document.add_feature(rectangle_sketch("Sketch 2"), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  const auto shown = [&](const char* sketch) { return document.sketches.find(sketch)->visible; };
  const BaseFeature& consumed = *document.features[0];
  const BaseFeature& free = *document.features[1];
  EXPECT_FALSE(shown("Sketch 1"));
  EXPECT_TRUE(shown("Sketch 2"));

  document.set_sketch_visible("Sketch 1", true);
  document.set_sketch_visible("Sketch 2", false);
  EXPECT_TRUE(shown("Sketch 1"));
  EXPECT_FALSE(shown("Sketch 2"));
  EXPECT_EQ(consumed.parameters["visible"], true);
  EXPECT_EQ(free.parameters["visible"], false);
  // The choice must outlast a recompute, which would otherwise bring back what the rule gives.
  document.recompute();
  EXPECT_TRUE(shown("Sketch 1"));
  EXPECT_FALSE(shown("Sketch 2"));

  // Back to what the rule gives: the features hold no choice again.
  document.set_sketch_visible("Sketch 1", false);
  document.set_sketch_visible("Sketch 2", true);
  EXPECT_FALSE(consumed.parameters.contains("visible"));
  EXPECT_FALSE(free.parameters.contains("visible"));
  EXPECT_FALSE(shown("Sketch 1"));
  EXPECT_TRUE(shown("Sketch 2"));

  // Rolled back before the extrude, the sketch is no longer consumed.
  document.set_timeline_index(2);
  // Index 2 leaves the two sketches active and the extrude out. No choice is stored by now, so the
  // rule alone shows the sketch.
  EXPECT_TRUE(shown("Sketch 1"));
}

}  // namespace
}  // namespace corvalen
