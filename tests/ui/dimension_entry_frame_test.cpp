/*
 * Drives the dimension entry frame as a user would: open it on a shape, a pair of shapes or an
 * existing dimension, type a value, commit, then inspect the sketch. FrameFixture supplies the
 * window, viewport and sketch, and the frame works on the sketch and target it was last opened
 * with. A commit that succeeds hides the frame and emits applied. A refused one emits
 * edit_refused, leaves the sketch and its undo stack alone and keeps the frame open. Other tests
 * cover titles, placement, key handling, stale targets and layout.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "support/artifacts.h"
#include "ui/viewport/dimension_entry_frame.h"

namespace corvalen::ui {
namespace {

// Stands in for the main window: records every key that reaches it.
class KeyRecorder : public QWidget {
 public:
  // Qt hands a key event that a child ignores on to its parent, so an entry here means the frame
  // let that key through.
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// The window owns the viewport and the viewport owns the frame, so the raw pointers need no
// delete. The window must stay the first member, because the initialisers after it use its
// address.
struct FrameFixture {
  KeyRecorder window;
  QWidget* viewport = new QWidget(&window);
  DimensionHUDOverlay* frame = new DimensionHUDOverlay(viewport);
  SketchManager sketch;

  FrameFixture() {
    // The placement test's expected positions are worked out from this 800 by 600 area.
    window.resize(800, 600);
    viewport->resize(800, 600);
  }

  // Looks a field up by its key in the frame's current list. The result is null for a key that is
  // not shown, and it goes stale at the next opening, which builds new fields, so callers look it
  // up afresh.
  QDoubleSpinBox* spin(const std::string& key) const {
    for (const auto& [name, box] : frame->spinboxes)
      if (name == key) return box;
    return nullptr;
  }
  // Sets the number without sending keys, so nothing is committed until commit() is called. The
  // key must be one of the fields now shown.
  void type(const std::string& key, double value) { spin(key)->setValue(value); }
  std::vector<std::string> keys() const {
    std::vector<std::string> result;
    for (const auto& field : frame->spinboxes) result.push_back(field.first);
    return result;
  }
  // The title is blue for a dimension that drives the geometry and another colour for a driven
  // one, so the style sheet text is enough to tell the two apart.
  bool title_is_blue() const { return frame->title_lbl->styleSheet().contains("#00b4d8"); }
};

// Adds a horizontal line from (0, v) to (40, v) that the frame treats as a body edge which cannot
// move. It goes straight into the sketch's lists instead of through the add methods the other
// shapes use, so its points must be added along with it.
LinePtr fixed_line(SketchManager& sketch, double v) {
  auto p1 = std::make_shared<SketchPoint>(0, v, true, true);
  auto p2 = std::make_shared<SketchPoint>(40, v, true, true);
  sketch.points.insert(sketch.points.end(), {p1, p2});
  auto line = std::make_shared<SketchLine>(p1, p2, true, true, "Body:1");
  sketch.lines.push_back(line);
  return line;
}

// One frame is reopened for each case in turn, so the key comparison also shows that the fields of
// the previous shape are gone.
TEST(DimensionEntryFrame, TitlesAndFieldsForOneEntity) {
  FrameFixture f;
  const RectPtr rect = f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
  const CenterRectPtr crect = f.sketch.add_center_rectangle(f.sketch.add_point(100, 0), f.sketch.add_point(110, 5));
  const CirclePtr circle = f.sketch.add_circle(f.sketch.add_point(-50, 0), 7.5);
  const LinePtr line = f.sketch.add_line_segment(f.sketch.add_point(0, 50), f.sketch.add_point(12.345, 50));
  const ArcPtr arc = f.sketch.add_arc(f.sketch.add_point(0, -30), f.sketch.add_point(10, -20), f.sketch.add_point(20, -30));
  const LinePtr fixed = fixed_line(f.sketch, 80);
  // Expected values follow from the points above: the centre rectangle reaches 10 and 5 from its
  // centre, giving 20 by 10; radius 7.5 gives diameter 15; the arc's three points lie on a circle
  // of radius 10 about (10, -30); and 12.345 is shown to two decimals as 12.35.
  const struct {
    const char* what;
    SketchEntity entity;
    const char* title;
    std::vector<std::string> keys;
    std::vector<double> values;
    const char* focus;
    bool driven_checked;
  } cases[] = {
      {"rectangle", rect, "RECTANGLE DIMENSIONS", {"rect_w", "rect_h"}, {40, 20}, "rect_w", false},
      {"rectangle by its upright edge", rect->lines[1], "RECTANGLE DIMENSIONS", {"rect_w", "rect_h"}, {40, 20},
       "rect_h", false},
      {"centre rectangle", crect, "CENTER RECTANGLE", {"rect_w", "rect_h"}, {20, 10}, "rect_w", false},
      {"circle", circle, "CIRCLE DIAMETER", {"circle_d"}, {15}, "circle_d", false},
      {"line", line, "LINE LENGTH", {"line_l"}, {12.35}, "line_l", false},
      {"arc", arc, "FILLET / ARC RADIUS", {"arc_r"}, {10}, "arc_r", false},
      {"fixed line", fixed, "LINE LENGTH", {"line_l"}, {40}, "line_l", true},
  };
  for (const auto& c : cases) {
    f.frame->show_for_entity(c.entity, f.sketch, {100, 100}, UV{1, 2});
    EXPECT_FALSE(f.frame->isHidden()) << c.what;
    EXPECT_EQ(f.frame->title_lbl->text().toStdString(), c.title) << c.what;
    EXPECT_EQ(f.keys(), c.keys) << c.what;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_DOUBLE_EQ(f.frame->spinboxes[i].second->value(), c.values[i]) << c.what;
    EXPECT_EQ(f.frame->spinboxes[0].second->suffix(), " mm") << c.what;
    EXPECT_EQ(f.frame->chk_driven->isChecked(), c.driven_checked) << c.what;
    // A line that cannot move can only be measured, so its box is ticked and locked; for the other
    // shapes the user may choose.
    EXPECT_EQ(f.frame->chk_driven->isEnabled(), !c.driven_checked) << c.what;
    // Focus may sit on the spin box or on the line edit inside it, so both count.
    QWidget* focused = f.frame->focusWidget();
    EXPECT_TRUE(focused == f.spin(c.focus) || f.spin(c.focus)->isAncestorOf(focused)) << c.what;
  }
  f.frame->show_for_entity(arc, f.sketch, {100, 100});
  // The smallest value allowed depends on the kind of shape: 0.1 for an arc radius, 0.5 for a
  // circle diameter.
  EXPECT_DOUBLE_EQ(f.frame->spinboxes[0].second->minimum(), 0.1);
  EXPECT_DOUBLE_EQ(f.frame->target_pos_uv->u, 10.0);  // no position given: the arc's middle point
  f.frame->show_for_entity(circle, f.sketch, {100, 100});
  EXPECT_DOUBLE_EQ(f.frame->spinboxes[0].second->minimum(), 0.5);
}

// Walks through the pairings in order of freedom: two movable shapes, one movable and one fixed,
// then two fixed. The title, its colour and the check box must agree in each.
TEST(DimensionEntryFrame, TitlesForPairsAndDimensions) {
  FrameFixture f;
  const LinePtr a = f.sketch.add_line_segment(f.sketch.add_point(0, 0), f.sketch.add_point(30, 0));
  const PointPtr p = f.sketch.add_point(10, 20);
  const LinePtr edge = fixed_line(f.sketch, 50);
  const LinePtr edge2 = fixed_line(f.sketch, 60);

  // The distance passed in is rounded for display, so 20.004 reads as 20.00.
  f.frame->show_for_entity_pair(a, p, 20.004, f.sketch, {10, 10});
  EXPECT_EQ(f.frame->title_lbl->text(), "DISTANCE BETWEEN ENTITIES");
  EXPECT_TRUE(f.title_is_blue());
  EXPECT_EQ(f.keys(), (std::vector<std::string>{"distance"}));
  EXPECT_DOUBLE_EQ(f.spin("distance")->value(), 20.0);
  EXPECT_FALSE(f.frame->chk_driven->isChecked());

  f.frame->show_for_entity_pair(a, edge, 50, f.sketch, {10, 10});
  EXPECT_EQ(f.frame->title_lbl->text(), "DISTANCE TO BODY EDGE");
  // Ticking the box by hand runs the toggle handler, which swaps the title; clearing it must bring
  // back the title of this opening and not a general one.
  f.frame->chk_driven->setChecked(true);
  EXPECT_EQ(f.frame->title_lbl->text(), "DRIVEN DIMENSION (REFERENCE)");
  EXPECT_FALSE(f.title_is_blue());
  f.frame->chk_driven->setChecked(false);
  EXPECT_EQ(f.frame->title_lbl->text(), "DISTANCE TO BODY EDGE");

  // Neither edge can move, so a driving distance is impossible and the frame opens already ticked
  // and locked.
  f.frame->show_for_entity_pair(edge, edge2, 10, f.sketch, {10, 10});
  EXPECT_EQ(f.frame->title_lbl->text(), "OVER-CONSTRAINED • DRIVEN DIMENSION");
  EXPECT_FALSE(f.title_is_blue());
  EXPECT_TRUE(f.frame->chk_driven->isChecked());
  EXPECT_FALSE(f.frame->chk_driven->isEnabled());
  // The opening sets the check box without its toggle handler: the title stays.
  EXPECT_NE(f.frame->title_lbl->text(), "DRIVEN DIMENSION (REFERENCE)");

  const DimensionPtr driving = f.sketch.add_dimension(a, {}, 30, false, "line_l", UV{15, -10});
  const DimensionPtr driven = f.sketch.add_dimension(a, p, 20, true, "distance", UV{15, 10});
  // Both ends are fixed, which is what locks the check box below; the driven dimension before it
  // has a movable line and can still be made driving.
  const DimensionPtr reference = f.sketch.add_dimension(edge, edge2, 10, true, "distance", UV{15, 55});
  const struct {
    DimensionPtr dim;
    const char* title;
    bool blue, checked, enabled;
  } dims[] = {
      {driving, "EDIT DIMENSION", true, false, true},
      {driven, "DRIVEN DIMENSION", false, true, true},
      {reference, "DRIVEN DIMENSION (REFERENCE)", false, true, false},
  };
  for (const auto& d : dims) {
    f.frame->show_for_dimension(d.dim, f.sketch, {10, 10});
    EXPECT_EQ(f.frame->title_lbl->text().toStdString(), d.title);
    EXPECT_EQ(f.title_is_blue(), d.blue) << d.title;
    EXPECT_EQ(f.frame->chk_driven->isChecked(), d.checked) << d.title;
    EXPECT_EQ(f.frame->chk_driven->isEnabled(), d.enabled) << d.title;
    EXPECT_EQ(f.keys(), (std::vector<std::string>{"dimension_val"})) << d.title;
  }
}

TEST(DimensionEntryFrame, DrawnWithItsStyle) {
  FrameFixture f;
  const RectPtr rect = f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
  f.window.show();
  f.frame->show_for_entity(rect->lines[1], f.sketch, {100, 100});
  const QImage image = f.frame->grab().toImage();
  test::save_artifact(image, "dimension_entry_frame");
  // The image is measured in device pixels. The 6 is a distance in widget units and must be
  // scaled, while half the image's own width or height is already in device pixels.
  const qreal dpr = image.devicePixelRatio();
  EXPECT_EQ(image.pixelColor(int(6 * dpr), int(image.height() / 2)), QColor("#1e2024"));  // inside the border
  EXPECT_EQ(image.pixelColor(int(image.width() / 2), 0), QColor("#007acc"));             // the border
}

// The frame goes 15 right of and 40 above the given position, then is held inside the viewport:
// (100, 100) gives (115, 60). The left and top limits are 10, so (-50, 0), which would give (-35,
// -40), ends at (10, 10).
TEST(DimensionEntryFrame, PlacementIsClampedInsideTheViewport) {
  FrameFixture f;
  const LinePtr line = f.sketch.add_line_segment(f.sketch.add_point(0, 0), f.sketch.add_point(30, 0));
  const PointPtr p = f.sketch.add_point(10, 20);
  f.frame->show_for_entity_pair(line, p, 20, f.sketch, {790, 590});
  // Unclamped this would be (805, 550). The pair form stops 240 short of the right edge, the
  // single form below 220, and both stop 200 short of the bottom.
  EXPECT_EQ(f.frame->pos(), QPoint(560, 400));
  f.frame->show_for_entity(line, f.sketch, {790, 590});
  EXPECT_EQ(f.frame->pos(), QPoint(580, 400));
  f.frame->show_for_entity(line, f.sketch, {-50, 0});
  EXPECT_EQ(f.frame->pos(), QPoint(10, 10));
  f.frame->show_for_entity(line, f.sketch, {100, 100});
  EXPECT_EQ(f.frame->pos(), QPoint(115, 60));
}

TEST(DimensionEntryFrame, OldFieldsAreDeletedLater) {
  FrameFixture f;
  const LinePtr line = f.sketch.add_line_segment(f.sketch.add_point(0, 0), f.sketch.add_point(30, 0));
  f.frame->show_for_entity(line, f.sketch, {100, 100});
  // A QPointer turns null when its object is destroyed, so it can be asked about the old field
  // without touching freed memory.
  QPointer<QDoubleSpinBox> old = f.frame->spinboxes[0].second;
  f.frame->show_for_entity(line, f.sketch, {100, 100});
  ASSERT_EQ(f.frame->spinboxes.size(), 1u);
  EXPECT_NE(f.frame->spinboxes[0].second, old.data());
  // No event loop runs in this test, so the pending deletions have to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
}

// Each commit changes the sketch as one undo step; undoing it restores the sketch before the frame opened.
TEST(DimensionEntryFrame, CommitsPerKindAreOneUndoStep) {
  // Each case opens and types in one function and checks in another, and the loop below does the
  // commit between them. The shapes are reached through the sketch's lists because every case gets
  // a new sketch.
  const struct {
    const char* what;
    std::function<void(FrameFixture&)> open_and_type;
    std::function<void(const SketchManager&)> check;
  } cases[] = {
      {"rectangle width",
       [](FrameFixture& f) {
         f.frame->show_for_entity(f.sketch.rects[0], f.sketch, {10, 10}, UV{20, -10});
         f.type("rect_w", 55);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.rects[0]->width(), 55);
         EXPECT_DOUBLE_EQ(s.rects[0]->height(), 20);
         EXPECT_EQ(s.dimensions.back()->dim_type, "rect_w");
         EXPECT_DOUBLE_EQ(s.dimensions.back()->value, 55);
         // The label keeps the sketch position given at opening.
         EXPECT_DOUBLE_EQ(s.dimensions.back()->pos.v, -10);
       }},
      {"rectangle height from its upright edge",
       [](FrameFixture& f) {
         f.frame->show_for_entity(f.sketch.rects[0]->lines[1], f.sketch, {10, 10}, UV{50, 10});
         f.type("rect_h", 33);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.rects[0]->height(), 33);
         EXPECT_EQ(s.dimensions.back()->dim_type, "rect_h");
         // Although an edge was picked, the dimension is attached to the whole rectangle.
         EXPECT_EQ(s.dimensions.back()->entity1, SketchEntity{s.rects[0]});
       }},
      {"circle diameter",
       [](FrameFixture& f) {
         f.frame->show_for_entity(f.sketch.circles[0], f.sketch, {10, 10}, UV{0, 0});
         f.type("circle_d", 30);
       },
       [](const SketchManager& s) {
         // The field holds a diameter, so 30 becomes radius 15.
         EXPECT_DOUBLE_EQ(s.circles[0]->radius, 15);
         EXPECT_EQ(s.dimensions.back()->get_display_text(), "⌀ 30.00 mm");
       }},
      {"free line keeps its first point",
       [](FrameFixture& f) {
         f.frame->show_for_entity(f.sketch.lines.back(), f.sketch, {10, 10}, UV{0, 0});
         f.type("line_l", 20);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.lines.back()->p1->u, 0);
         EXPECT_DOUBLE_EQ(s.lines.back()->p2->u, 20);
         EXPECT_DOUBLE_EQ(s.lines.back()->p2->v, 100);
       }},
      {"distance moves the line and its label",
       [](FrameFixture& f) {
         // The line lies at v = 100 and the point at v = 110. For a distance of 25 the line drops
         // by 15 to v = 85, and the label drops by the same 15, from 105 to 90.
         f.frame->show_for_entity_pair(f.sketch.lines.back(), f.sketch.points.back(), 10, f.sketch, {10, 10},
                                       UV{5, 105});
         f.type("distance", 25);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.lines.back()->p1->v, 85);  // the free line moves; the point is the reference
         EXPECT_DOUBLE_EQ(s.dimensions.back()->pos.v, 90);
         EXPECT_DOUBLE_EQ(s.dimensions.back()->value, 25);
       }},
      {"a rectangle's edge from a circle reads the typed distance",
       [](FrameFixture& f) {
         // The circle's centre is at v = 0 and the edge at v = 20. Typing 35 lifts the edge, and
         // the whole rectangle with it, by 15, so its first corner goes from v = 0 to 15. The
         // stored value must be 35, not a distance measured some other way between the two shapes.
         f.frame->show_for_entity_pair(f.sketch.rects[0]->lines[2], f.sketch.circles[0], 20, f.sketch, {10, 10},
                                       UV{-20, 40});
         f.type("distance", 35);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.rects[0]->p1->v, 15);  // the rectangle moves straight across its edge
         EXPECT_DOUBLE_EQ(s.rects[0]->p1->u, 0);
         EXPECT_DOUBLE_EQ(s.dimensions.back()->value, 35);
       }},
      {"driven entry moves nothing",
       [](FrameFixture& f) {
         f.frame->show_for_entity(f.sketch.circles[0], f.sketch, {10, 10}, UV{0, 0});
         // Once the box is ticked, the typed 99 is ignored and the dimension records the measured
         // diameter, 2 × 5 = 10.
         f.frame->chk_driven->setChecked(true);
         f.type("circle_d", 99);
       },
       [](const SketchManager& s) {
         EXPECT_DOUBLE_EQ(s.circles[0]->radius, 5);
         EXPECT_TRUE(s.dimensions.back()->is_driven);
         EXPECT_DOUBLE_EQ(s.dimensions.back()->value, 10);
       }},
  };
  for (const auto& c : cases) {
    FrameFixture f;
    // The order matters to the cases: the free line comes after the rectangle, so it is the last
    // line, and the lone point is added last so that it is the last point.
    f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
    f.sketch.add_circle(f.sketch.add_point(-50, 0), 5);
    f.sketch.add_line_segment(f.sketch.add_point(0, 100), f.sketch.add_point(10, 100));
    f.sketch.add_point(5, 110);
    // Counted after the shapes are in, so that building them does not show up as part of the
    // commit.
    const std::size_t snapshots = f.sketch.undo_stack.size();
    QSignalSpy applied(f.frame, &DimensionHUDOverlay::applied);
    c.open_and_type(f);
    f.frame->commit();
    EXPECT_EQ(applied.count(), 1) << c.what;
    EXPECT_TRUE(f.frame->isHidden()) << c.what;
    ASSERT_EQ(f.sketch.dimensions.size(), 1u) << c.what;
    c.check(f.sketch);
    // Changing the shape and adding its dimension must share one snapshot. With two, a single undo
    // would leave the shape resized or the dimension behind.
    EXPECT_EQ(f.sketch.undo_stack.size(), snapshots + 1) << c.what;
    ASSERT_TRUE(f.sketch.undo()) << c.what;
    EXPECT_TRUE(f.sketch.dimensions.empty()) << c.what;
    // The shapes are read from the sketch again after the undo, not through handles taken earlier.
    // All of them are checked in each case, so a change to a shape that was not the target is
    // noticed too.
    EXPECT_DOUBLE_EQ(f.sketch.rects[0]->width(), 40) << c.what;
    EXPECT_DOUBLE_EQ(f.sketch.circles[0]->radius, 5) << c.what;
    EXPECT_DOUBLE_EQ(f.sketch.lines.back()->length(), 10) << c.what;
    EXPECT_DOUBLE_EQ(f.sketch.points.back()->v, 110) << c.what;
    f.frame->commit();  // a second commit has no target left
    EXPECT_EQ(applied.count(), 1) << c.what;
  }
}

// Editing a dimension changes the value it already holds and adds no second one, so the positions
// in the list stay fixed throughout: height 0, radius 1, width 2. The steps build on each other
// and cannot be reordered freely.
TEST(DimensionEntryFrame, EditingExistingDimensions) {
  FrameFixture f;
  f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
  ASSERT_TRUE(f.sketch.fillet_corner(0, 0, 5.0));
  const ArcPtr arc = f.sketch.arcs[0];
  const RectPtr other = f.sketch.add_rectangle(f.sketch.add_point(100, 0), f.sketch.add_point(140, 20));
  const DimensionPtr height = f.sketch.add_dimension(other, {}, 20, false, "rect_h", UV{150, 10});
  const DimensionPtr radius = f.sketch.add_dimension(arc, {}, 5, false, "arc_r", UV{-5, -5});
  f.sketch.add_dimension(other, {}, 40, true, "rect_w", UV{120, -10});

  f.frame->show_for_dimension(height, f.sketch, {10, 10});
  f.type("dimension_val", 35);
  f.frame->commit();
  EXPECT_DOUBLE_EQ(other->height(), 35);
  // The other side must keep its size when one side is edited.
  EXPECT_DOUBLE_EQ(other->width(), 40);
  EXPECT_DOUBLE_EQ(height->value, 35);

  const std::size_t snapshots = f.sketch.undo_stack.size();
  f.frame->show_for_dimension(radius, f.sketch, {10, 10});
  f.type("dimension_val", 8);
  f.frame->commit();
  // The radius is calculated from the arc's geometry, so it is compared with a tolerance, while
  // the dimension stores the typed number exactly.
  EXPECT_NEAR(arc->radius(), 8, 1e-6);
  EXPECT_DOUBLE_EQ(radius->value, 8);
  EXPECT_EQ(f.sketch.undo_stack.size(), snapshots + 1);
  ASSERT_TRUE(f.sketch.undo());
  EXPECT_NEAR(f.sketch.arcs[0]->radius(), 5, 1e-6);
  EXPECT_DOUBLE_EQ(f.sketch.dimensions[1]->value, 5);

  // A driven dimension left driven re-measures and moves nothing.
  const DimensionPtr width_now = f.sketch.dimensions[2];
  f.frame->show_for_dimension(width_now, f.sketch, {10, 10});
  f.type("dimension_val", 70);
  f.frame->commit();
  EXPECT_DOUBLE_EQ(f.sketch.rects.back()->width(), 40);
  EXPECT_DOUBLE_EQ(width_now->value, 40);
  EXPECT_TRUE(width_now->is_driven);

  // An existing length cannot go below the size floor.
  const DimensionPtr length = f.sketch.add_dimension(f.sketch.rects.back()->lines[0], {}, 40, false, "line_l");
  f.frame->show_for_dimension(length, f.sketch, {10, 10});
  f.type("dimension_val", 0);
  f.frame->commit();
  EXPECT_DOUBLE_EQ(f.sketch.rects.back()->width(), 0.5);
}

TEST(DimensionEntryFrame, ARefusedDistanceChangesNothingAndSaysWhy) {
  FrameFixture f;
  // In a hexagon with corners 10 from the centre, opposite edges are 2 × 10 × cos 30°, about 17.3,
  // apart. Any other distance would need a different polygon.
  const PolygonPtr polygon = f.sketch.add_polygon(f.sketch.add_point(0, 0), 10);
  QSignalSpy applied(f.frame, &DimensionHUDOverlay::applied);
  QSignalSpy refused(f.frame, &DimensionHUDOverlay::edit_refused);
  f.frame->show_for_entity_pair(polygon->lines[0], polygon->lines[3], 17.3, f.sketch, {10, 10}, UV{0, 0});
  // Taken after opening, so the comparison below concerns the commit alone.
  const std::size_t snapshots = f.sketch.undo_stack.size();
  f.type("distance", 30);
  f.frame->commit();
  EXPECT_EQ(applied.count(), 0);
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.at(0).at(0).toString(),
            "Cannot set this distance: the edges of a regular polygon do not move apart.");
  EXPECT_TRUE(f.sketch.dimensions.empty());
  EXPECT_EQ(f.sketch.undo_stack.size(), snapshots);
  // Staying open lets the user correct the value without starting again.
  EXPECT_FALSE(f.frame->isHidden());
}

// The line ends at u = 30 and the far point is at u = 50, held 20 apart by a driving dimension. A
// length of 40 would move the end to u = 40 and leave only 10, so the commit must be turned down
// before anything changes.
TEST(DimensionEntryFrame, ASizeThatWouldChangeAnotherDrivingDimensionIsRefused) {
  FrameFixture f;
  const LinePtr line = f.sketch.add_line_segment(f.sketch.add_point(0, 0), f.sketch.add_point(30, 0));
  const PointPtr far = f.sketch.add_point(50, 0);
  f.sketch.add_dimension(far, line->p2, 20.0);
  QSignalSpy applied(f.frame, &DimensionHUDOverlay::applied);
  QSignalSpy refused(f.frame, &DimensionHUDOverlay::edit_refused);
  f.frame->show_for_entity(line, f.sketch, {10, 10});
  const std::size_t snapshots = f.sketch.undo_stack.size();
  f.type("line_l", 40);
  f.frame->commit();
  EXPECT_EQ(applied.count(), 0);
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.at(0).at(0).toString(),
            "Cannot set this value: it would change the driving dimension 20.00 mm between two points to 10.00 mm. "
            "Make that dimension driven to let it follow.");
  EXPECT_DOUBLE_EQ(line->length(), 30.0);
  EXPECT_EQ(f.sketch.dimensions.size(), 1u);
  EXPECT_EQ(f.sketch.undo_stack.size(), snapshots);
  EXPECT_FALSE(f.frame->isHidden());

  // Made driven, the distance follows the new length.
  f.sketch.dimensions[0]->is_driven = true;
  // The field still holds 40 from the refused attempt, so the same commit is tried again with
  // nothing retyped. The distance is now measured afresh as 50 - 40 = 10, and the brackets in its
  // text mark it as driven.
  f.frame->commit();
  EXPECT_EQ(applied.count(), 1);
  EXPECT_DOUBLE_EQ(line->length(), 40.0);
  EXPECT_EQ(f.sketch.dimensions[0]->get_display_text(), "(10.00 mm)");
}

// At a right angle a fillet uses up as much of each leg as its radius. With legs of 50, the
// accepted 42.50 leaves 7.5 of each, while the requested 45 would leave 5.
TEST(DimensionEntryFrame, AFilletRadiusThatDoesNotFitIsMadeAsLargeAsFitsAndSaysSo) {
  FrameFixture f;
  const PointPtr corner = f.sketch.add_point(0, 0);
  f.sketch.add_line_segment(corner, f.sketch.add_point(50, 0));
  f.sketch.add_line_segment(corner, f.sketch.add_point(0, 50));
  ASSERT_TRUE(f.sketch.fillet_corner(0, 0, 5.0));
  const ArcPtr arc = f.sketch.arcs[0];
  // Both signals write to one list, because two separate spies could count them but not show that
  // applied comes before the note.
  std::vector<QString> order;
  QObject::connect(f.frame, &DimensionHUDOverlay::applied, [&order] { order.push_back("applied"); });
  QObject::connect(f.frame, &DimensionHUDOverlay::edit_reduced, [&order](const QString& m) { order.push_back(m); });
  const QString note = "A 45 mm fillet does not fit this corner: made R 42.50 mm, the largest radius that fits.";

  f.frame->show_for_entity(arc, f.sketch, {10, 10});
  f.type("arc_r", 45);
  f.frame->commit();
  EXPECT_EQ(order, (std::vector<QString>{"applied", note}));
  ASSERT_EQ(f.sketch.dimensions.size(), 1u);
  // The new dimension shows the radius that was made, not the 45 that was typed.
  EXPECT_EQ(f.sketch.dimensions[0]->get_display_text(), "R 42.50 mm");

  // The R dimension takes a radius that fits exactly, and says nothing.
  order.clear();
  f.frame->show_for_dimension(f.sketch.dimensions[0], f.sketch, {10, 10});
  f.type("dimension_val", 30);
  f.frame->commit();
  EXPECT_EQ(order, std::vector<QString>{"applied"});
  EXPECT_NEAR(arc->radius(), 30.0, 1e-9);
  EXPECT_EQ(f.sketch.dimensions[0]->get_display_text(), "R 30.00 mm");
}

// Return, Enter and Escape are meant for the frame alone. If one reached the window as well, the
// window could act on it a second time.
TEST(DimensionEntryFrame, ReturnCommitsOnceAndGoesNoFurther) {
  FrameFixture f;
  const CirclePtr circle = f.sketch.add_circle(f.sketch.add_point(0, 0), 5);
  QSignalSpy applied(f.frame, &DimensionHUDOverlay::applied);
  f.window.show();
  f.frame->show_for_entity(circle, f.sketch, {10, 10}, UV{0, 0});
  // Selecting the old text makes the typed digits replace it instead of being added to it.
  f.spin("circle_d")->selectAll();
  QTest::keyClicks(f.spin("circle_d"), "24");
  QTest::keyClick(f.spin("circle_d"), Qt::Key_Return);
  EXPECT_EQ(applied.count(), 1);
  EXPECT_DOUBLE_EQ(circle->radius, 12);
  EXPECT_EQ(f.sketch.dimensions.size(), 1u);
  EXPECT_TRUE(f.window.keys.empty());

  f.frame->show_for_entity(circle, f.sketch, {10, 10}, UV{0, 0});
  QTest::keyClick(f.frame, Qt::Key_Enter);
  // Enter has already committed and hidden the frame. The Return after it finds no target, so the
  // count goes up by one for the two keys, and it still does not reach the window.
  QTest::keyClick(f.frame, Qt::Key_Return);
  EXPECT_EQ(applied.count(), 2);
  // Committing on a circle that already has a diameter dimension adds another one.
  EXPECT_EQ(f.sketch.dimensions.size(), 2u);
  f.frame->show_for_entity(circle, f.sketch, {10, 10}, UV{0, 0});
  QTest::keyClick(f.spin("circle_d"), Qt::Key_Escape);
  EXPECT_TRUE(f.frame->isHidden());
  EXPECT_EQ(applied.count(), 2);
  EXPECT_TRUE(f.window.keys.empty());
}

TEST(DimensionEntryFrame, StaleOrReleasedTargetsOnlyHide) {
  FrameFixture f;
  const RectPtr rect = f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
  QSignalSpy applied(f.frame, &DimensionHUDOverlay::applied);
  f.frame->show_for_entity(rect, f.sketch, {10, 10}, UV{0, 0});
  // The undo removes the rectangle while the frame still holds it. The commit has to notice that
  // the target is no longer in the sketch and must not attach a dimension to it.
  ASSERT_TRUE(f.sketch.undo());
  f.frame->commit();
  EXPECT_TRUE(f.frame->isHidden());
  EXPECT_EQ(applied.count(), 0);
  EXPECT_TRUE(f.sketch.dimensions.empty());

  const RectPtr again = f.sketch.add_rectangle(f.sketch.add_point(0, 0), f.sketch.add_point(40, 20));
  f.frame->show_for_entity(again, f.sketch, {10, 10}, UV{0, 0});
  // Releasing drops both the sketch pointer and the target, so the commit below has nothing to
  // reach.
  f.frame->release_sketch();
  EXPECT_TRUE(f.frame->isHidden());
  EXPECT_EQ(f.frame->sketch_manager, nullptr);
  EXPECT_TRUE(is_empty(f.frame->target_entity));
  f.frame->commit();
  EXPECT_EQ(applied.count(), 0);
  EXPECT_TRUE(f.sketch.dimensions.empty());
}

// Each kind of opening, reopened after every other (hidden in between or replaced while open): the
// frame takes the size its content asks for, and no field is squeezed below its minimum height.
TEST(DimensionEntryFrame, FitsItsContentAtEveryOpeningInEveryOrder) {
  FrameFixture f;
  f.window.show();
  // Sizes are only meaningful once the window is really on screen and its layouts are active.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  const LinePtr line = f.sketch.add_line_segment(f.sketch.add_point(0, 0), f.sketch.add_point(30, 0));
  const RectPtr rect = f.sketch.add_rectangle(f.sketch.add_point(50, 0), f.sketch.add_point(90, 20));
  const ArcPtr arc = f.sketch.add_arc(f.sketch.add_point(10, 0), f.sketch.add_point(0, 10), f.sketch.add_point(-10, 0));
  const LinePtr fixed_a = fixed_line(f.sketch, 0), fixed_b = fixed_line(f.sketch, 10);
  const DimensionPtr existing = f.sketch.add_dimension(line, {}, 30, false, "line_l", UV{15, 10});
  const std::vector<std::pair<std::string, std::function<void()>>> openings{
      {"line length", [&] { f.frame->show_for_entity(line, f.sketch, {100, 100}); }},
      {"rectangle from its edge", [&] { f.frame->show_for_entity(rect->lines[1], f.sketch, {100, 100}); }},
      {"fillet radius", [&] { f.frame->show_for_entity(arc, f.sketch, {100, 100}); }},
      {"driven prompt", [&] { f.frame->show_for_entity_pair(fixed_a, fixed_b, 10, f.sketch, {100, 100}); }},
      {"existing dimension", [&] { f.frame->show_for_dimension(existing, f.sketch, {100, 100}); }},
  };
  // Run twice because a frame may be right when opened and wrong after the queued layout work, or
  // the other way round.
  const auto check = [&](const std::string& what) {
    for (int settled = 0; settled < 2; ++settled) {  // as opened, then after the event loop laid it out
      const std::string when = what + (settled ? " (settled)" : " (opened)");
      EXPECT_EQ(f.frame->size(), f.frame->sizeHint()) << when;
      for (const auto& [key, spin] : f.frame->spinboxes) {
        EXPECT_GE(spin->height(), spin->minimumSizeHint().height()) << when << " " << key;
        // The field's corner is translated into the frame's coordinates, since a field's own
        // position is relative to its direct parent.
        EXPECT_TRUE(f.frame->rect().contains(QRect(spin->mapTo(f.frame, QPoint(0, 0)), spin->size())))
            << when << " " << key;
      }
      EXPECT_GE(f.frame->title_lbl->width(), f.frame->title_lbl->sizeHint().width()) << when;
      for (const QLabel* label : f.frame->findChildren<QLabel*>()) {
        if (label->isVisible()) {
          EXPECT_GE(label->height(), label->minimumSizeHint().height()) << when;
        }
      }
      QCoreApplication::processEvents();
      // Processing events does not carry out deferred deletions here, so the replaced fields are
      // removed explicitly before the second round.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  };
  // Five openings followed by each of the five, in two ways, make 50 orders. A form following
  // itself is included.
  for (std::size_t first = 0; first < openings.size(); ++first)
    for (std::size_t second = 0; second < openings.size(); ++second)
      for (bool hidden_between : {true, false}) {
        const std::string order = openings[first].first + " then " + openings[second].first +
                                  (hidden_between ? " after Esc" : " while open");
        openings[first].second();
        check(order);
        if (hidden_between) QTest::keyClick(f.frame->spinboxes.front().second, Qt::Key_Escape);
        openings[second].second();
        check(order);
        // Each order has to begin from a closed frame, or the previous one would affect its first
        // opening.
        f.frame->hide();
      }
  openings[1].second();
  QCoreApplication::processEvents();
  test::save_artifact(f.window.grab().toImage(), "dimension_entry_frame_rectangle_after_line");
}

}  // namespace
}  // namespace corvalen::ui
