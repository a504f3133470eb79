/*
 * Pins the small pure functions the forms rely on: rounding and slider limits, the link between a
 * distance's sign and its operation, lookups between shown texts and stored codes, card texts, and
 * the grouping of plane records. No window or panel is needed, as each test passes plain values
 * and compares the result. Many cases feed unknown or out-of-range input, because the fallback is
 * part of the rule and differs from one lookup to another.
 */
#include <gtest/gtest.h>

#include "ui/panels/forms/form_rules.h"

namespace corvalen::ui {
namespace {

// 0.125 and 0.375 are exact in binary and so are true ties: 12.5 cents goes down to 12 and 37.5 up
// to 38. Rounding halves away from zero would give 0.13 for the first.
TEST(FormRules, FacePositionsRoundToCentsWithHalvesToEven) {
  struct Case {
    double in, out;
  };
  for (const Case& c : {Case{0.125, 0.12}, Case{0.135, 0.14}, Case{-0.125, -0.12}, Case{0.375, 0.38},
                        Case{12.3456, 12.35}, Case{-7.004, -7.0}, Case{2.5, 2.5}, Case{0.0, 0.0}})
    EXPECT_DOUBLE_EQ(round_to_cents(c.in), c.out) << c.in;
}

// The fraction is dropped, not floored: -30.7 gives -30, where flooring would give -31. A value
// outside the range lands on the nearer limit, so 0.5 in 1 to 50 gives 1.
TEST(FormRules, SliderPositionIsHeldThenTruncatedTowardZero) {
  EXPECT_EQ(slider_position(250, -100, 100), 100);
  EXPECT_EQ(slider_position(-1500, -100, 100), -100);
  EXPECT_EQ(slider_position(-0.5, -100, 100), 0);
  EXPECT_EQ(slider_position(37.9, -100, 100), 37);
  EXPECT_EQ(slider_position(-30.7, -100, 100), -30);
  EXPECT_EQ(slider_position(0.5, 1, 50), 1);
  EXPECT_EQ(slider_position(75, 1, 50), 50);
}

// A negative value turns Join into Cut and a positive one turns Cut into Join. Zero has no sign to
// follow and leaves both as they are.
TEST(FormRules, SignRuleSwapsOnlyJoinAndCut) {
  EXPECT_EQ(operation_after_sign("Join", -0.5), "Cut");
  EXPECT_EQ(operation_after_sign("Cut", 3), "Join");
  EXPECT_EQ(operation_after_sign("Cut", 0), "Cut");
  EXPECT_EQ(operation_after_sign("Join", 0), "Join");
  EXPECT_EQ(operation_after_sign("New Body", -10), "New Body");
  EXPECT_EQ(operation_after_sign("Intersect", 10), "Intersect");
}

// An unknown text falls back to a code set for its table, Z for the revolve axes and YZ for the
// mirror planes, while an unknown code in text_for_code gives an empty optional. The edge scopes
// fall back differently in each direction: an unknown code shows "Selected Edges", but an unknown
// text means "all".
TEST(FormRules, ChoiceCodesAndTheirFallbacks) {
  EXPECT_EQ(code_for_text(REVOLVE_AXES, "X Axis (Horizontal)"), "X");
  EXPECT_EQ(code_for_text(REVOLVE_AXES, "Sideways"), "Z");
  EXPECT_EQ(code_for_text(MIRROR_PLANES, "Other"), "YZ");
  EXPECT_EQ(text_for_code(HOLE_AXES, "Y"), "Y Axis");
  EXPECT_FALSE(text_for_code(HOLE_AXES, "W").has_value());
  EXPECT_EQ(emboss_type_for_text("Raise (Emboss outward)"), "Raise");
  EXPECT_EQ(emboss_type_for_text("Deboss (Engrave inward)"), "Deboss");
  EXPECT_EQ(edge_scope_text_for_code("vertical"), "Vertical Edges Only");
  EXPECT_EQ(edge_scope_text_for_code("bogus"), "Selected Edges");
  EXPECT_EQ(edge_scope_code_for_text("Selected Edges"), "selected");
  EXPECT_EQ(edge_scope_code_for_text("anything else"), "all");
}

// An index outside the list gives the grid pattern, and an unknown tool gets the general sketch
// title.
TEST(FormRules, PatternToolsTitlesAndIndices) {
  EXPECT_EQ(pattern_tool_for_index(1), "circular_pattern");
  EXPECT_EQ(pattern_tool_for_index(2), "linear_pattern");
  EXPECT_EQ(pattern_tool_for_index(7), "grid_pattern");
  EXPECT_EQ(pattern_index_for_tool("linear_pattern"), 2);
  EXPECT_EQ(pattern_title("circular_pattern"), "REVOLVE PATTERN");
  EXPECT_EQ(pattern_title("spiral"), "SKETCH PATTERN");
}

// Face indices count from zero and are shown from one, so index 4 reads "Face #5". The texts are
// rich text, so a name's own markup must be escaped to show literally. With the first argument
// false, hole_surface_text gives the prompt even when a face and a name are passed.
TEST(FormRules, CardTextsEscapeNamesFromFiles) {
  EXPECT_TRUE(shell_face_text(4, "").contains("Face #5"));
  EXPECT_TRUE(shell_face_text(0, "<b>x</b> & y").contains("&lt;b&gt;x&lt;/b&gt; &amp; y"));
  EXPECT_TRUE(shell_face_text(std::nullopt, "").startsWith("🖱 <b>Click any 3D surface on the body</b>"));
  EXPECT_TRUE(hole_surface_text(true, std::nullopt, "").contains("<b style='color: #00e5ff;'>3D Surface</b>"));
  EXPECT_TRUE(hole_surface_text(true, 2, "").contains("Face #3"));
  EXPECT_TRUE(hole_surface_text(true, 2, "Top <Face>").contains("Top &lt;Face&gt;"));
  EXPECT_TRUE(hole_surface_text(false, 2, "Top").startsWith("🖱 <b>Click any 3D surface to place hole</b>"));
  EXPECT_EQ(edge_selection_text(0),
            "🖱 <b>0 edges selected</b><br><span style='color: #888d9a; font-size: 8pt;'>Click lines/edges directly "
            "on the 3D body with your mouse.</span>");
  EXPECT_TRUE(edge_selection_text(2).startsWith("✔ <b style='color: #00e5ff;'>2 edge(s) selected</b>"));
}

// The arguments are the selected count and the total. Nothing selected stands for all shapes in
// the sketch, unless the sketch has none, which gives the warning.
TEST(FormRules, PatternSelectionTextForNoneOneAndSeveral) {
  EXPECT_TRUE(pattern_selection_text(0, 0).startsWith("⚠ <b style='color: #ff8787;'>0 shapes in sketch</b>"));
  EXPECT_TRUE(pattern_selection_text(0, 4).startsWith("✨ <b style='color: #ffd43b;'>All 4 shape(s) in sketch</b>"));
  EXPECT_TRUE(pattern_selection_text(1, 4).startsWith("✔ <b style='color: #00e5ff;'>1 shape(s) selected</b>"));
  EXPECT_TRUE(pattern_selection_text(3, 4).startsWith("✔ <b style='color: #00e5ff;'>3 shape(s) selected</b>"));
}

// A record with both flags goes to construction alone, which leaves one surface. A missing flag
// counts as false, so "XY Plane" and "XZ Plane" both land in origin, and each group keeps the
// input order.
TEST(FormRules, PlaneRecordsGroupedConstructionBeforeSurface) {
  const std::vector<Value> records = {
      {{"name", "XY Plane"}, {"display_name", "XY"}},
      {{"name", "Face"}, {"is_surface", true}},
      {{"name", "Both"}, {"is_construction", true}, {"is_surface", true}},
      {{"name", "Plane 1"}, {"is_construction", true}},
      {{"name", "XZ Plane"}, {"is_construction", false}},
  };
  const PlaneGroups groups = group_plane_records(records);
  ASSERT_EQ(groups.origin.size(), 2u);
  EXPECT_EQ(groups.origin[1]["name"], "XZ Plane");
  ASSERT_EQ(groups.construction.size(), 2u);
  EXPECT_EQ(groups.construction[0]["name"], "Both");
  EXPECT_EQ(groups.construction[1]["name"], "Plane 1");
  ASSERT_EQ(groups.surface.size(), 1u);
}

}  // namespace
}  // namespace corvalen::ui
