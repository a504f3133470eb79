/*
 * Feeds tool names with their value maps to the feature builder and compares the feature, its
 * name, the success line and the flags that come back. The builder reads the document to pick a
 * free name but does not add the feature, so one document serves a whole table of cases. Further
 * tests cover the values a map leaves out, the titles and signed numbers used in messages, and the
 * name lists that offer sketches, planes and body faces. Those lists depend on the bodies the
 * document has built, so their test adds a real box first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "ui/shell/command_name_lists.h"
#include "ui/shell/new_feature_builder.h"

namespace corvalen::ui {
namespace {

TEST(NewFeatureBuilder, EachToolMakesItsFeatureAndSuccessLine) {
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}),
      false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 2", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}));
  // Only the sketch is left before the marker. A name chosen by counting active extrudes would be
  // "Extrude 1", which is taken; the table expects "Extrude 3".
  document.set_timeline_index(1);  // both extrudes rolled back; their names stay taken

  const struct {
    const char* tool;
    // Whole numbers are mixed with decimals on purpose: the messages must show one decimal either
    // way, so a distance of -10 reads "-10.0 mm" and a factor of 2 reads "2.0x".
    Value map;
    FeatureType type;
    // Both extrude rows expect "Extrude 3" and both hole rows "Hole 1", which holds only while
    // building a feature leaves the document unchanged.
    const char* name;
    const char* message;
    // False for the fillet, chamfer and plane rows, true for the others.
    bool zoom;
    // True just for fillet and chamfer, the two rows that work on edges.
    bool keep_edges;
    // Compared as a vector, so order counts: a sweep gives its profile before its path, and a loft
    // keeps the order of its map. Rows that name no sketch expect an empty list.
    std::vector<std::string> consumed;
  } cases[] = {
      {"extrude",
       {{"sketch_name", "Sketch 1"}, {"distance", -10}, {"operation", "Cut"}},
       FeatureType::EXTRUDE,
       "Extrude 3",
       "✔ Extrude feature 'Extrude 3' (Cut -10.0 mm) created!",
       true,
       false,
       {"Sketch 1"}},
      {"extrude",
       {{"sketch_name", "Sketch 1"}, {"distance", 25.0}},
       FeatureType::EXTRUDE,
       "Extrude 3",
       "✔ Extrude feature 'Extrude 3' (Join +25.0 mm) created!",
       true,
       false,
       {"Sketch 1"}},
      {"box",
       {{"length", 40}, {"width", 30.5}, {"height", 20}},
       FeatureType::BOX,
       "Box 1",
       "✔ Created Box 1 (40.0x30.5x20.0 mm)",
       true,
       false,
       {}},
      {"cylinder",
       {{"radius", 15.0}, {"height", 30.0}},
       FeatureType::CYLINDER,
       "Cylinder 1",
       "✔ Created Cylinder 1 (Radius: 15.0 mm, Height: 30.0 mm)",
       true,
       false,
       {}},
      {"fillet",
       {{"body_name", "Body 1"}, {"radius", 2.5}, {"edge_indices", {1, 4}}},
       FeatureType::FILLET,
       "Fillet 1",
       "✔ Applied Fillet (Radius: 2.5 mm on 2 clicked edge(s))",
       false,
       true,
       {}},
      {"chamfer",
       {{"body_name", "Body 1"}, {"length", 1.0}, {"selection_type", "vertical"}},
       FeatureType::CHAMFER,
       "Chamfer 1",
       "✔ Applied Chamfer (Distance: 1.0 mm on vertical edges)",
       false,
       true,
       {}},
      {"shell",
       {{"thickness", 2.0}},
       FeatureType::SHELL,
       "Shell 1",
       "✔ Created Shell 1 (Thickness: 2.0 mm)",
       true,
       false,
       {}},
      {"revolve",
       {{"sketch_name", "Sketch 1"}},
       FeatureType::REVOLVE,
       "Revolve 1",
       "✔ Created Revolve 1 (360.0° around Z)",
       true,
       false,
       {"Sketch 1"}},
      {"hole",
       {{"diameter", 6.0}, {"depth", 10.0}, {"is_threaded", true}, {"thread_size", "M6x1.0"}},
       FeatureType::HOLE,
       "Hole 1",
       "✔ Created Hole 1 (Ø 6.0 mm • Threaded M6x1.0)",
       true,
       false,
       {}},
      {"hole",
       {{"diameter", 6.5}, {"depth", 10.0}},
       FeatureType::HOLE,
       "Hole 1",
       "✔ Created Hole 1 (Ø 6.5 mm)",
       true,
       false,
       {}},
      {"mirror",
       {{"plane", "XZ"}},
       FeatureType::MIRROR,
       "Mirror 1",
       "✔ Created Mirror 1 (Reflected across XZ)",
       true,
       false,
       {}},
      {"angle_plane",
       {{"plane_type", "angle"}, {"angle", 30.0}},
       FeatureType::PLANE,
       "Plane 1",
       "✔ Created Construction Plane 'Plane 1' (angle)",
       false,
       false,
       {}},
      {"sweep",
       {{"profile_sketch", "Sketch 1"}, {"path_sketch", "Sketch 2"}},
       FeatureType::SWEEP,
       "Sweep 1",
       "✔ Created Sweep feature 'Sweep 1' (Sketch 1 along Sketch 2)",
       true,
       false,
       {"Sketch 1", "Sketch 2"}},
      {"loft",
       {{"sketch_names", {"Sketch 1", "Sketch 2", "Sketch 3"}}},
       FeatureType::LOFT,
       "Loft 1",
       "✔ Created Loft feature 'Loft 1' (Sketch 1 -> Sketch 2 -> Sketch 3)",
       true,
       false,
       {"Sketch 1", "Sketch 2", "Sketch 3"}},
      {"rib",
       {{"sketch_name", "Sketch 1"}, {"thickness", 3.0}},
       FeatureType::RIB,
       "Rib 1",
       "✔ Created Rib / Web 'Rib 1' (Thickness: 3.0 mm)",
       true,
       false,
       {"Sketch 1"}},
      {"emboss",
       {{"sketch_name", "Sketch 1"}, {"depth", 1.5}},
       FeatureType::EMBOSS,
       "Emboss 1",
       "✔ Created Emboss 'Emboss 1' (Raise: 1.5 mm)",
       true,
       false,
       {"Sketch 1"}},
      {"move",
       {{"body_name", "Body 1"}, {"dx", 5.0}},
       FeatureType::MOVE,
       "Move 1",
       "✔ Applied Move / Copy to 'Body 1'",
       true,
       false,
       {}},
      {"scale",
       {{"body_name", "Body 1"}, {"factor", 2}},
       FeatureType::SCALE,
       "Scale 1",
       "✔ Scaled 'Body 1' by 2.0x",
       true,
       false,
       {}},
  };
  for (const auto& c : cases) {
    // The message identifies the row on failure; the tool name would not, as "extrude" and "hole"
    // each occur twice.
    SCOPED_TRACE(c.message);
    NewFeature made = build_new_feature(c.tool, c.map, document);
    // Must be an ASSERT, because the next lines dereference the feature. A null here ends the
    // test, so later rows do not run.
    ASSERT_NE(made.feature, nullptr);
    EXPECT_EQ(made.feature->feature_type, c.type);
    EXPECT_EQ(made.feature->name, c.name);
    EXPECT_EQ(made.success_message, c.message);
    EXPECT_EQ(made.zoom_fit, c.zoom);
    EXPECT_EQ(made.keep_edge_picker_on_error, c.keep_edges);
    EXPECT_EQ(made.feature->consumed_sketches(), c.consumed);
  }
  // A tool for which the builder makes no feature gives a null pointer, which callers have to
  // check before using the result.
  EXPECT_EQ(build_new_feature("select_plane", Value::object(), document).feature, nullptr);
  EXPECT_EQ(build_new_feature("combine", Value::object(), document).feature, nullptr);
}

TEST(NewFeatureBuilder, MapValuesAndCommandDefaultsReachTheFeature) {
  Document document;
  // The picked face travels as a separate argument, not inside the map, and has to arrive whole
  // under "reference_data".
  const Value picked = {{"name", "Body 1: Top Face"}, {"origin", {0.0, 0.0, 20.0}}, {"normal", {0.0, 0.0, 1.0}}};
  NewFeature plane = build_new_feature("offset_plane", {{"distance", 12.5}}, document, picked);
  EXPECT_EQ(plane.feature->parameters["plane_type"], "offset");
  // Neither the map nor the picked record sets this key, so it takes the default even though a
  // face was picked.
  EXPECT_EQ(plane.feature->parameters["reference_plane"], "XY Plane");
  EXPECT_EQ(plane.feature->parameters["distance"], 12.5);
  EXPECT_EQ(plane.feature->parameters["reference_data"], picked);

  NewFeature extrude = build_new_feature("extrude", {{"sketch_name", "Sketch 1"}, {"distance", 5}}, document);
  // The map gives only the sketch and the distance; the operation and the symmetric flag are
  // filled in by the builder.
  EXPECT_EQ(extrude.feature->parameters["operation"], "Join");
  EXPECT_EQ(extrude.feature->parameters["symmetric"], false);

  NewFeature hole = build_new_feature("hole", {{"diameter", 5.0}, {"depth", 8.0}, {"face_index", 3}}, document);
  // This value comes from a default, as the map has no such key. The face index beside it is
  // passed through, and the missing body name becomes null and not an empty string.
  EXPECT_EQ(hole.feature->parameters["csink_diameter"], 18.0);
  EXPECT_EQ(hole.feature->parameters["face_index"], 3);
  EXPECT_TRUE(hole.feature->parameters["body_name"].is_null());
}

TEST(NewFeatureBuilder, TitlesAndSignedNumbers) {
  EXPECT_EQ(cannot_apply_title(FeatureType::EXTRUDE), "Cannot Apply Extrude");
  EXPECT_EQ(cannot_apply_title(FeatureType::PLANE), "Cannot Apply Plane");
  EXPECT_EQ(signed_one_decimal(25.0), "+25.0");
  // Rounding and sign are checked together: -10.04 loses its second decimal, and in the next line
  // zero counts as positive and gets a plus.
  EXPECT_EQ(signed_one_decimal(-10.04), "-10.0");
  EXPECT_EQ(signed_one_decimal(0.0), "+0.0");
}

TEST(CommandNameLists, ProfilesThenFacesAndReferencesWithFaceCentres) {
  Document document;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1"), false);
  document.add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{40.0, 30.0, 20.0, 0.0, 0.0, 0.0, std::nullopt}));

  const std::vector<std::string> profiles = profile_and_surface_names(document);
  // One sketch and the six faces of the box make 7; the construction plane is not offered as a
  // profile.
  ASSERT_EQ(profiles.size(), 7u);
  EXPECT_EQ(profiles[0], "Sketch 1");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // name begins with the prefix.
  for (std::size_t i = 1; i < profiles.size(); ++i) EXPECT_EQ(profiles[i].rfind("Body 1: ", 0), 0u) << profiles[i];

  const std::vector<std::string> references = construction_reference_names(document);
  // Three origin planes, "Plane 1" and six box faces make 10, in that order.
  ASSERT_EQ(references.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(references.begin(), references.begin() + 4),
            (std::vector<std::string>{"XY Plane", "XZ Plane", "YZ Plane", "Plane 1"}));
  // The box is 20 high and placed at zero, so its top face has its centre at (0, 0, 20). The
  // number in "Face 6" ties the test to the order in which the faces are listed.
  EXPECT_NE(std::find(references.begin(), references.end(), "Body 1: Face 6 (0, 0, 20)"), references.end())
      << "top face";
}

}  // namespace
}  // namespace corvalen::ui
