// The overlay's items: texts per tool and mode, layer order, hover badge rules and placement; and the
// overlay painted over the viewport's 3D frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QSurfaceFormat>
#include <QTest>

#include "core/features/primitive_features.h"
#include "core/sketcher/sketch_manager.h"
#include "support/shown_viewport.h"
#include "ui/viewport/overlay_painter.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// Drops the dimensions layer, so an index into the result counts badges only: for {banner, size,
// dimensions, hover} the hover badge is at index 2, not 3. Use texts() when the place of the
// dimensions layer matters.
std::vector<OverlayBadge> badges(const std::vector<OverlayItem>& items) {
  std::vector<OverlayBadge> out;
  for (const OverlayItem& item : items)
    if (const auto* b = std::get_if<OverlayBadge>(&item)) out.push_back(*b);
  return out;
}

// One string per item in layer order, with "<dimensions>" standing for the layer that has no text
// of its own. An item that is neither that layer nor a badge makes std::get throw, so a new item
// kind has to be added here first.
QStringList texts(const std::vector<OverlayItem>& items) {
  QStringList out;
  for (const OverlayItem& item : items)
    out << (std::holds_alternative<SketchDimensionsLayer>(item) ? QStringLiteral("<dimensions>")
                                                                 : std::get<OverlayBadge>(item).text);
  return out;
}

// The state holds a pointer to the fixture's sketch, so a tool, point or pending click set on the
// sketch later is seen by the next overlay_items call. The sketch is declared first and therefore
// outlives the state. The 800 × 600 size and the mouse at its centre are the base of the pixel
// positions expected below.
class SketchOverlay : public ::testing::Test {
 protected:
  SketchOverlay() {
    state.size = {800, 600};
    state.mouse = {400, 300};
    state.is_sketch_mode = true;
    state.selection_mode = SelectionMode::automatic;
    state.sketch = &sketch;
  }
  SketchManager sketch;
  OverlayState state;
};

TEST(OverlayTexts, SizeBadgePerTool) {
  struct Case {
    std::string tool;
    UV start, snapped;
    QString text;
  };
  // The offsets are picked so that the rules give different numbers. From (0,0) to (-12.5,5) a
  // rect takes the absolute differences, 12.5 and 5, while a center_rect doubles them to 25 and
  // 10. The ellipse's half axes are 4-1 = 3 and |-1-1| = 2, hence 6 × 4. The 3-4-5 offset gives
  // the line a length of 5 and the circle a radius of 5, shown as Ø 10. An empty text means the
  // tool has no size badge.
  const std::vector<Case> cases{
      {"rect", {0, 0}, {-12.5, 5}, "12.5 mm  ×  5.0 mm"},
      {"center_rect", {0, 0}, {-12.5, 5}, "25.0 mm  ×  10.0 mm"},
      {"ellipse", {1, 1}, {4, -1}, "6.0 mm  ×  4.0 mm"},
      {"circle", {0, 0}, {3, 4}, "Ø 10.0 mm"},
      {"line", {0, 0}, {3, 4}, "5.0 mm"},
      {"slot", {0, 0}, {3, 4}, "L: 5.0 mm • Ø 15.0 mm"},
      {"polygon", {0, 0}, {6, 8}, "R: 10.0 mm (Hexagon)"},
      {"arc", {0, 0}, {3, 4}, ""},
      {"dimension", {0, 0}, {3, 4}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(size_badge_text(c.tool, c.start, c.snapped), c.text) << c.tool;
}

TEST(OverlayTexts, BannerAndExtrudePill) {
  // Plane and tool name are both put in capitals, which also turns the unit in a face description
  // into "MM".
  EXPECT_EQ(sketch_banner_text("XY Plane", "rect"), QStringLiteral("XY PLANE  •  TOOL: RECT"));
  EXPECT_EQ(sketch_banner_text("Body 1: Top Face (+Z = 20.0 mm)", "center_rect"),
            QStringLiteral("BODY 1: TOP FACE (+Z = 20.0 MM)  •  TOOL: CENTER_RECT"));
  // The sign of the distance picks the word: below zero cuts, while zero counts as a join and
  // carries a plus sign. One decimal is kept, so 12.34 reads +12.3.
  EXPECT_EQ(extrude_pill_text(-5), QStringLiteral("Extrude: -5.0 mm  •  [CUT]"));
  EXPECT_EQ(extrude_pill_text(0), QStringLiteral("Extrude: +0.0 mm  •  [JOIN]"));
  EXPECT_EQ(extrude_pill_text(12.34), QStringLiteral("Extrude: +12.3 mm  •  [JOIN]"));
}

TEST_F(SketchOverlay, LayerOrderBannerSizeHintDimensionsThenHover) {
  sketch.active_tool = SketchTool::rect;
  // The pending first click is what brings up the size badge. Its corner (0,0) and the snapped
  // (-12.5,5) give 12.5 × 5.0.
  sketch.temp_start_point = sketch.add_point(0, 0);
  state.snapped_uv = {-12.5, 5};
  const std::vector<OverlayItem> items = overlay_items(state);
  EXPECT_EQ(texts(items), (QStringList{"XY PLANE  •  TOOL: RECT", "12.5 mm  ×  5.0 mm", "<dimensions>"}));
  const OverlayBadge size = badges(items)[1];
  // The badge sits 15 right of and 25 above the mouse: 400+15 and 300-25.
  EXPECT_EQ(size.rect.topLeft(), QPointF(415, 275));  // grown to the right when the text needs it
  // The text width depends on the fonts of the machine, so only the minimum width is fixed here.
  EXPECT_GE(size.rect.width(), 130);
  EXPECT_EQ(size.rect.height(), 24);
  EXPECT_FALSE(size.border.has_value());
  // Centred in the widget: (800-340)/2 = 230.
  EXPECT_EQ(badges(items)[0].rect, QRectF(230, 10, 340, 32));

  // The dimension tool with a hovered point and no pending click: hint, dimensions, hover badge.
  sketch.temp_start_point = nullptr;
  // With the pending click cleared, the size badge gives way to the tool's hint in the same second
  // place, and the hover badge comes after the dimensions layer.
  sketch.active_tool = SketchTool::dimension;
  state.hovered_entity = sketch.add_point(3, -4);
  EXPECT_EQ(texts(overlay_items(state)),
            (QStringList{"XY PLANE  •  TOOL: DIMENSION",
                         "Click any edge, vertex, or body edge to dimension • Double-click dimension to edit",
                         "<dimensions>", "● Vertex (+3.0, -4.0)"}));
}

// The entity under the mouse is set, so the missing hover row is a real result and not just a lack
// of input. The size row is missing because the arc's size text is empty, although a first click
// is pending.
TEST_F(SketchOverlay, ArcWithPendingClickShowsNoSizeOrHoverBadge) {
  sketch.active_tool = SketchTool::arc;
  sketch.temp_start_point = sketch.add_point(0, 0);
  state.hovered_entity = sketch.temp_start_point;
  EXPECT_EQ(texts(overlay_items(state)), (QStringList{"XY PLANE  •  TOOL: ARC", "<dimensions>"}));
}

TEST_F(SketchOverlay, DimensionAndProjectHints) {
  sketch.active_tool = SketchTool::dimension;
  // Rebuilds the items at each call, so every change to the state or sketch below is picked up.
  // Index 1 is the row after the banner. The badge is returned by value because the vector it
  // comes from is a temporary.
  auto hint = [&] { return badges(overlay_items(state))[1]; };
  state.dimension_first_entity = sketch.add_circle(sketch.add_point(0, 0), 5);
  EXPECT_EQ(hint().text, QStringLiteral("Entity 1 selected (Circle) • Click 2nd entity (Body Edge / Edge) or empty space to place"));
  // The banner ends at 10+32 = 42, so the hint starts 4 pixels below it.
  EXPECT_EQ(hint().rect.top(), 46);
  // The width follows the text, with 540 as the least, so the test fixes the centre and not the
  // left edge.
  EXPECT_EQ(hint().rect.center().x(), 400);
  EXPECT_GE(hint().rect.width(), 540);
  EXPECT_EQ(hint().text_colour, QColor(255, 180, 50));
  state.dimension_first_entity = sketch.add_point(1, 1);
  EXPECT_TRUE(hint().text.contains("(Point / Vertex)"));
  state.dimension_first_entity = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(5, 0));
  EXPECT_TRUE(hint().text.contains("(Line / Edge)"));
  // The first entity is still set, so this also shows that the placement hint wins over the
  // "Entity 1 selected" one.
  state.dimension_placement_active = true;
  EXPECT_EQ(hint().text, QStringLiteral("Click on canvas to place dimension annotation"));
  // The dimension fields keep their values from above and must not leak into another tool's hint.
  // This hint has a fixed width of 400, so its left edge is (800-400)/2 = 200.
  sketch.active_tool = SketchTool::project;
  EXPECT_EQ(hint().text, QStringLiteral("Click any edge of existing 3D body to project into sketch"));
  EXPECT_EQ(hint().rect, QRectF(200, 46, 400, 24));
}

// Walks through the kinds of hovered entity, then through the order in which competing hover
// sources win. Plain lines, projected lines and rectangle edges are all lines, so the expected
// texts prove that the flag and the owning rectangle are looked at.
TEST_F(SketchOverlay, HoverBadgeRowsInOrder) {
  const PointPtr a = sketch.add_point(0, 0), b = sketch.add_point(0, 12);
  const LinePtr free_line = sketch.add_line_segment(a, b);
  const LinePtr projected = sketch.add_line_segment(sketch.add_point(0, 0), sketch.add_point(3, 4));
  projected->is_projected = true;
  const RectPtr rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(20, 10));
  // The three points lie 10 from the origin, on one circle, which gives the expected R 10.0.
  const ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  struct Case {
    SketchEntity entity;
    QString text;
    QColor colour;
  };
  const QColor cyan(0, 230, 255), gold(255, 205, 50);
  const std::vector<Case> cases{
      {sketch.add_point(3, -4), "● Vertex (+3.0, -4.0)", cyan},
      {projected, "✨ Projected Edge (L: 5.0 mm)", gold},
      {rect->lines.at(1), "─ Rectangle Edge [Vertical] (10.0 mm)", cyan},
      {rect->lines.at(0), "─ Rectangle Edge [Horizontal] (20.0 mm)", cyan},
      {free_line, "─ Line Edge (12.0 mm)", cyan},
      {sketch.add_circle(sketch.add_point(0, 0), 7.5), "○ Circle (Ø 15.0 mm)", cyan},
      {arc, "⌒ Arc / Fillet (R 10.0 mm)", cyan},
      {rect, "▭ Rectangle (20.0 × 10.0 mm)", cyan},
      {sketch.add_slot(sketch.add_point(0, 0), sketch.add_point(10, 0), 5), "", cyan},
  };
  for (const Case& c : cases) {
    state.hovered_entity = c.entity;
    EXPECT_EQ(hover_badge_text(state), c.text);
    const std::vector<OverlayBadge> shown = badges(overlay_items(state));
    // Without a hover text only the banner is left. The colour check has to be skipped then, since
    // back() would be the banner.
    if (c.text.isEmpty()) {
      EXPECT_EQ(shown.size(), 1u);
      continue;
    }
    EXPECT_EQ(shown.back().text_colour, c.colour) << c.text.toStdString();
  }
  // A coordinate that rounds to zero reads without a minus sign.
  state.hovered_entity = sketch.add_point(-0.04, -2);
  // Plain formatting of -0.04 to one decimal would give "-0.0". The -2 next to it shows that a
  // real minus sign is kept.
  EXPECT_EQ(hover_badge_text(state), QStringLiteral("● Vertex (+0.0, -2.0)"));
  // A hovered body edge wins over a hovered dimension, which wins over the entity.
  state.hovered_entity = free_line;
  // The line stays the hovered entity, so the dimension text proves the precedence. Dimensions
  // show two decimals, entities one.
  state.dimension_hovered = std::make_shared<SketchDimension>(free_line, SketchEntity{}, 12.0, false, "line_l");
  EXPECT_EQ(hover_badge_text(state), QStringLiteral("↔ Dimension (12.00 mm) • Double-Click to Edit"));
  state.dimension_hovered->is_driven = true;  // one pair of brackets, not the label's own as well
  EXPECT_EQ(hover_badge_text(state), QStringLiteral("↔ Dimension (12.00 mm) • Double-Click to Edit"));
  // The entity and the dimension are both still set here, so the body edge has to beat the two of
  // them.
  state.hovered_edge_body = "Body 1";
  EXPECT_EQ(hover_badge_text(state), QStringLiteral("✨ 3D Body Edge [Body 1]"));
}

TEST_F(SketchOverlay, HoverBadgeStaysInsideTheWidget) {
  state.hovered_entity = sketch.add_point(3, -4);
  const QFont font = overlay_font(8);
  // The string must match the badge's text for the point (3,-4) exactly, because the expected
  // width is that text's advance plus 20 pixels of padding.
  const qreal bw = QFontMetricsF(font).horizontalAdvance(QStringLiteral("● Vertex (+3.0, -4.0)")) + 20;
  state.mouse = {790, 5};
  OverlayBadge badge = badges(overlay_items(state)).back();
  // A badge placed to the right of x = 790 would leave the widget, so it is pushed back until 10
  // pixels remain at the right edge.
  EXPECT_DOUBLE_EQ(badge.rect.right(), 800 - 10);
  EXPECT_NEAR(badge.rect.width(), bw, 1.0);
  EXPECT_EQ(badge.rect.top(), 30);
  // A mouse outside the widget on both axes: the left edge stops at 10, and the top at 566, which
  // leaves 10 pixels under the 24 pixel badge.
  state.mouse = {-50, 700};
  badge = badges(overlay_items(state)).back();
  EXPECT_EQ(badge.rect.topLeft(), QPointF(10, 600 - 24 - 10));
  EXPECT_EQ(badge.border, QColor(0, 180, 255));
}

// One state is carried through the modes, and flags set for an earlier step are mostly left on.
// The exact lists therefore also prove that a mode ignores the flags of the others.
TEST(OverlayModes, PickersAndPillAndTheFirstLayerWins) {
  OverlayState state;
  state.size = {800, 600};
  state.mouse = {100, 100};
  state.selection_mode = SelectionMode::plane_picker;
  state.hovered_origin_plane = "XY Plane";
  // Left on during both pickers: the pill must not show up until the mode is automatic again.
  state.extrude_visible = true;
  EXPECT_EQ(texts(overlay_items(state)),
            (QStringList{"🖱  CLICK ANY ORIGIN PLANE OR SURFACE TO SKETCH  •  ESC TO CANCEL", "🌐 Click to Sketch on XY Plane"}));
  // Placed from the mouse at (100,100): 15 to the right and 32 up.
  EXPECT_EQ(badges(overlay_items(state))[1].rect, QRectF(115, 68, 260, 26));
  // Each hover source is cleared before the next is set, so the texts are tested one at a time.
  state.hovered_origin_plane.clear();
  state.hovered_construction_plane = "Plane 1";
  EXPECT_EQ(badges(overlay_items(state))[1].text, QStringLiteral("✨ Click to Sketch on Plane 1"));
  EXPECT_EQ(badges(overlay_items(state))[1].text_colour, QColor(255, 255, 255));
  state.hovered_construction_plane.clear();
  // The state stores only the address, so this value has to live as long as overlay_items is
  // called with it.
  const Value face{{"desc", "Top Face (+Z = 10.0 mm)"}};
  state.face_hovered = true;
  state.hovered_face_plane = &face;
  EXPECT_EQ(badges(overlay_items(state))[1].text, QStringLiteral("✨ Click to Sketch on Top Face (+Z = 10.0 mm)"));
  // A face without a "desc" entry falls back to the general wording.
  const Value bare = Value::object();
  state.hovered_face_plane = &bare;
  EXPECT_EQ(badges(overlay_items(state))[1].text, QStringLiteral("✨ Click to Sketch on Planar Surface"));

  state.selection_mode = SelectionMode::edge_picker;
  state.selected_edge_count = 3;
  // face_hovered is still true, yet the edge picker lists only its banner until an edge is
  // hovered.
  EXPECT_EQ(texts(overlay_items(state)), (QStringList{"🖱  SELECT EDGES: 3 SELECTED  •  CLICK TO TOGGLE  •  ENTER/OK"}));
  state.edge_hovered = true;
  EXPECT_EQ(badges(overlay_items(state))[1].text, QStringLiteral("✨ Click to Add edge"));
  // A click toggles, so hovering an edge that is already selected offers to remove it.
  state.hovered_edge_selected = true;
  EXPECT_EQ(badges(overlay_items(state))[1].text, QStringLiteral("✨ Click to Remove edge"));

  state.selection_mode = SelectionMode::automatic;
  state.extrude_distance = -5;
  const std::vector<OverlayBadge> pill = badges(overlay_items(state));
  ASSERT_EQ(pill.size(), 1u);
  // Centred across, (800-260)/2 = 270, and ending at 530+38 = 568, which is 32 pixels above the
  // bottom.
  EXPECT_EQ(pill[0].rect, QRectF(270, 530, 260, 38));
  // The red border goes with the negative distance, the cut case.
  EXPECT_EQ(pill[0].border, QColor(230, 50, 50));
  state.extrude_visible = false;
  EXPECT_TRUE(overlay_items(state).empty());
  state.is_sketch_mode = true;  // sketch mode hides the pickers' layers
  state.selection_mode = SelectionMode::plane_picker;
  // No sketch was given to this state, so the tool name is empty and the banner must still be
  // built.
  EXPECT_EQ(texts(overlay_items(state)).first(), QStringLiteral("XY PLANE  •  TOOL: "));
}

// The painter overlay lands in the widget's own framebuffer over the 3D frame: with the banner over a
// body that fills the view, the framebuffer after a paint holds the banner's fill blended over the 3D
// frame's pixel there, and the 3D frame unchanged below the banner. Single-sampled, so the
// framebuffer can be read back as it is.
TEST(OverlayFrame, PaintedOverThe3DFrameInTheFramebuffer) {
  Document document;
  BoxParams box;
  box.length = 600;
  box.width = 600;
  box.height = 10;
  document.add_feature(std::make_unique<BoxFeature>("Box", box));
  Viewport3D viewport(&document);
  // The format has to be set before show(), because the widget creates its context and framebuffer
  // from it then.
  QSurfaceFormat single_sampled = viewport.format();
  single_sampled.setSamples(0);
  viewport.setFormat(single_sampled);
  viewport.resize(640, 400);
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  viewport.set_camera_orientation(0.0, 90.0);
  viewport.set_selection_mode(SelectionMode::plane_picker);
  // Taken before the overlay is painted, as the reference for both pixels compared below.
  const QImage frame = test::draw_frame(viewport);  // the 3D frame alone
  const std::vector<OverlayItem> items = overlay_items(viewport.overlay_state());
  ASSERT_FALSE(items.empty());
  const OverlayBadge banner = std::get<OverlayBadge>(items.front());
  // Badge rectangles are in logical pixels, the image and framebuffer in device pixels: at a ratio
  // of 2, y = 14 becomes 28.
  const double dpr = viewport.devicePixelRatioF();
  // Only 4 pixels below the banner's top edge, to hit its fill and not a letter of the centred
  // text.
  const QPoint in_banner = (QPointF(banner.rect.center().x(), banner.rect.top() + 4) * dpr).toPoint();
  const QPoint below = (QPointF(banner.rect.center().x(), banner.rect.bottom() + 60) * dpr).toPoint();

  // The 3D frame, then the overlay painted over it. Sent directly: a repaint() may be skipped while
  // the window system still holds the last frame.
  QPaintEvent paint(viewport.rect());
  QCoreApplication::sendEvent(&viewport, &paint);
  // glReadPixels reads from the current context, so the viewport's own has to be current until
  // both pixels are taken.
  viewport.makeCurrent();
  const auto framebuffer_pixel = [&](QPoint at) {
    std::array<unsigned char, 4> rgba{};
    // OpenGL counts rows from the bottom and QImage from the top, hence the flip: image row 0 is
    // framebuffer row height-1.
    glReadPixels(at.x(), frame.height() - 1 - at.y(), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return QColor(rgba[0], rgba[1], rgba[2]);
  };
  const QColor seen = framebuffer_pixel(in_banner), plain = framebuffer_pixel(below);
  viewport.doneCurrent();

  const QColor body = frame.pixelColor(in_banner);
  EXPECT_GT(body.red(), 100);  // the lit box is behind the banner
  // Source-over blending: at an alpha of 0.5, a fill of 20 over a body of 120 would give 70. If
  // painting the overlay had wiped the 3D frame, the body's share would be missing. The tolerance
  // of 6 leaves room for rounding to 8 bits.
  const double alpha = banner.fill.alphaF();
  EXPECT_NEAR(seen.red(), alpha * banner.fill.red() + (1 - alpha) * body.red(), 6);
  EXPECT_NEAR(seen.green(), alpha * banner.fill.green() + (1 - alpha) * body.green(), 6);
  EXPECT_NEAR(seen.blue(), alpha * banner.fill.blue() + (1 - alpha) * body.blue(), 6);
  const QColor drawn = frame.pixelColor(below);
  // Nothing is blended here, so the tolerance is tighter.
  EXPECT_NEAR(plain.red(), drawn.red(), 2);
  EXPECT_NEAR(plain.green(), drawn.green(), 2);
  EXPECT_NEAR(plain.blue(), drawn.blue(), 2);
}

}  // namespace
}  // namespace corvalen::ui
