/*
 * Checks the records that a sketch exports for the sketch feature: which entities become records,
 * of what type, in what order and with what numbers. Sketches are drawn through the manager,
 * exported and compared either as a list of types or as the dumped JSON text, where key order and
 * number format count too. Loose lines and arcs are the hard part, since they have to be joined
 * into polygons or contours or be left out. The last test asks the manager directly whether a
 * closed profile exists.
 */
#include <gtest/gtest.h>

#include "core/sketcher/sketch_manager.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::draw_line;
using testing::draw_rect;
using testing::fillet_first_corner;

// The types of the exported records, in order.
std::vector<std::string> record_types(const Value& records) {
  // An empty export gives an empty list, which is how the tables below express that nothing is
  // exported.
  std::vector<std::string> types;
  for (const Value& r : records) types.push_back(r["type"].get<std::string>());
  return types;
}

std::vector<std::string> segment_types(const Value& contour) {
  return record_types(contour["segments"]);
}

// A closed chain of lines through the corners, each line with end points of its own.
void draw_loop(SketchManager& sketch, const std::vector<UV>& corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const UV& a = corners[i];
    // The index wraps, so with three corners the third line runs from corner 2 back to corner 0.
    // Ends meet by coordinates, which the export has to recognise.
    const UV& b = corners[(i + 1) % corners.size()];
    draw_line(sketch, a.u, a.v, b.u, b.v);
  }
}

// The shapes are drawn in a different order from the expected one: the text comes first here and
// next to last in the export. This shows that the kind of shape sets the record order, not the
// time of drawing.
TEST(SketchExport, EveryShapeKindInRecordOrder) {
  SketchManager sketch;
  sketch.add_text("Hi", nullptr, 12.0, "DejaVu Sans", 1, 2);
  sketch.add_ellipse(sketch.add_point(0, 50), 8, 4, 30);
  sketch.add_polygon(sketch.add_point(50, 50), 10, 5, 15);
  sketch.add_slot(sketch.add_point(0, 100), sketch.add_point(20, 100), 6);
  sketch.add_circle(sketch.add_point(100, 0), 7.5);
  // The second point is a corner, 10 and 5 away from the centre, so the record has the full size
  // of 20 x 10.
  sketch.add_center_rectangle(sketch.add_point(200, 0), sketch.add_point(210, 5));
  draw_rect(sketch, 0, 0, 40, 20);
  // Logos and closed polygons are put straight into the sketch's lists. The logo's value comes out
  // as it went in.
  sketch.logos.push_back({{"type", "svg_logo"}, {"file_path", "a.svg"}, {"center_x", 0.0}, {"center_y", 0.0}, {"scale", 1.0}});
  sketch.closed_polygons.push_back({sketch.add_point(300, 0), sketch.add_point(310, 0), sketch.add_point(305, 8)});

  // The plain rectangle is exported by size and centre: corners (0, 0) and (40, 20) give 40 x 20
  // about (20, 10).
  const std::string expected =
      R"([{"type":"rectangle","width":40.0,"height":20.0,"center_x":20.0,"center_y":10.0},)"
      R"({"type":"rectangle","width":20.0,"height":10.0,"center_x":200.0,"center_y":0.0,"centered":true},)"
      R"({"type":"circle","radius":7.5,"center_x":100.0,"center_y":0.0},)"
      R"({"type":"slot","center1":[0.0,100.0],"center2":[20.0,100.0],"height":6.0},)"
      R"({"type":"regular_polygon","center_x":50.0,"center_y":50.0,"radius":10.0,"sides":5,"angle":15.0},)"
      R"({"type":"ellipse","center_x":0.0,"center_y":50.0,"radius_x":8.0,"radius_y":4.0,"angle":30.0},)"
      R"({"type":"polygon","points":[[300.0,0.0],[310.0,0.0],[305.0,8.0]]},)"
      R"({"type":"text","text":"Hi","font_size":12.0,"center_x":1.0,"center_y":2.0,"font":"DejaVu Sans"},)"
      R"({"type":"svg_logo","file_path":"a.svg","center_x":0.0,"center_y":0.0,"scale":1.0}])";
  EXPECT_EQ(sketch.export_entities_for_feature().dump(), expected);
}

// Exporting is a read: it may neither take an undo snapshot nor log an action. The one entry in
// the history comes from drawing the rectangle.
TEST(SketchExport, ExportChangesNothing) {
  SketchManager sketch;
  draw_rect(sketch, 0, 0, 40, 20);
  const std::size_t snapshots = sketch.undo_stack.size();
  sketch.export_entities_for_feature();
  EXPECT_EQ(sketch.undo_stack.size(), snapshots);
  EXPECT_EQ(sketch.action_history.size(), 1u);
}

// Only the record types are compared here. A loop or an open chain of three straight lines becomes
// a polygon, anything with an arc becomes a contour, and lines that form no profile give no
// record.
TEST(SketchExport, ProfileTable) {
  const struct {
    const char* what;
    void (*draw)(SketchManager&);
    std::vector<std::string> types;
  } cases[] = {
      {"a rectangle and three loose lines",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
         // No two of these lines meet, so they are dropped without spoiling the rectangle's
         // record.
         draw_line(s, 100, 0, 110, 0);
         draw_line(s, 100, 10, 110, 15);
         draw_line(s, 100, 30, 100, 40);
       },
       {"rectangle"}},
      {"a filleted rectangle", [](SketchManager& s) { fillet_first_corner(s, draw_rect(s, 0, 0, 40, 20)); },
       {"contour"}},
      {"two filleted rectangles",
       [](SketchManager& s) {
         fillet_first_corner(s, draw_rect(s, 0, 0, 40, 20));
         // The two outlines do not touch, so their edges and arcs have to be sorted into two
         // contours rather than one.
         fillet_first_corner(s, draw_rect(s, 100, 0, 140, 20));
       },
       {"contour", "contour"}},
      {"a single arc", [](SketchManager& s) { s.add_arc(s.add_point(10, 0), s.add_point(0, 10), s.add_point(-10, 0)); },
       {"contour"}},
      {"a closed line loop beside a rectangle",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
         draw_loop(s, {{100, 0}, {120, 0}, {110, 15}});
       },
       {"rectangle", "polygon"}},
      {"two separate line loops", [](SketchManager& s) {
         draw_loop(s, {{0, 0}, {20, 0}, {10, 15}});
         draw_loop(s, {{50, 0}, {70, 0}, {70, 20}, {50, 20}});
       },
       {"polygon", "polygon"}},
      {"an open chain of three lines", [](SketchManager& s) {
         draw_line(s, 0, 0, 20, 0);
         draw_line(s, 20, 0, 20, 20);
         draw_line(s, 20, 20, 0, 20);
       },
       {"polygon"}},
      {"three lines meeting at one end", [](SketchManager& s) {
         // All three lines share the origin, so there is no single way through them, and nothing
         // is exported even though there are three.
         draw_line(s, 0, 0, 20, 0);
         draw_line(s, 0, 0, 0, 20);
         draw_line(s, 0, 0, -20, -20);
       },
       {}},
      {"only two free lines", [](SketchManager& s) {
         // Two joined lines are too few for a polygon; the open chain above has three.
         draw_line(s, 0, 0, 20, 0);
         draw_line(s, 20, 0, 20, 20);
       },
       {}},
      {"only projected lines",
       [](SketchManager& s) {
         // The points return to their start and would close a triangle, but projected lines are
         // reference geometry and give no profile.
         s.project_3d_edge(std::vector<gp_Pnt>{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 0, 0}}, Value::object());
       },
       {}},
      {"construction lines", [](SketchManager& s) {
         draw_loop(s, {{0, 0}, {20, 0}, {10, 15}});
         // The same loop is exported as a polygon when its lines are ordinary, so the flag alone
         // makes the difference.
         for (const LinePtr& line : s.lines) line->is_construction = true;
       },
       {}},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    c.draw(sketch);
    EXPECT_EQ(record_types(sketch.export_entities_for_feature()), c.types) << c.what;
  }
}

// The segments are not in walking order. The edges come first, from the one starting at (5, 0) to
// the one ending at (0, 5), and the arc follows, running from the first edge's start to the last
// edge's end. A reader of the record has to join them by their end points.
TEST(SketchExport, FilletedRectangleIsOneContourOfItsTrimmedEdgesThenTheArc) {
  SketchManager sketch;
  const RectPtr rect = draw_rect(sketch, 0, 0, 40, 20);
  fillet_first_corner(sketch, rect);
  const Value records = sketch.export_entities_for_feature();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(segment_types(records[0]), (std::vector<std::string>{"line", "line", "line", "line", "arc"}));
  EXPECT_EQ(records[0]["segments"][0].dump(), R"({"type":"line","p1":[5.0,0.0],"p2":[40.0,0.0]})");
  EXPECT_EQ(records[0]["segments"][3].dump(), R"({"type":"line","p1":[0.0,20.0],"p2":[0.0,5.0]})");
  EXPECT_EQ(records[0]["segments"][4]["p1"].dump(), "[5.0,0.0]");
  EXPECT_EQ(records[0]["segments"][4]["p3"].dump(), "[0.0,5.0]");
}

// The first outline lies between u = 0 and 40 and the second between 100 and 140, so comparing
// with 50 tells whose edge a segment is. Five segments in each contour show that none was lost or
// shared.
TEST(SketchExport, TwoFilletedRectanglesKeepTheirOwnEdges) {
  SketchManager sketch;
  fillet_first_corner(sketch, draw_rect(sketch, 0, 0, 40, 20));
  fillet_first_corner(sketch, draw_rect(sketch, 100, 0, 140, 20));
  const Value records = sketch.export_entities_for_feature();
  ASSERT_EQ(records.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(records[i]["segments"].size(), 5u);
    for (const Value& segment : records[i]["segments"]) {
      const double u = segment["p1"][0].get<double>();
      EXPECT_EQ(u < 50, i == 0) << segment.dump();
    }
  }
}

// The start is not repeated at the end, so three lines give three points. A closed polygon carries
// no mark, unlike the open one further down.
TEST(SketchExport, LineChainIsOnePolygonInDrawingOrder) {
  SketchManager sketch;
  auto a = sketch.add_point(0, 0);
  auto b = sketch.add_point(30, 0);
  auto c = sketch.add_point(30, 20);
  auto d = sketch.add_point(0, 0);
  sketch.add_line_segment(a, b);
  sketch.add_line_segment(b, c);
  sketch.add_line_segment(c, d);
  EXPECT_EQ(sketch.export_entities_for_feature().dump(),
            R"([{"type":"polygon","points":[[0.0,0.0],[30.0,0.0],[30.0,20.0]]}])");
}

// The second and third lines run against the loop, so the walk has to enter them at their far end.
// The result equals that of the chain drawn in order.
TEST(SketchExport, LinesDrawnAgainstTheirDirectionStillClose) {
  SketchManager sketch;
  draw_line(sketch, 0, 0, 30, 0);
  draw_line(sketch, 30, 20, 30, 0);
  draw_line(sketch, 30, 20, 0, 0);
  EXPECT_EQ(sketch.export_entities_for_feature().dump(),
            R"([{"type":"polygon","points":[[0.0,0.0],[30.0,0.0],[30.0,20.0]]}])");
}

// The line is drawn after the arc but exported before it, and both keep the direction they were
// drawn in. The contour carries no open mark.
TEST(SketchExport, AnOpenChainWithAnArcIsExportedAsDrawn) {
  SketchManager sketch;
  ArcPtr arc = sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  EXPECT_EQ(sketch.export_entities_for_feature().dump(),
            R"([{"type":"contour","segments":[{"type":"arc","p1":[10.0,0.0],"p2":[0.0,10.0],"p3":[-10.0,0.0]}]}])");
  sketch.add_line_segment(arc->p3, sketch.add_point(-10, -20));
  EXPECT_EQ(sketch.export_entities_for_feature().dump(),
            R"([{"type":"contour","segments":[{"type":"line","p1":[-10.0,0.0],"p2":[-10.0,-20.0]},)"
            R"({"type":"arc","p1":[10.0,0.0],"p2":[0.0,10.0],"p3":[-10.0,0.0]}]}])");
}

// The first line is drawn toward the free end (0, 0). The points still run from one free end to
// the other, so that line is read backwards. Three lines give four points here, since no end is
// shared by closing.
TEST(SketchExport, AnOpenChainOfLinesIsAPolygonThroughItsEndsMarkedOpen) {
  SketchManager sketch;
  draw_line(sketch, 20, 0, 0, 0);
  draw_line(sketch, 20, 0, 20, 20);
  draw_line(sketch, 20, 20, 0, 20);
  EXPECT_EQ(sketch.export_entities_for_feature().dump(),
            R"([{"type":"polygon","points":[[0.0,0.0],[20.0,0.0],[20.0,20.0],[0.0,20.0]],"open":true}])");
}

// The lines use the very corner points of the closed polygon, which already exports that outline.
// If they were collected again, the arc's contour would gain four lines that belong to another
// shape.
TEST(SketchExport, TurnedCopyEdgesAreNotRepeatedInAContour) {
  SketchManager sketch;
  std::vector<PointPtr> corners{sketch.add_point(100, 0), sketch.add_point(110, 10), sketch.add_point(100, 20),
                                sketch.add_point(90, 10)};
  for (std::size_t i = 0; i < 4; ++i) sketch.add_line_segment(corners[i], corners[(i + 1) % 4]);
  sketch.closed_polygons.push_back(corners);
  sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  const Value records = sketch.export_entities_for_feature();
  EXPECT_EQ(record_types(records), (std::vector<std::string>{"polygon", "contour"}));
  EXPECT_EQ(segment_types(records[1]), (std::vector<std::string>{"arc"}));
}

// An empty sketch and two joined lines have no closed profile; a circle has one by itself. The
// last line ends 0.005 mm from the start, and the gap still counts as closed.
TEST(SketchExport, ClosedProfileTest) {
  SketchManager empty;
  EXPECT_FALSE(empty.has_closed_profile());

  SketchManager with_circle;
  with_circle.add_circle(with_circle.add_point(0, 0), 5);
  EXPECT_TRUE(with_circle.has_closed_profile());

  SketchManager chain;
  auto a = chain.add_point(0, 0);
  auto b = chain.add_point(30, 0);
  auto c = chain.add_point(30, 20);
  chain.add_line_segment(a, b);
  chain.add_line_segment(b, c);
  EXPECT_FALSE(chain.has_closed_profile());
  chain.add_line_segment(c, chain.add_point(0.005, 0));
  EXPECT_TRUE(chain.has_closed_profile());
}

}  // namespace
}  // namespace corvalen
