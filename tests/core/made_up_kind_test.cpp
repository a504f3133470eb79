// A feature kind defined here alone: one Params struct, one field table, one compute and one registration,
// and it loads, stores, consumes its sketches and recomputes like the kinds of the program. Its `tiers` was
// added later as one member and one table row, and nothing else.
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/feature_registry.h"
#include "core/features/field_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

// Serves in memory only: stored features name the kind by the text "widget" under which it is
// registered.
constexpr FeatureType WIDGET = static_cast<FeatureType>(1000);

// The member initialisers are also the defaults for keys missing from stored parameters.
struct WidgetParams {
  static constexpr FeatureType kind = WIDGET;
  static constexpr std::string_view default_name = "Widget";
  static const FieldTable<WidgetParams>& fields();

  std::string sketch_name = "Sketch 1";
  double size = 5.0;
  std::vector<std::string> guides;
  std::optional<std::string> body_name;
  // As the last member it can be left out of a brace list, which then takes the 1 from here.
  int tiers = 1;
};

const FieldTable<WidgetParams>& WidgetParams::fields() {
  using P = WidgetParams;
  // Built once, at the first call, and shared by reference afterwards. The order of the rows is
  // the order of the keys in the stored parameters. ConsumesSketch::Yes marks the fields whose
  // named sketches are hidden by default once the feature uses them.
  static const FieldTable<P> table = {
      fields::reference("sketch_name", &P::sketch_name, ConsumesSketch::Yes),
      fields::number("size", &P::size),
      fields::name_list("guides", &P::guides, ConsumesSketch::Yes),
      fields::optional_text("body_name", &P::body_name),
      fields::whole("tiers", &P::tiers),
  };
  return table;
}

// A stack of `tiers` cubes of the stored size.
class WidgetFeature : public FieldFeature<WidgetParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override {
    // Taken from the stored parameters at every compute, so an edited value takes effect at the
    // next recompute without the feature caching anything.
    const WidgetParams p = stored_params();
    // A null body_name falls back to "Widget Body". With size 2 and tiers 3 the box is 2 x 2 x 6.
    context.bodies.set(p.body_name.value_or("Widget Body"), kernel::make_box(p.size, p.size, p.size * p.tiers, {0, 0, 0}));
    return true;
  }
};

// The registry is shared by the whole process, so each test registers the kind and takes it away
// again.
class MadeUpKind : public ::testing::Test {
 protected:
  void SetUp() override { register_feature_kind("widget", feature_maker<WidgetFeature>("WidgetFeature")); }
  void TearDown() override { unregister_feature_kind("widget"); }
};

// Checks the lookup both ways, number to text and text to number, and the class name given at
// registration.
TEST_F(MadeUpKind, ResolvesByItsStoredValue) {
  EXPECT_EQ(feature_type_value(WIDGET), "widget");
  EXPECT_EQ(parse_feature_type("widget"), WIDGET);
  EXPECT_EQ(FEATURE_TYPE_MAP.at("widget").class_name, "WidgetFeature");
  // A feature made without arguments already stores every key. The double prints as 5.0 and the
  // int as 1, so the kind of number survives in the stored form.
  EXPECT_EQ(WidgetFeature().parameters.dump(), R"({"sketch_name":"Sketch 1","size":5.0,"guides":[],"body_name":null,"tiers":1})");
}

// key_of finds the row by its member pointer, so code can name a parameter without repeating the
// key as text.
TEST_F(MadeUpKind, NamesEachParameterByTheKeyOfItsRow) {
  using P = WidgetParams;
  EXPECT_EQ(key_of(&P::sketch_name), "sketch_name");
  EXPECT_EQ(key_of(&P::size), "size");
  EXPECT_EQ(key_of(&P::guides), "guides");
  EXPECT_EQ(key_of(&P::body_name), "body_name");
  EXPECT_EQ(key_of(&P::tiers), "tiers");
}

TEST_F(MadeUpKind, LoadsWithDefaultsAndKeepsUnknownKeysInOrder) {
  // The kind is written "Widget" and still resolves, while to_dict writes it in lower case.
  // Without a stored name the class name is used. The 7 stays whole although the field is a
  // double, and the unknown "colour" follows the keys of the table.
  const Value stored = Value::parse(R"({"feature_type": "Widget", "feature_id": "0badf00d",
      "parameters": {"size": 7, "colour": "teal", "body_name": "Cube"}})");
  std::unique_ptr<BaseFeature> widget = create_feature_from_dict(stored);
  EXPECT_EQ(widget->feature_type, WIDGET);
  EXPECT_EQ(widget->to_dict().dump(),
            R"({"feature_id":"0badf00d","name":"WidgetFeature","feature_type":"widget","parameters":)"
            R"({"sketch_name":"Sketch 1","size":7,"guides":[],"body_name":"Cube","tiers":1,"colour":"teal"},)"
            R"("suppressed":false})");
  // Loading what was just written must change nothing more, so the defaults are filled in once and
  // stay stable.
  EXPECT_EQ(create_feature_from_dict(widget->to_dict())->to_dict(), widget->to_dict());
  // A value of the wrong type is refused, not replaced by the default.
  EXPECT_THROW(create_feature_from_dict({{"feature_type", "widget"}, {"parameters", {{"size", "big"}}}}),
               FeatureParameterError);
}

TEST_F(MadeUpKind, ConsumesItsSketchesAndRecomputesInADocument) {
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(std::make_unique<SketchFeature>("Sketch 2"), false);
  document.add_feature(std::make_unique<SketchFeature>("Sketch 3"), false);
  // "Sketch 1" is consumed through sketch_name and "Sketch 3" through the guides. The empty guide
  // names no sketch and must do no harm.
  BaseFeature& widget = document.add_feature(
      std::make_unique<WidgetFeature>("Widget 1", WidgetParams{"Sketch 1", 3.0, {"Sketch 3", ""}, std::nullopt, 1}));

  // No field names "Sketch 2", so it alone stays visible.
  const struct {
    const char* sketch;
    bool shown;
  } sketches[] = {{"Sketch 1", false}, {"Sketch 2", true}, {"Sketch 3", false}};
  for (const auto& s : sketches) {
    EXPECT_EQ(document.sketch_shown_by_default(s.sketch), s.shown) << s.sketch;
    EXPECT_EQ(document.sketches.find(s.sketch)->visible, s.shown) << s.sketch;
  }
  EXPECT_EQ(widget.error_message, "");
  ASSERT_TRUE(document.bodies.contains("Widget Body"));
  // 3 x 3 x 3 = 27 mm3, one tier.
  EXPECT_NEAR(kernel::volume(*document.bodies.find("Widget Body")), 27.0, 1e-9);

  // The edit gives one key and the others keep their values, so the body has the same name and now
  // measures 2 x 2 x 2 = 8 mm3.
  const FeatureChange change = document.edit_feature(widget.feature_id, {{"size", 2.0}});
  ASSERT_TRUE(change.ok()) << change.error;
  EXPECT_NEAR(kernel::volume(*document.bodies.find("Widget Body")), 8.0, 1e-9);
}

TEST_F(MadeUpKind, ItsAddedParameterIsReadByComputeSavedAsAWholeNumberAndLoadedBack) {
  testing::TempDir dir;
  const std::string file = dir.file("widgets.cvln");
  WidgetParams three_tiers;
  three_tiers.size = 2.0;
  three_tiers.tiers = 3;
  {
    // The design is gone at the end of this block, so the checks after it depend on the file
    // alone.
    Document design("Widgets");
    design.add_feature(std::make_unique<WidgetFeature>("Widget 1", three_tiers));
    ASSERT_TRUE(design.bodies.contains("Widget Body"));
    EXPECT_NEAR(kernel::volume(*design.bodies.find("Widget Body")), 2.0 * 2.0 * 6.0, 1e-9);
    ASSERT_TRUE(save_project(design, file).ok);
  }
  EXPECT_NE(testing::read_text(file).find(R"("tiers": 3)"), std::string::npos);

  Document loaded;
  ASSERT_TRUE(load_project(file, loaded).ok);
  ASSERT_EQ(loaded.features.size(), 1u);
  const BaseFeature& widget = *loaded.features.front();
  // The exact text also shows that tiers came back as 3 and not 3.0, while size kept its decimal.
  EXPECT_EQ(widget.parameters.dump(), R"({"sketch_name":"Sketch 1","size":2.0,"guides":[],"body_name":null,"tiers":3})");
  EXPECT_EQ(widget.error_message, "");
  // The body is there straight after loading, with no recompute asked for here.
  ASSERT_TRUE(loaded.bodies.contains("Widget Body"));
  EXPECT_NEAR(kernel::volume(*loaded.bodies.find("Widget Body")), 2.0 * 2.0 * 6.0, 1e-9);

  // Five tiers of size 2 give 2 x 2 x 10 = 40 mm3, so a loaded feature can be edited like a new
  // one.
  const FeatureChange change = loaded.edit_feature(widget.feature_id, {{"tiers", 5}});
  ASSERT_TRUE(change.ok()) << change.error;
  EXPECT_NEAR(kernel::volume(*loaded.bodies.find("Widget Body")), 2.0 * 2.0 * 10.0, 1e-9);
}

// With the kind gone the lookups answer with an empty optional and an empty text and do not throw.
TEST(MadeUpKindScope, LeavesTheRegistryAsItWasWhenTakenAway) {
  register_feature_kind("widget", feature_maker<WidgetFeature>("WidgetFeature"));
  unregister_feature_kind("widget");
  EXPECT_EQ(FEATURE_TYPE_MAP.count("widget"), 0u);
  EXPECT_EQ(parse_feature_type("widget"), std::nullopt);
  EXPECT_EQ(feature_type_value(WIDGET), "");
}

}  // namespace
}  // namespace corvalen
