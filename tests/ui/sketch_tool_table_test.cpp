// The sketch tool table: one row per tool, and each row's banner, size readout, hint, hover and pattern as
// the overlay, the viewport and the pattern forms know them.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/sketcher/sketch_manager.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/overlay_painter.h"
#include "ui/viewport/sketch_tools/sketch_tool_row.h"

namespace corvalen::ui {
namespace {

// This holds only while linear_pattern is the last enumerator and the values run from 0 without
// gaps. A tool added after it must take its place here, or the loops below stop short of the new
// tool.
constexpr int tool_count = static_cast<int>(SketchTool::linear_pattern) + 1;

TEST(SketchToolTable, EveryToolHasExactlyOneRow) {
  ASSERT_EQ(sketch_tool_rows().size(), std::size_t(tool_count));
  for (int i = 0; i < tool_count; ++i) {
    const auto tool = static_cast<SketchTool>(i);
    const auto rows = sketch_tool_rows();
    // Together with the size check, one match for each enumerator leaves no room for a duplicate
    // row or for a row outside the enum. The lookup is checked separately, since it could still
    // return the wrong row from a complete table.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [tool](const SketchToolRow* row) { return row->tool == tool; }),
              1)
        << sketch_tool_name(tool);
    EXPECT_EQ(sketch_tool_row(tool).tool, tool) << sketch_tool_name(tool);
  }
}

const QString dimension_hint =
    QStringLiteral("Click any edge, vertex, or body edge to dimension • Double-click dimension to edit");
const QString project_hint = QStringLiteral("Click any edge of existing 3D body to project into sketch");

// A click pending at (0, 0) with the mouse at (3, 4).
struct Case {
  SketchTool tool;
  QString banner;
  QString readout;  // empty: none
  QString hint;     // empty: none
  bool picks_body_edges;
  Qt::CursorShape idle_cursor;
};

// The readouts follow from the two points: the line is sqrt(9 + 16) = 5 long, rect takes the
// offsets 3 and 4 as its sides, center_rect and ellipse double them to 6 and 8, and circle takes
// the 5 as its radius and shows the diameter 10.
const Case cases[] = {
    {SketchTool::select, "XY PLANE  •  TOOL: SELECT", "", "", false, Qt::ArrowCursor},
    {SketchTool::line, "XY PLANE  •  TOOL: LINE", "5.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::rect, "XY PLANE  •  TOOL: RECT", "3.0 mm  ×  4.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::center_rect, "XY PLANE  •  TOOL: CENTER_RECT", "6.0 mm  ×  8.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::circle, "XY PLANE  •  TOOL: CIRCLE", "Ø 10.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::ellipse, "XY PLANE  •  TOOL: ELLIPSE", "6.0 mm  ×  8.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::arc, "XY PLANE  •  TOOL: ARC", "", "", false, Qt::CrossCursor},
    {SketchTool::slot, "XY PLANE  •  TOOL: SLOT", "L: 5.0 mm • Ø 15.0 mm", "", false, Qt::CrossCursor},
    {SketchTool::polygon, "XY PLANE  •  TOOL: POLYGON", "R: 5.0 mm (Hexagon)", "", false, Qt::CrossCursor},
    {SketchTool::fillet, "XY PLANE  •  TOOL: FILLET", "", "", false, Qt::CrossCursor},
    {SketchTool::project, "XY PLANE  •  TOOL: PROJECT", "", project_hint, true, Qt::CrossCursor},
    {SketchTool::dimension, "XY PLANE  •  TOOL: DIMENSION", "", dimension_hint, true, Qt::CrossCursor},
    {SketchTool::text, "XY PLANE  •  TOOL: TEXT", "", "", false, Qt::CrossCursor},
    {SketchTool::grid_pattern, "XY PLANE  •  TOOL: GRID_PATTERN", "", "", false, Qt::CrossCursor},
    {SketchTool::circular_pattern, "XY PLANE  •  TOOL: CIRCULAR_PATTERN", "", "", false, Qt::CrossCursor},
    {SketchTool::linear_pattern, "XY PLANE  •  TOOL: LINEAR_PATTERN", "", "", false, Qt::CrossCursor},
};

TEST(SketchToolTable, RowsShowTheBannerReadoutAndHintOfTheOverlay) {
  // A tool added to the enum without an expectation in the list above fails here instead of being
  // passed over by the loop.
  ASSERT_EQ(std::size(cases), std::size_t(tool_count));
  for (const Case& c : cases) {
    const std::string name(sketch_tool_name(c.tool));
    const SketchToolRow& row = sketch_tool_row(c.tool);
    EXPECT_EQ(row.banner("XY Plane"), c.banner) << name;
    // A row may leave its readout or hint function unset. The test turns that into a null QString,
    // which Qt compares equal to the empty string used for "none" in the cases.
    EXPECT_EQ(row.readout ? row.readout({0, 0}, {3, 4}) : QString(), c.readout) << name;
    EXPECT_EQ(row.hint ? row.hint({}).text : QString(), c.hint) << name;
    EXPECT_EQ(row.picks_body_edges, c.picks_body_edges) << name;
    EXPECT_EQ(row.idle_cursor, c.idle_cursor) << name;
    EXPECT_EQ(row.pattern, pattern_kind_of(c.tool)) << name;

    // The same click and mouse position now go through the overlay: temp_start_point is the
    // pending click and snapped_uv the mouse in sketch coordinates. The screen position in
    // state.mouse is unrelated to (3, 4), so a readout computed from it would not match.
    SketchManager sketch;
    sketch.active_tool = c.tool;
    sketch.temp_start_point = sketch.add_point(0, 0);
    OverlayState state;
    state.size = {800, 600};
    state.mouse = {400, 300};
    state.is_sketch_mode = true;
    state.sketch = &sketch;
    state.snapped_uv = {3, 4};
    QStringList shown;
    for (const OverlayItem& item : overlay_items(state))
      if (const auto* badge = std::get_if<OverlayBadge>(&item)) shown << badge->text;
    // The order counts as well as the text: banner, then readout, then hint. A badge beyond these
    // also fails the comparison.
    QStringList expected{c.banner};
    if (!c.readout.isEmpty()) expected << c.readout;
    if (!c.hint.isEmpty()) expected << c.hint;
    EXPECT_EQ(shown, expected) << name;
  }
}

TEST(SketchToolTable, DimensionHintFollowsThePicks) {
  const SketchToolRow& row = sketch_tool_row(SketchTool::dimension);
  SketchManager sketch;
  // Each state pairs a flag with the entity picked first. With the flag false the text depends on
  // that entity, and an empty one gives the opening hint; with the flag true the hint asks for the
  // placing click even though a point is still picked.
  const struct {
    ToolHintState state;
    QString text;
  } hints[] = {
      {{false, {}}, dimension_hint},
      {{false, sketch.add_circle(sketch.add_point(0, 0), 5)},
       "Entity 1 selected (Circle) • Click 2nd entity (Body Edge / Edge) or empty space to place"},
      {{false, sketch.add_point(1, 1)},
       "Entity 1 selected (Point / Vertex) • Click 2nd entity (Body Edge / Edge) or empty space to place"},
      {{true, sketch.add_point(2, 2)}, "Click on canvas to place dimension annotation"},
  };
  for (const auto& h : hints) {
    EXPECT_EQ(row.hint(h.state).text, h.text);
    EXPECT_EQ(row.hint(h.state).width, 540);
  }
  EXPECT_EQ(sketch_tool_row(SketchTool::project).hint({}).width, 400);
}

}  // namespace
}  // namespace corvalen::ui
