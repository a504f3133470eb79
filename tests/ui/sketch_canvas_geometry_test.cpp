/*
 * Checks the list of primitives that build_sketch_canvas makes from a sketch and a
 * SketchCanvasState, without a GL context. Each test fills the sketch of a Canvas, may set up the
 * state in a callback, and then filters the result by layer to compare counts, colours, widths and
 * points. The sketch lives on between builds while the state is made anew for each, so one sketch
 * can be compared under several states. Checks by index also pin the order of primitives inside a
 * layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/sketch_canvas_renderer.h"

namespace corvalen::ui {
namespace {

std::vector<CanvasPrimitive> of_layer(const std::vector<CanvasPrimitive>& all, CanvasLayer layer) {
  std::vector<CanvasPrimitive> result;
  std::copy_if(all.begin(), all.end(), std::back_inserter(result),
               [layer](const CanvasPrimitive& p) { return p.layer == layer; });
  return result;
}

// Looks at stored vertices and not at the segments between them, so a point to test has to be a
// vertex of the primitive. The tolerance takes up the rounding of rim points worked out with sine
// and cosine.
bool has_point(const CanvasPrimitive& p, const UV& at) {
  return std::any_of(p.points.begin(), p.points.end(),
                     [&at](const UV& q) { return std::abs(q.u - at.u) < 1e-9 && std::abs(q.v - at.v) < 1e-9; });
}

struct Canvas {
  SketchManager sketch;
  std::vector<CanvasPrimitive> build(const std::function<void(SketchCanvasState&)>& tweak = nullptr) {
    SketchCanvasState state{sketch};
    if (tweak) tweak(state);
    return build_sketch_canvas(state);
  }
};

TEST(SketchCanvasGeometry, LayersComeInDrawingOrder) {
  Canvas c;
  const RectPtr rect = c.sketch.add_rectangle(c.sketch.add_point(0, 0), c.sketch.add_point(20, 10));
  c.sketch.active_tool = SketchTool::line;
  c.sketch.temp_start_point = c.sketch.add_point(40, 40);
  // The edge is hovered in both ways, while the first pick is a corner. If the first pick were the
  // edge as well, the hover layer would come out empty, as HoverIsYellowUnlessItIsADimensionPick
  // shows.
  const auto all = c.build([&](SketchCanvasState& s) {
    s.hovered_sketch_entity = rect->lines[0];
    s.dimension_hovered_entity = rect->lines[0];
    s.dimension_first_entity = rect->points[2];
    s.snapped_uv = {50, 45};
  });
  ASSERT_FALSE(all.empty());
  // A layer may hold several primitives, so equal neighbours are fine and a step back is not. The
  // comparison is on the enum itself, which ties the order of the CanvasLayer values to the
  // drawing order.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].layer, all[i].layer) << i;
  for (CanvasLayer layer : {CanvasLayer::backdrop, CanvasLayer::minor_grid, CanvasLayer::major_grid, CanvasLayer::axes,
                            CanvasLayer::fills, CanvasLayer::outlines, CanvasLayer::hover, CanvasLayer::dimension_picks,
                            CanvasLayer::points, CanvasLayer::rubber_band, CanvasLayer::cursor})
    EXPECT_FALSE(of_layer(all, layer).empty()) << static_cast<int>(layer);
}

TEST(SketchCanvasGeometry, GridBackdropAndAxes) {
  Canvas c;
  const auto on_plane = c.build();
  const auto backdrop = of_layer(on_plane, CanvasLayer::backdrop);
  ASSERT_EQ(backdrop.size(), 1u);
  EXPECT_EQ(backdrop[0].colour, (Rgba{0.07f, 0.09f, 0.13f, 0.45f}));
  EXPECT_TRUE(has_point(backdrop[0], {-200, -200}) && has_point(backdrop[0], {200, 200}));
  const auto minor = of_layer(on_plane, CanvasLayer::minor_grid);
  const auto major = of_layer(on_plane, CanvasLayer::major_grid);
  ASSERT_EQ(minor.size(), 1u);
  ASSERT_EQ(major.size(), 1u);
  EXPECT_EQ(major[0].points.size(), 9u * 4u);  // u = g and v = g for -200, -150, ..., 200
  // Steps of 10 from -200 to 200 give 41 values; without the 9 that belong to the major grid 32
  // are left, each with two lines of two points.
  EXPECT_EQ(minor[0].points.size(), 32u * 4u);
  EXPECT_FLOAT_EQ(major[0].width, 1.4f);
  EXPECT_TRUE(has_point(major[0], {0, -200}));
  EXPECT_FALSE(has_point(minor[0], {50, -200}));
  const auto axes = of_layer(on_plane, CanvasLayer::axes);
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_TRUE(has_point(axes[0], {35, 0}));
  EXPECT_TRUE(has_point(axes[1], {0, 35}));

  const auto on_face = c.build([](SketchCanvasState& s) { s.plane_is_surface = true; });
  EXPECT_TRUE(of_layer(on_face, CanvasLayer::backdrop).empty());
  EXPECT_EQ(of_layer(on_face, CanvasLayer::major_grid).size(), 1u);
  EXPECT_EQ(of_layer(on_face, CanvasLayer::axes).size(), 2u);
}

TEST(SketchCanvasGeometry, ConstructionAndProjectedLinesAreDashedAmberOnly) {
  Canvas c;
  auto p1 = std::make_shared<SketchPoint>(0, 0, true, true);
  auto p2 = std::make_shared<SketchPoint>(30, 0, true, true);
  // The points and the line go straight into the sketch's lists, because the add_ calls in these
  // tests pass no flags like those above.
  c.sketch.points = {p1, p2};
  c.sketch.lines.push_back(std::make_shared<SketchLine>(p1, p2, true, true, "Body:3"));
  const auto all = c.build();
  for (const auto& p : of_layer(all, CanvasLayer::outlines)) EXPECT_FALSE(has_point(p, {30, 0}));
  EXPECT_TRUE(of_layer(all, CanvasLayer::points).empty());  // projected points are not drawn as points
  const auto construction = of_layer(all, CanvasLayer::construction);
  // One primitive holds the dashed line and a second one its end points. These dots belong to the
  // construction layer, which is why the points layer can be empty.
  ASSERT_EQ(construction.size(), 2u);
  EXPECT_EQ(construction[0].kind, PrimitiveKind::lines);
  EXPECT_EQ(construction[0].stipple, (LineStipple{3, 0xAAAA}));
  EXPECT_EQ(construction[0].colour, (Rgba{1.0f, 0.72f, 0.2f, 0.95f}));
  EXPECT_EQ(construction[1].kind, PrimitiveKind::points);
  EXPECT_FLOAT_EQ(construction[1].width, 7.0f);
  EXPECT_TRUE(has_point(construction[1], {30, 0}));
}

TEST(SketchCanvasGeometry, ShapesAreFilledAndOutlinedTwice) {
  Canvas c;
  c.sketch.add_circle(c.sketch.add_point(0, 0), 10);
  c.sketch.add_ellipse(c.sketch.add_point(50, 0), 10, 5, 30);
  c.sketch.add_text("ABC", c.sketch.add_point(-60, 10), 15.0);
  c.sketch.add_slot(c.sketch.add_point(0, 50), c.sketch.add_point(20, 50), 10);
  const auto all = c.build();
  const auto fills = of_layer(all, CanvasLayer::fills);
  ASSERT_EQ(fills.size(), 2u);  // the circle and the ellipse; slots and texts get none
  EXPECT_EQ(fills[0].kind, PrimitiveKind::triangle_fan);
  EXPECT_EQ(fills[0].points.size(), 38u);  // centre and 37 rim points
  const double t30 = 30.0 * std::numbers::pi / 180.0;
  EXPECT_TRUE(has_point(fills[1], {50 + 10 * std::cos(t30), 10 * std::sin(t30)}));  // turned by 30 degrees

  const auto outlines = of_layer(all, CanvasLayer::outlines);
  const auto halo = [](const CanvasPrimitive& p) { return p.width == 5.5f; };
  // Each outline comes once as a wide halo and once as a narrower core, so halos make up half of
  // the layer. This is also why each loop_with check below expects 2.
  EXPECT_EQ(std::count_if(outlines.begin(), outlines.end(), halo) * 2, static_cast<long>(outlines.size()));
  const auto loop_with = [&](const UV& at, std::size_t n) {
    return std::count_if(outlines.begin(), outlines.end(), [&](const CanvasPrimitive& p) {
      return p.kind == PrimitiveKind::line_loop && p.points.size() == n && has_point(p, at);
    });
  };
  EXPECT_EQ(loop_with({10, 0}, 72), 2);                                               // circle
  EXPECT_EQ(loop_with({50 + 10 * std::cos(t30), 10 * std::sin(t30)}, 72), 2);           // ellipse
  // The box is 0.65 of the text height wide per character: 3 * 15 * 0.65 = 29.25, so its top right
  // corner is at (-30.75, 25).
  EXPECT_EQ(loop_with({-60 + 3 * 15.0 * 0.65, 25}, 4), 2);                             // text box
  // A width of 10 gives end caps of radius 5. Each cap has 19 points, 18 steps of 10 degrees, and
  // its middle one falls on the tip at (25, 50).
  EXPECT_EQ(loop_with({25, 50}, 38), 2);                                               // slot: 19 + 19
  EXPECT_FLOAT_EQ(outlines.back().width, 3.2f);
  EXPECT_EQ(outlines.back().colour, (Rgba{0.0f, 0.96f, 1.0f, 1.0f}));
}

TEST(SketchCanvasGeometry, HoverIsYellowUnlessItIsADimensionPick) {
  Canvas c;
  const LinePtr line = c.sketch.add_line_segment(c.sketch.add_point(0, 0), c.sketch.add_point(10, 0));
  const auto hovered = c.build([&](SketchCanvasState& s) { s.hovered_sketch_entity = line; });
  const auto hover = of_layer(hovered, CanvasLayer::hover);
  ASSERT_EQ(hover.size(), 2u);
  EXPECT_FLOAT_EQ(hover[0].width, 7.5f);
  EXPECT_FLOAT_EQ(hover[1].width, 4.8f);
  EXPECT_EQ(hover[1].colour, (Rgba{1.0f, 0.85f, 0.15f, 1.0f}));

  const auto picked = c.build([&](SketchCanvasState& s) {
    s.hovered_sketch_entity = line;
    s.dimension_first_entity = line;
  });
  EXPECT_TRUE(of_layer(picked, CanvasLayer::hover).empty());
  const auto picks = of_layer(picked, CanvasLayer::dimension_picks);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].colour, (Rgba{1.0f, 0.55f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(picks[0].width, 5.0f);

  // A handle from before an undo names an object the sketch no longer holds: nothing is drawn for it.
  ASSERT_TRUE(c.sketch.undo());
  // Both handles are still non-null after the undo, so a null check alone would not stop the
  // drawing; what counts is whether the sketch holds the object.
  const auto stale = c.build([&](SketchCanvasState& s) {
    s.hovered_sketch_entity = line;
    s.dimension_second_entity = line;
  });
  EXPECT_TRUE(of_layer(stale, CanvasLayer::hover).empty());
  EXPECT_TRUE(of_layer(stale, CanvasLayer::dimension_picks).empty());
}

TEST(SketchCanvasGeometry, PatternSelectionPreviewAndCentre) {
  Canvas c;
  const CirclePtr seed = c.sketch.add_circle(c.sketch.add_point(10, 0), 3);
  c.sketch.add_rectangle(c.sketch.add_point(40, 0), c.sketch.add_point(50, 10));
  c.sketch.active_tool = SketchTool::circular_pattern;
  const Value params = {{"count", 4}, {"center_x", 5.0}};

  // Params without a selection: the preview covers the circle and the rectangle, and its size is
  // the yardstick for the later build with just the seed selected.
  const auto everything = c.build([&](SketchCanvasState& s) { s.pattern_preview_params = params; });
  EXPECT_TRUE(of_layer(everything, CanvasLayer::pattern_selection).empty());
  const std::size_t all_copies = of_layer(everything, CanvasLayer::pattern_preview).size();
  const auto centre = of_layer(everything, CanvasLayer::pattern_center);
  ASSERT_EQ(centre.size(), 2u);
  // center_y is missing from the params and counts as 0, so the cross sits at (5, 0). Its arms are
  // 8 long: 5 + 8 = 13 along u, 0 - 8 = -8 along v.
  EXPECT_TRUE(has_point(centre[0], {13, 0}) && has_point(centre[0], {5, -8}));
  EXPECT_EQ(centre[1].points.size(), 24u);

  const auto selected = c.build([&](SketchCanvasState& s) {
    s.pattern_preview_params = params;
    s.pattern_selected_entities = {seed};
  });
  EXPECT_FALSE(of_layer(selected, CanvasLayer::pattern_selection).empty());
  const auto previews = of_layer(selected, CanvasLayer::pattern_preview);
  ASSERT_FALSE(previews.empty());
  EXPECT_LT(previews.size(), all_copies);  // an empty selection previews every shape
  EXPECT_EQ(previews[0].stipple, (LineStipple{2, 0xF0F0}));

  // Without params there is nothing to preview and no centre to mark, yet the selection still
  // shows.
  const auto without_map = c.build([&](SketchCanvasState& s) { s.pattern_selected_entities = {seed}; });
  EXPECT_FALSE(of_layer(without_map, CanvasLayer::pattern_selection).empty());
  EXPECT_TRUE(of_layer(without_map, CanvasLayer::pattern_preview).empty());
  EXPECT_TRUE(of_layer(without_map, CanvasLayer::pattern_center).empty());

  c.sketch.active_tool = SketchTool::line;
  EXPECT_TRUE(of_layer(c.build([&](SketchCanvasState& s) { s.pattern_selected_entities = {seed}; }),
                       CanvasLayer::pattern_selection)
                  .empty());
}

TEST(SketchCanvasGeometry, RubberBandByTool) {
  // The start is (0, 0) and the cursor (10, 5) in each row. A rect has them as opposite corners,
  // while center_rect has its middle at the start and so reaches (-10, -5). The circle and the
  // polygon take the distance between the two, about 11.18, as radius; the ellipse takes 10 as its
  // half axis along u.
  const struct {
    const char* tool;
    std::size_t shapes_per_pass;  // outline primitives in each of the two passes
    bool filled;
    UV on_outline;
  } cases[] = {
      {"rect", 1, true, {10, 0}},
      {"center_rect", 2, true, {-10, -5}},
      {"circle", 1, false, {std::hypot(10.0, 5.0), 0}},
      {"line", 1, false, {10, 5}},
      {"polygon", 1, false, {std::hypot(10.0, 5.0), 0}},
      {"ellipse", 1, false, {10, 0}},
      {"arc", 1, false, {10, 5}},  // before its point on the arc: the line to the cursor
  };
  for (const auto& c : cases) {
    Canvas canvas;
    // The optional is dereferenced unchecked, so each name in the table must be one that
    // sketch_tool_of knows.
    canvas.sketch.active_tool = *sketch_tool_of(std::string_view(c.tool));
    canvas.sketch.temp_start_point = canvas.sketch.add_point(0, 0);
    const auto band = of_layer(canvas.build([](SketchCanvasState& s) { s.snapped_uv = {10, 5}; }),
                               CanvasLayer::rubber_band);
    const std::size_t fills = c.filled ? 1 : 0;
    // The fill comes first, then the wide pass, then the narrow one: 1 + 2 = 3 primitives for
    // rect, 1 + 2 * 2 = 5 for center_rect, 2 for circle. The ASSERT guards the indexing below.
    ASSERT_EQ(band.size(), fills + 2 * c.shapes_per_pass) << c.tool;
    if (c.filled) {
      EXPECT_EQ(band[0].colour, (Rgba{1.0f, 0.85f, 0.0f, 0.15f})) << c.tool;
    }
    if (c.shapes_per_pass == 0) continue;
    EXPECT_TRUE(has_point(band[fills], c.on_outline)) << c.tool;
    EXPECT_FLOAT_EQ(band[fills].width, 5.0f) << c.tool;
    EXPECT_FLOAT_EQ(band.back().width, 3.0f) << c.tool;
  }
  // With its point on the arc, the arc tool shows the arc from the start through it to the cursor.
  Canvas arc;
  arc.sketch.active_tool = SketchTool::arc;
  arc.sketch.temp_start_point = arc.sketch.add_point(10, 0);
  arc.sketch.temp_through_point = arc.sketch.add_point(0, 10);
  const auto arc_band = of_layer(arc.build([](SketchCanvasState& s) { s.snapped_uv = {-10, 0}; }),
                                 CanvasLayer::rubber_band);
  ASSERT_EQ(arc_band.size(), 2u);
  for (const auto& pass : arc_band) {
    EXPECT_EQ(pass.kind, PrimitiveKind::line_strip);
    // 20 steps of 9 degrees over the half circle. Step 10 lands on (0, 10), so the through point
    // is itself a vertex and has_point can find it.
    ASSERT_EQ(pass.points.size(), 21u);
    EXPECT_TRUE(has_point(pass, {10, 0}) && has_point(pass, {0, 10}) && has_point(pass, {-10, 0}));
    for (const UV& p : pass.points) EXPECT_NEAR(std::hypot(p.u, p.v), 10.0, 1e-9);
  }
  Canvas slot;
  slot.sketch.active_tool = SketchTool::slot;
  slot.sketch.temp_start_point = slot.sketch.add_point(0, 0);
  const auto band = of_layer(slot.build([](SketchCanvasState& s) { s.snapped_uv = {20, 0}; }),
                             CanvasLayer::rubber_band);
  ASSERT_EQ(band.size(), 2u);
  // Two caps of 13 points each, in steps of 15 degrees. No width is set here, so the band uses a
  // half width of 7.5; the tip is then at 20 + 7.5 = 27.5.
  EXPECT_EQ(band[0].points.size(), 26u);
  EXPECT_TRUE(has_point(band[0], {20, -7.5}) && has_point(band[0], {27.5, 0}) && has_point(band[0], {0, 7.5}));
}

TEST(SketchCanvasGeometry, CursorMarkerAtTheSnappedPoint) {
  Canvas c;
  // The test sets no tool and no start point, so the marker has to come from snapped_uv alone.
  const auto cursor = of_layer(c.build([](SketchCanvasState& s) { s.snapped_uv = {15, -5}; }), CanvasLayer::cursor);
  ASSERT_EQ(cursor.size(), 2u);
  EXPECT_FLOAT_EQ(cursor[0].width, 12.0f);
  EXPECT_FLOAT_EQ(cursor[1].width, 7.5f);
  EXPECT_TRUE(has_point(cursor[1], {15, -5}));
}

}  // namespace
}  // namespace corvalen::ui
