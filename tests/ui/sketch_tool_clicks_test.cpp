/*
 * Drives handle_sketch_click with scripted clicks and checks what each sketch tool leaves behind.
 * A Clicker owns the sketch, the plane and the pick state that must survive from one click to the
 * next; every click builds a fresh SketchClickState from them and hands it over together with a
 * FakeHost. The host answers picks from the same sketch through a straight-on screen, takes edges
 * and yes/no answers from fields the tests fill in beforehand, and writes the signals it receives
 * to a text log. Tests then compare the sketch, the pick state, the entry frame and that log, so
 * the order of clicks within a test matters.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include <QLabel>
#include <QWidget>

#include "sketch_screen_fixture.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/sketch_picking.h"
#include "ui/viewport/sketch_tool_clicks.h"

namespace corvalen::ui {
namespace {

// The viewport's side of a click: picks through a straight-on 2 px/mm screen, scripted edges and answers,
// and a log of the signals.
class FakeHost final : public SketchClickHost {
 public:
  // The frame is built from a pointer to the viewport, so viewport must stay declared before
  // frame: members are built in declaration order and destroyed in reverse. At 800 by 600 the
  // screen origin (400, 300) is the middle of the widget.
  explicit FakeHost(SketchManager& sketch) : sketch_(sketch), frame(&viewport) { viewport.resize(800, 600); }

  // Real screen picking against the live sketch, so a test click has to land near an entity's
  // drawn position to hit it.
  SketchEntity pick_sketch_entity(const QPoint& pos) override {
    return pick_sketch_entity_at_screen(sketch_, screen, pos);
  }
  DimensionPtr pick_dimension(const QPoint& pos) override { return pick_dimension_at_screen(sketch_, screen, pos); }
  // The mouse position is ignored: the scripted edge stays under the mouse wherever a test clicks,
  // until the test changes it.
  std::optional<std::pair<std::string, int>> pick_edge(const QPoint&) override { return edge_under_mouse; }
  // An edge with no entry in polylines gives nullopt, which is how a test plays an edge whose
  // record cannot be found.
  std::optional<Polyline> edge_polyline(const std::string& body, int index) override {
    const auto it = polylines.find({body, index});
    if (it == polylines.end()) return std::nullopt;
    return it->second;
  }
  // Counts the question before looking for an answer, so unscripted questions show up in the count
  // too. Answers are used up front to back, and an empty queue means no.
  bool prompt_over_constrained() override {
    ++questions;
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  DimensionHUDOverlay& entry_frame() override { return frame; }
  void coords_changed(double u, double v) override { log.push_back("coords " + num(u) + " " + num(v)); }
  void dimension_edit_requested(const SketchEntity& entity) override {
    log.push_back("edit requested");
    requested.push_back(entity);
  }
  // Title and message are joined as "error title: message", so one string comparison covers both.
  void sketch_error_occurred(const QString& title, const QString& message) override {
    log.push_back("error " + title.toStdString() + ": " + message.toStdString());
  }
  void click_note(const QString& message) override { log.push_back("note " + message.toStdString()); }
  void pattern_selection_changed(int selected, int total) override {
    log.push_back("pattern " + std::to_string(selected) + "/" + std::to_string(total));
  }
  void pattern_center_picked(double u, double v) override { log.push_back("centre " + num(u) + " " + num(v)); }

  // QString::number drops trailing zeros, so 0.0 is logged as "0" and 0.5 as "0.5"; expected log
  // lines must be written in that form.
  static std::string num(double x) { return QString::number(x).toStdString(); }

  // At 2 px/mm the point (15, 20) mm lands on pixel (430, 260): 400 + 2 * 15 and 300 - 2 * 20.
  SketchScreen screen = test::straight_on_screen(2.0);
  std::optional<std::pair<std::string, int>> edge_under_mouse;
  // Edge curves in model space, keyed by body name and edge index.
  std::map<std::pair<std::string, int>, Polyline> polylines;
  std::deque<bool> answers;
  int questions = 0;
  // Signals in the order they arrived; tests often compare the whole vector, so an extra signal
  // fails them as surely as a missing one.
  std::vector<std::string> log;
  std::vector<SketchEntity> requested;

 private:
  SketchManager& sketch_;

 public:
  QWidget viewport;
  DimensionHUDOverlay frame;
};

// One user at work with one tool. The picks, seeds and flags live here rather than in the click
// state because a tool's later clicks depend on what the earlier ones stored.
struct Clicker {
  SketchManager sketch;
  // The XY plane with u along x and v along y, so an edge's model x and y are its sketch
  // coordinates and an edge along z shrinks to a point.
  Value plane = Value::parse(R"({"origin": [0, 0, 0], "normal": [0, 0, 1], "x_dir": [1, 0, 0], "y_dir": [0, 1, 0]})");
  SketchEntity first;
  SketchEntity second;
  bool placing = false;
  std::vector<SketchEntity> seeds;
  bool picking_centre = false;
  // Holds a reference to sketch, so it must stay declared after it.
  FakeHost host{sketch};

  // A name the tools do not know is taken as the select tool.
  explicit Clicker(const char* tool = "select") {
    sketch.active_tool = sketch_tool_of(std::string_view(tool)).value_or(SketchTool::select);
  }

  // Passes the sketch position exactly as given but the pixel rounded to whole numbers, which is
  // half a millimetre at 2 px/mm: (0.3, 0.4) keeps its coordinates while its pixel (400.6, 299.2)
  // becomes (401, 299). The optional can be dereferenced unchecked because the straight-on screen
  // maps every point.
  void click(double u, double v) {
    const QPointF screen = *host.screen.to_screen({u, v});
    SketchClickState state{sketch, plane, {u, v}, screen.toPoint(), first, second, placing, seeds, picking_centre};
    handle_sketch_click(state, host);
  }
};

// Each case clicks (0, 0) and then the listed second point, and counts what is in the sketch. A
// refused shape must also take back the point of its first click, hence the rows of zeros.
TEST(SketchToolClicks, TwoClickShapesAndTheirThresholds) {
  // The counts are totals for the sketch after the second click; pending says whether a start
  // point is still waiting. A finished line is the one case that leaves it set, because its end
  // starts the next line. The rows at exactly 0.5 mm, such as the slot to (0.3, 0.4), show that
  // this length is still too small.
  const struct {
    const char* what;
    const char* tool;
    UV second;
    std::size_t shapes, points, lines;
    bool pending;
  } cases[] = {
      {"rectangle", "rect", {20, 10}, 1, 4, 4, false},
      {"rectangle sharing the first u", "rect", {0, 10}, 0, 0, 0, false},
      {"rectangle sharing the first v", "rect", {20, 0}, 0, 0, 0, false},
      {"centre rectangle", "center_rect", {10, 5}, 1, 6, 4, false},
      {"centre rectangle sharing the first v", "center_rect", {10, 0}, 0, 0, 0, false},
      {"circle", "circle", {0, 10}, 1, 1, 0, false},
      {"circle of radius 0.5", "circle", {0.5, 0}, 0, 0, 0, false},
      {"slot", "slot", {20, 0}, 1, 2, 0, false},
      {"slot 0.5 long", "slot", {0.3, 0.4}, 0, 0, 0, false},
      {"polygon", "polygon", {10, 0}, 1, 7, 6, false},
      {"polygon on its centre", "polygon", {0, 0}, 0, 0, 0, false},
      {"ellipse on its centre", "ellipse", {0, 0}, 1, 1, 0, false},
      {"line", "line", {10, 5}, 0, 2, 1, true},
      {"zero-length line", "line", {0, 0}, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    Clicker k(c.tool);
    k.click(0, 0);
    // A start point must be waiting after the first click, or the second one would be tested as
    // another first click.
    ASSERT_TRUE(k.sketch.temp_start_point) << c.what;
    k.click(c.second.u, c.second.v);
    const SketchManager& s = k.sketch;
    // Sums the shape kinds, so a tool that made a shape of the wrong kind would still pass here;
    // the point and line counts narrow that down.
    const std::size_t shapes = s.rects.size() + s.center_rects.size() + s.circles.size() + s.slots.size() +
                               s.polygons.size() + s.ellipses.size();
    EXPECT_EQ(shapes, c.shapes) << c.what;
    EXPECT_EQ(s.points.size(), c.points) << c.what;
    EXPECT_EQ(s.lines.size(), c.lines) << c.what;
    EXPECT_EQ(s.temp_start_point != nullptr, c.pending) << c.what;
    // Undo takes every clicked point away with its shape.
    while (k.sketch.undo()) {
    }
    EXPECT_TRUE(k.sketch.points.empty()) << c.what << ": " << k.sketch.points.size() << " points after undo";
  }
  // Both clicks on one spot give no extent in u or v, yet the ellipse is kept with a radius of 1.0
  // each way instead of being refused like the polygon.
  Clicker ellipse("ellipse");
  ellipse.click(0, 0);
  ellipse.click(0, 0);
  ASSERT_EQ(ellipse.sketch.ellipses.size(), 1u);
  EXPECT_DOUBLE_EQ(ellipse.sketch.ellipses[0]->radius_x, 1.0);
  EXPECT_DOUBLE_EQ(ellipse.sketch.ellipses[0]->radius_y, 1.0);
  Clicker circle("circle");
  circle.click(5, 5);
  circle.click(5, 15);
  ASSERT_EQ(circle.sketch.circles.size(), 1u);
  // From (5, 5) to (5, 15) is 10 mm, so the second click sets the radius, not the diameter.
  EXPECT_DOUBLE_EQ(circle.sketch.circles[0]->radius, 10.0);
  EXPECT_EQ(circle.sketch.circles[0]->center, circle.sketch.points[0]);
}

// Points are compared as pointers, not by coordinates: two points at the same place would look
// joined but would move apart when one is edited.
TEST(SketchToolClicks, LineChainsSharePoints) {
  Clicker k("line");
  k.click(0, 0);
  k.click(10, 0);
  k.click(10, 10);
  ASSERT_EQ(k.sketch.lines.size(), 2u);
  EXPECT_EQ(k.sketch.lines[0]->p2, k.sketch.lines[1]->p1);
  // Two separate lines would need four points; three shows that the middle one is shared.
  EXPECT_EQ(k.sketch.points.size(), 3u);
  EXPECT_EQ(k.sketch.temp_start_point, k.sketch.points.back());
  EXPECT_TRUE(k.sketch.arcs.empty());
  // Back on the chain's start: the last line ends on that very point, and an arc drawn on from a line's
  // end starts on it.
  k.click(0, 0);
  ASSERT_EQ(k.sketch.lines.size(), 3u);
  EXPECT_EQ(k.sketch.lines[2]->p2, k.sketch.lines[0]->p1);
  EXPECT_EQ(k.sketch.points.size(), 3u);
  // The previous click closed the loop and left the chain's start point as the new pending start,
  // so clicking there again would give a zero-length line.
  k.click(0, 0);  // on its own last point: the chain ends, and says so
  EXPECT_FALSE(k.sketch.temp_start_point);
  EXPECT_EQ(k.host.log.back(),
            "note Line chain ended: the click landed on its last point. Click elsewhere to start a new line.");
}

// A line clicked from a rectangle's corner starts on that corner's point, and so follows its size edits.
TEST(SketchToolClicks, ALineFromARectanglesCornerSharesIt) {
  Clicker k("rect");
  k.click(0, 0);
  k.click(20, 10);
  ASSERT_EQ(k.sketch.rects.size(), 1u);
  // The rectangle is complete, so no pending point is carried into the line tool.
  k.sketch.active_tool = SketchTool::line;
  k.click(20, 10);
  k.click(40, 30);
  // Four sides of the rectangle plus the new line.
  ASSERT_EQ(k.sketch.lines.size(), 5u);
  const LinePtr& line = k.sketch.lines.back();
  // Index 2 is the corner at (20, 10), opposite the first click.
  EXPECT_EQ(line->p1, k.sketch.rects[0]->points[2]);
  // Widening from 20 to 30 moves that corner from (20, 10) to (30, 10), and the line's start has
  // to go with it.
  ASSERT_TRUE(k.sketch.update_rect_dimensions(k.sketch.rects[0], 30.0, 10.0));
  EXPECT_DOUBLE_EQ(line->p1->u, 30.0);
  EXPECT_DOUBLE_EQ(line->p1->v, 10.0);
}

// Start, a point on the arc, end: one arc through the three clicked points, exported as one arc
// segment of a contour, and nothing pending after it.
TEST(SketchToolClicks, ThreeArcClicksMakeOneArc) {
  // The three clicks lie on a circle of radius 10 about (0, 0), which gives the centre and radius
  // checked below.
  Clicker k("arc");
  k.click(10, 0);
  EXPECT_TRUE(k.sketch.temp_start_point);
  k.click(0, 10);
  EXPECT_TRUE(k.sketch.temp_through_point);
  EXPECT_TRUE(k.sketch.arcs.empty());
  k.click(-10, 0);
  ASSERT_EQ(k.sketch.arcs.size(), 1u);
  EXPECT_TRUE(k.sketch.lines.empty());
  EXPECT_FALSE(k.sketch.temp_start_point);
  EXPECT_FALSE(k.sketch.temp_through_point);
  EXPECT_TRUE(k.host.log.empty());
  const ArcPtr arc = k.sketch.arcs[0];
  // The sketch holds exactly the arc's own points, in click order: start, point on the arc, end.
  EXPECT_EQ(k.sketch.points, (std::vector<PointPtr>{arc->p1, arc->p2, arc->p3}));
  EXPECT_NEAR(arc->radius(), 10.0, 1e-9);
  EXPECT_NEAR(arc->center().u, 0.0, 1e-9);
  EXPECT_NEAR(arc->center().v, 0.0, 1e-9);
  const Value pair_10_0 = Value::array({10.0, 0.0});
  EXPECT_EQ(k.sketch.export_entities_for_feature(),
            Value::array({{{"type", "contour"},
                           {"segments", Value::array({{{"type", "arc"},
                                                       {"p1", pair_10_0},
                                                       {"p2", Value::array({0.0, 10.0})},
                                                       {"p3", Value::array({-10.0, 0.0})}}})}}}));
  // One undo takes the arc away with its three points.
  ASSERT_TRUE(k.sketch.undo());
  EXPECT_TRUE(k.sketch.arcs.empty());
  EXPECT_TRUE(k.sketch.points.empty());
}

// Clicks that would give no arc: a second click on the start places nothing and says why, an end on the
// line through the first two points (or on one of them) is refused in words, and the arc waits for another end.
TEST(SketchToolClicks, ArcClicksThatGiveNoArc) {
  const std::string refusal =
      "error Cannot Create Arc: An arc needs three separate points that do not lie on one line: click its end off the "
      "line through the first two.";
  const struct {
    const char* what;
    // Each end is tried after a start at (0, 0) and a point on the arc at (10, 0), so the line to
    // avoid is v = 0. The last row is 1e-9 mm off it: the check needs a tolerance, since an exact
    // test would accept it and give an enormous radius.
    UV end;
  } refused[] = {{"on the line beyond", {20, 0}}, {"between", {5, 0}}, {"on the start", {0, 0}},
                 {"on the point on the arc", {10, 0}}, {"a hair off the line", {20, 1e-9}}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    Clicker k("arc");
    k.click(0, 0);
    k.click(0.3, 0.3);  // within 0.5 mm of the start: no point placed
    EXPECT_FALSE(k.sketch.temp_through_point);
    k.click(10, 0);
    k.click(c.end.u, c.end.v);
    EXPECT_TRUE(k.sketch.arcs.empty());
    // The refused end leaves no stray point; just the start and the point on the arc remain.
    EXPECT_EQ(k.sketch.points.size(), 2u);
    EXPECT_EQ(k.host.log, (std::vector<std::string>{
                              "note No point on the arc placed: the click snapped too close to the first click "
                              "(clicks snap to sketch points within 6 mm and to the 5 mm grid). Click farther away.",
                              refusal}));
    // The first two clicks are still pending, so a single good end completes the arc. Through (0,
    // 0), (10, 0) and (5, 5) the centre is (5, 0) and the radius 5.
    k.click(5, 5);
    ASSERT_EQ(k.sketch.arcs.size(), 1u);
    EXPECT_NEAR(k.sketch.arcs[0]->radius(), 5.0, 1e-9);
  }
}

// Undo steps back one pending click at a time; Escape or a tool change forgets both.
TEST(SketchToolClicks, PendingArcClicksUndoOneByOne) {
  Clicker k("arc");
  k.click(0, 0);
  k.click(10, 10);
  // Takes back the point on the arc and keeps the start, so the next click sets a point on the arc
  // again.
  ASSERT_TRUE(k.sketch.undo());
  EXPECT_FALSE(k.sketch.temp_through_point);
  EXPECT_TRUE(k.sketch.temp_start_point);
  EXPECT_EQ(k.sketch.points.size(), 1u);
  k.click(10, 10);
  k.sketch.clear_pending_clicks();
  k.click(50, 50);  // a new start, not the end of the forgotten arc
  EXPECT_TRUE(k.sketch.arcs.empty());
  EXPECT_FALSE(k.sketch.temp_through_point);
  EXPECT_EQ(k.sketch.temp_start_point, k.sketch.points.back());
  // A start dropped on its own takes its point on the arc along at the next click.
  k.click(60, 60);
  // Leaves a point on the arc waiting without a start. The click at (70, 50) must become a new
  // start and drop that leftover; otherwise (80, 60) would count as the end and make an arc out of
  // unrelated clicks.
  k.sketch.temp_start_point = nullptr;
  k.click(70, 50);
  k.click(80, 60);
  EXPECT_TRUE(k.sketch.arcs.empty());
  EXPECT_EQ(k.sketch.temp_through_point, k.sketch.points.back());
}

// Text needs one click, so a second click on the same spot adds a second text and nothing stays
// pending.
TEST(SketchToolClicks, TextAndToolsThatDoNothing) {
  Clicker text("text");
  text.click(5, 5);
  text.click(5, 5);
  ASSERT_EQ(text.sketch.texts.size(), 2u);
  EXPECT_EQ(text.sketch.texts[0]->text, "CORVALEN");
  EXPECT_DOUBLE_EQ(text.sketch.texts[0]->font_size, 15.0);
  EXPECT_EQ(text.sketch.texts[0]->center, text.sketch.points[0]);
  EXPECT_FALSE(text.sketch.temp_start_point);

  // The project tool is idle here because no edge has been put under the mouse.
  for (const char* tool : {"select", "no_such_tool", "project"}) {
    Clicker k(tool);
    k.click(5, 5);
    EXPECT_TRUE(k.sketch.points.empty()) << tool;
    EXPECT_TRUE(k.host.log.empty()) << tool;
  }
}

TEST(SketchToolClicks, FilletOpensTheRadiusFrameAtTheFilletOrSaysWhy) {
  Clicker k("fillet");
  k.sketch.add_rectangle(k.sketch.add_point(0, 0), k.sketch.add_point(40, 20));
  // The corner is at (0, 0); the fillet adds an arc there and the frame opens on that arc, placed
  // at its middle point p2.
  k.click(0, 0);
  ASSERT_EQ(k.sketch.arcs.size(), 1u);
  EXPECT_FALSE(k.host.frame.isHidden());
  EXPECT_EQ(k.host.frame.title_lbl->text(), "FILLET / ARC RADIUS");
  EXPECT_EQ(k.host.frame.target_entity, SketchEntity{k.sketch.arcs[0]});
  ASSERT_TRUE(k.host.frame.target_pos_uv.has_value());
  EXPECT_DOUBLE_EQ(k.host.frame.target_pos_uv->u, k.sketch.arcs[0]->p2->u);
  EXPECT_DOUBLE_EQ(k.host.frame.target_pos_uv->v, k.sketch.arcs[0]->p2->v);
  EXPECT_EQ(k.host.log, (std::vector<std::string>{"coords 0 0"}));

  k.click(100, 100);
  // The first click logged its coordinates; the failed one adds an error and no coordinates.
  ASSERT_EQ(k.host.log.size(), 2u);
  EXPECT_EQ(k.host.log[1], "error Cannot Create Sketch Fillet: No sharp corner vertex found near click point. Click "
                           "directly on a corner where two sketch lines meet.");
  // An empty reason falls back to a general sentence, so the user never sees a blank message.
  EXPECT_EQ(fillet_refusal_message("").toStdString(),
            "Cannot create sketch fillet here: click directly on a sharp corner vertex where two sketch lines meet.");
}

TEST(SketchToolClicks, ProjectionOfTheEdgeUnderTheMouse) {
  Clicker k("project");
  k.host.polylines[{"Body", 3}] = {{0, 0, 0}, {10, 0, 0}};
  k.host.polylines[{"Body", 4}] = {{5, 5, 0}, {5, 5, 30}};  // seen end-on from the XY plane
  k.click(50, 50);
  // With no edge under the mouse the click does nothing, even though the host knows two polylines.
  EXPECT_TRUE(k.sketch.lines.empty());
  k.host.edge_under_mouse = {"Body", 3};
  k.click(50, 50);
  ASSERT_EQ(k.sketch.lines.size(), 1u);
  EXPECT_TRUE(k.sketch.lines[0]->is_projected);
  // The source id is the body name and the edge index joined by a colon.
  EXPECT_EQ(k.sketch.lines[0]->source_edge_id, "Body:3");
  k.host.edge_under_mouse = {"Body", 4};
  k.click(50, 50);
  // An edge that would project to a point adds no line, and the empty log at the end shows that
  // this tool stays silent about it, unlike the dimension tool.
  EXPECT_EQ(k.sketch.lines.size(), 1u);
  k.host.edge_under_mouse = {"Body", 9};  // no such edge record
  k.click(50, 50);
  EXPECT_EQ(k.sketch.lines.size(), 1u);
  EXPECT_TRUE(k.host.log.empty());
}

TEST(SketchToolClicks, PatternSeedsToggleByShape) {
  Clicker k("grid_pattern");
  const RectPtr rect = k.sketch.add_rectangle(k.sketch.add_point(0, 0), k.sketch.add_point(40, 20));
  const CirclePtr circle = k.sketch.add_circle(k.sketch.add_point(100, 0), 10);
  k.sketch.add_point(-60, -60);
  // The projected line is put together by hand and pushed straight into the sketch's lists, with
  // no host edge behind it.
  auto p1 = std::make_shared<SketchPoint>(-50, 50, true, true);
  auto p2 = std::make_shared<SketchPoint>(50, 50, true, true);
  k.sketch.points.insert(k.sketch.points.end(), {p1, p2});
  k.sketch.lines.push_back(std::make_shared<SketchLine>(p1, p2, true, true, "Body:0"));

  k.click(40, 20);  // a corner selects its rectangle
  EXPECT_EQ(k.seeds, (std::vector<SketchEntity>{rect}));
  k.click(110, 0);
  EXPECT_EQ(k.seeds, (std::vector<SketchEntity>{rect, circle}));
  k.click(20, 0);  // an edge toggles the rectangle off again
  EXPECT_EQ(k.seeds, (std::vector<SketchEntity>{circle}));
  k.click(-60, -60);  // a free point
  k.click(0, 50);     // a projected line
  k.click(-150, 150);  // nothing
  EXPECT_EQ(k.seeds, (std::vector<SketchEntity>{circle}));
  // The total is 2 because the free point and the projected line cannot be seeds. The last three
  // clicks changed nothing, so they sent no signal.
  EXPECT_EQ(k.host.log, (std::vector<std::string>{"pattern 1/2", "pattern 2/2", "pattern 1/2"}));

  // Seeds of an undone sketch state are dropped before the toggle.
  k.seeds.push_back(std::make_shared<SketchCircle>(k.sketch.add_point(0, 0), 1));
  k.click(20, 0);
  // The stale circle is gone, the valid one keeps its place and the rectangle is added at the end.
  EXPECT_EQ(k.seeds, (std::vector<SketchEntity>{circle, rect}));
}

TEST(SketchToolClicks, CircularPatternCentrePick) {
  const struct {
    const char* what;
    // A click position in sketch mm. The free point case clicks 1 mm below (-60, -60), two pixels
    // away, and must report the point's own coordinates rather than the click's.
    UV click;
    std::string expected;
  } cases[] = {
      {"a circle gives its centre", {110, 0}, "centre 100 0"},
      {"a rectangle corner: the corner itself", {40, 20}, "centre 40 20"},
      {"a rectangle edge is a line: the snapped point", {20, 0.5}, "centre 20 0.5"},
      {"a free point gives itself", {-60, -61}, "centre -60 -60"},
      {"empty space: the snapped point", {-150, 150}, "centre -150 150"},
  };
  for (const auto& c : cases) {
    Clicker k("circular_pattern");
    k.sketch.add_rectangle(k.sketch.add_point(0, 0), k.sketch.add_point(40, 20));
    k.sketch.add_circle(k.sketch.add_point(100, 0), 10);
    k.sketch.add_point(-60, -60);
    k.picking_centre = true;
    k.click(c.click.u, c.click.v);
    // Picking the centre is good for one click: the flag is cleared whether or not an entity was
    // hit, and the seeds stay as they were.
    EXPECT_FALSE(k.picking_centre) << c.what;
    EXPECT_EQ(k.host.log, (std::vector<std::string>{c.expected})) << c.what;
    EXPECT_TRUE(k.seeds.empty()) << c.what;
  }
}

TEST(SketchDimensionTool, OneEntityTwiceSizesIt) {
  Clicker k("dimension");
  const LinePtr line = k.sketch.add_line_segment(k.sketch.add_point(0, 0), k.sketch.add_point(30, 0));
  // The first pick is stored and announced, but the frame stays hidden, since a second entity may
  // still follow.
  k.click(15, 0);
  EXPECT_EQ(k.first, SketchEntity{line});
  EXPECT_EQ(k.host.log, (std::vector<std::string>{"edit requested"}));
  EXPECT_TRUE(k.host.frame.isHidden());
  // One millimetre, or two pixels, off the line still picks it, which makes this the second click
  // on the same entity. The frame opens where this click landed, hence v = 1.
  k.click(15, 1);
  EXPECT_TRUE(is_empty(k.first));
  EXPECT_FALSE(k.host.frame.isHidden());
  EXPECT_EQ(k.host.frame.title_lbl->text(), "LINE LENGTH");
  EXPECT_EQ(k.host.frame.target_entity, SketchEntity{line});
  EXPECT_DOUBLE_EQ(k.host.frame.target_pos_uv->v, 1.0);

  // Entity, then a click on nothing: the same.
  Clicker empty_second("dimension");
  const CirclePtr circle = empty_second.sketch.add_circle(empty_second.sketch.add_point(0, 0), 10);
  // On the circle's rim; the next click at (60, 60) is far from it and hits nothing.
  empty_second.click(10, 0);
  empty_second.click(60, 60);
  EXPECT_EQ(empty_second.host.frame.target_entity, SketchEntity{circle});
  EXPECT_EQ(empty_second.host.frame.title_lbl->text(), "CIRCLE DIAMETER");
}

TEST(SketchDimensionTool, TwoEntitiesThenAnyClickPlacesTheDistance) {
  Clicker k("dimension");
  const LinePtr a = k.sketch.add_line_segment(k.sketch.add_point(0, 0), k.sketch.add_point(30, 0));
  const PointPtr p = k.sketch.add_point(15, 20);
  k.click(10, 0);
  k.click(15, 20);
  EXPECT_EQ(k.second, SketchEntity{p});
  // With two different entities picked, the tool waits for a third click that just gives the
  // label's position, so the frame is not open yet.
  EXPECT_TRUE(k.placing);
  EXPECT_TRUE(k.host.frame.isHidden());
  k.click(40, 10);
  // All the pick state is cleared when the frame opens, so the next click starts a new dimension.
  EXPECT_TRUE(is_empty(k.first) && is_empty(k.second) && !k.placing);
  ASSERT_TRUE(k.host.frame.target_pair.has_value());
  EXPECT_EQ(k.host.frame.target_pair->first, SketchEntity{a});
  EXPECT_EQ(k.host.frame.target_pair->second, SketchEntity{p});
  EXPECT_EQ(k.host.frame.title_lbl->text(), "DISTANCE BETWEEN ENTITIES");
  EXPECT_EQ(k.host.frame.spinboxes.at(0).first, "distance");
  EXPECT_DOUBLE_EQ(k.host.frame.target_pos_uv->u, 40.0);
}

TEST(SketchDimensionTool, ALabelClickOpensItAndForgetsThePicks) {
  Clicker k("dimension");
  const LinePtr line = k.sketch.add_line_segment(k.sketch.add_point(0, 0), k.sketch.add_point(30, 0));
  // The label sits at (15, -20), well clear of the line, so the second click can hit the label
  // alone.
  const DimensionPtr dim = k.sketch.add_dimension(line, {}, 30, false, "line_l", UV{15, -20});
  k.click(15, 0);
  ASSERT_FALSE(is_empty(k.first));
  k.click(15, -20);
  EXPECT_TRUE(is_empty(k.first));
  EXPECT_EQ(k.host.frame.target_dimension, dim);
  EXPECT_EQ(k.host.frame.title_lbl->text(), "EDIT DIMENSION");
}

TEST(SketchDimensionTool, OverConstrainedPicksAskFirst) {
  for (const bool yes : {true, false}) {
    Clicker k("dimension");
    // Adds a fixed horizontal line from u = 0 to 40 at the given v. With neither end free to move,
    // a dimension on it has nothing left to drive.
    auto fixed_line = [&k](double v) {
      auto p1 = std::make_shared<SketchPoint>(0, v, true, true);
      auto p2 = std::make_shared<SketchPoint>(40, v, true, true);
      k.sketch.points.insert(k.sketch.points.end(), {p1, p2});
      auto line = std::make_shared<SketchLine>(p1, p2, true, true, "Body:1");
      k.sketch.lines.push_back(line);
      return line;
    };
    const LinePtr low = fixed_line(0);
    const LinePtr high = fixed_line(30);
    // Two answers for two questions: one for the pair and one for the single line.
    k.host.answers = {yes, yes};
    k.click(20, 0);
    k.click(20, 30);
    k.click(50, 15);  // the pair cannot drive
    EXPECT_EQ(k.host.questions, 1);
    EXPECT_TRUE(k.host.frame.isHidden());
    k.click(20, 0);
    k.click(20, 0);  // a fixed line's own length cannot drive either
    EXPECT_EQ(k.host.questions, 2);
    EXPECT_TRUE(k.host.frame.isHidden());
    if (!yes) {
      // Answering no drops the dimension altogether, and the picks with it: the later clicks on
      // the low line still count as a fresh start.
      EXPECT_TRUE(k.sketch.dimensions.empty());
      continue;
    }
    ASSERT_EQ(k.sketch.dimensions.size(), 2u);
    const SketchDimension& pair = *k.sketch.dimensions[0];
    // After a yes the dimension is kept as a driven one that shows the measured value: 30 between
    // lines at v = 0 and v = 30, and 40 for the length of the single line.
    EXPECT_TRUE(pair.is_driven);
    EXPECT_EQ(pair.dim_type, "distance");
    EXPECT_DOUBLE_EQ(pair.value, 30.0);
    EXPECT_DOUBLE_EQ(pair.pos.u, 50.0);
    EXPECT_EQ(pair.entity1, SketchEntity{low});
    EXPECT_EQ(pair.entity2, SketchEntity{high});
    const SketchDimension& single = *k.sketch.dimensions[1];
    EXPECT_EQ(single.dim_type, "line_l");
    EXPECT_TRUE(single.is_driven);
    EXPECT_DOUBLE_EQ(single.value, 40.0);
  }
}

TEST(SketchDimensionTool, AnEdgeUnderTheMouseIsProjectedFirst) {
  Clicker k("dimension");
  k.host.polylines[{"Body", 2}] = {{0, 0, 0}, {10, 0, 0}};
  k.host.polylines[{"Body", 5}] = {{5, 5, 0}, {5, 5, 30}};
  k.host.edge_under_mouse = {"Body", 5};
  // An edge seen end-on is refused with an error and leaves no first pick behind.
  k.click(80, 80);
  EXPECT_TRUE(k.sketch.lines.empty());
  EXPECT_TRUE(is_empty(k.first));
  EXPECT_EQ(k.host.log, (std::vector<std::string>{std::string("error ") + end_on_edge_title + ": " +
                                                  end_on_edge_message}));

  k.host.log.clear();
  k.host.edge_under_mouse = {"Body", 2};
  // The projected line runs from (0, 0) to (10, 0), far from this click, so the pick must come
  // from the edge under the mouse and not from the click position.
  k.click(80, 80);
  ASSERT_EQ(k.sketch.lines.size(), 1u);
  EXPECT_EQ(k.first, SketchEntity{k.sketch.lines[0]});
  EXPECT_EQ(k.host.log, (std::vector<std::string>{"edit requested"}));
}

TEST(SketchDimensionTool, PicksAnUndoTookAwayAreForgotten) {
  Clicker k("dimension");
  k.sketch.add_line_segment(k.sketch.add_point(0, 0), k.sketch.add_point(30, 0));
  const CirclePtr circle = k.sketch.add_circle(k.sketch.add_point(100, 0), 10);
  k.click(110, 0);
  ASSERT_EQ(k.first, SketchEntity{circle});
  ASSERT_TRUE(k.sketch.undo());  // the circle goes
  // If the vanished circle were still held as the first pick, this line would become the second
  // and the tool would wait for a label position.
  k.click(15, 0);                // the line becomes the first pick, not the second
  // The undo must have removed just the circle; without the line the click would have nothing to
  // pick.
  ASSERT_EQ(k.sketch.lines.size(), 1u);
  EXPECT_EQ(k.first, SketchEntity{k.sketch.lines[0]});
  EXPECT_TRUE(is_empty(k.second));
  EXPECT_FALSE(k.placing);
}

}  // namespace
}  // namespace corvalen::ui
