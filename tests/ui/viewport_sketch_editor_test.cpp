// The sketch editor through the viewport itself: clicks at positions the last frame projects, the entry
// frame it owns, the canvas in its framebuffer and the clearing of sketch handles.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

using test::draw_frame;
using test::show_viewport;

// A shown viewport in sketch mode on the XY plane, one frame drawn.
struct SketchScene {
  // Declared before the viewport, which shows this document: members are destroyed in reverse
  // order, so the viewport goes first.
  Document doc;
  std::unique_ptr<Viewport3D> vp = show_viewport(doc, QSize(480, 360));
  // The order matters: screen positions come from the matrices of the last frame, so one has to be
  // drawn in sketch mode before any click.
  SketchScene() {
    vp->enter_sketch_mode();
    draw_frame(*vp);
  }
  SketchManager& sketch() { return *vp->sketch_session().sketch_manager; }
  QPoint screen(double u, double v) const {
    const auto p = vp->plane_uv_to_screen(u, v);
    // A failed projection is recorded but does not stop the test; the null point returned then
    // only keeps the helper going.
    EXPECT_TRUE(p);
    return p ? p->toPoint() : QPoint();
  }
  // A click at the screen position of (u, v), snapped there.
  void click(double u, double v) {
    // handle_sketch_click receives plane coordinates only, so the matching mouse position is
    // stored first, as a real mouse move would leave it.
    ViewportProbe::camera(*vp).last_mouse_pos = screen(u, v);
    vp->handle_sketch_click(u, v);
  }
};

TEST(ViewportSketchClicks, ShapesAndChainsAtTheProjectedPositions) {
  SketchScene s;
  s.sketch().active_tool = SketchTool::rect;
  s.click(0, 0);
  s.click(20, 10);
  ASSERT_EQ(s.sketch().rects.size(), 1u);
  s.sketch().active_tool = SketchTool::line;
  s.click(-30, 0);
  s.click(-30, 20);
  s.click(-10, 20);
  // The rectangle brings four lines of its own and the three chained clicks add two more, at
  // indices 4 and 5. The chain continues from the end of its last line.
  ASSERT_EQ(s.sketch().lines.size(), 6u);
  EXPECT_EQ(s.sketch().lines[4]->p2, s.sketch().lines[5]->p1);
  EXPECT_DOUBLE_EQ(s.vp->sketch_session().snapped_uv.u, -10.0);
}

TEST(ViewportSketchClicks, DimensionToolOpensTheViewportsEntryFrame) {
  SketchScene s;
  const LinePtr line = s.sketch().add_line_segment(s.sketch().add_point(0, 0), s.sketch().add_point(30, 0));
  s.sketch().active_tool = SketchTool::dimension;
  QSignalSpy requested(s.vp.get(), &Viewport3D::dimension_edit_requested);
  // The first click, on the middle of the line, chooses what to measure; the second, 15 below it,
  // places the label and opens the entry.
  s.click(15, 0);
  EXPECT_EQ(requested.count(), 1);
  EXPECT_EQ(s.vp->sketch_session().dimension_first_entity, SketchEntity{line});
  s.click(15, -15);
  DimensionHUDOverlay& frame = *s.vp->dimension_entry();
  ASSERT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.title_lbl->text(), "LINE LENGTH");
  QDoubleSpinBox* field = frame.spinboxes.at(0).second;
  field->setValue(45);
  // Return accepts the value: the line grows from 30 to 45, one dimension is stored and the chosen
  // entity is released for the next measurement.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(frame.isVisible());
  EXPECT_DOUBLE_EQ(line->length(), 45.0);
  ASSERT_EQ(s.sketch().dimensions.size(), 1u);
  EXPECT_TRUE(is_empty(s.vp->sketch_session().dimension_first_entity));

  // The label drawn on the screen opens it again.
  draw_frame(*s.vp);
  // The label is found by its screen position, so a fresh frame is drawn first; the pick must
  // return the very dimension just made.
  EXPECT_EQ(s.vp->pick_dimension_at_screen(s.screen(15, -15).x(), s.screen(15, -15).y()),
            s.sketch().dimensions[0]);
}

TEST(ViewportSketchClicks, ARefusedFilletSaysWhy) {
  SketchScene s;
  s.sketch().active_tool = SketchTool::fillet;
  QSignalSpy errors(s.vp.get(), &Viewport3D::sketch_error_occurred);
  // The sketch is empty, so there is no corner to round. The signal's first argument is the
  // message title.
  s.click(50, 50);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).toString(), "Cannot Create Sketch Fillet");
}

TEST(ViewportSketchHandles, ReenteringOrClearingDropsEveryHandle) {
  SketchScene s;
  const RectPtr rect = s.sketch().add_rectangle(s.sketch().add_point(0, 0), s.sketch().add_point(40, 20));
  s.vp->dimension_entry()->show_for_entity(rect, s.sketch(), {100, 100});
  // The probe fills each place that can refer to an entity; one left behind would still name an
  // entity of a sketch already abandoned.
  ViewportProbe::sketch_session(*s.vp).hovered_sketch_entity = rect;
  ViewportProbe::sketch_session(*s.vp).dimension_first_entity = rect->lines[0];
  ViewportProbe::sketch_session(*s.vp).pattern_selected_entities = {rect};
  s.vp->clear_sketch_handles();
  EXPECT_FALSE(s.vp->dimension_entry()->isVisible());
  EXPECT_TRUE(is_empty(s.vp->dimension_entry()->target_entity));
  EXPECT_TRUE(is_empty(s.vp->sketch_session().hovered_sketch_entity));
  EXPECT_TRUE(is_empty(s.vp->sketch_session().dimension_first_entity));
  EXPECT_TRUE(s.vp->sketch_session().pattern_selected_entities.empty());

  // Shown again because the clear above has hidden it; otherwise the checks after re-entering
  // would pass without anything being reset.
  s.vp->dimension_entry()->show_for_entity(rect, s.sketch(), {100, 100});
  s.vp->enter_sketch_mode();
  EXPECT_FALSE(s.vp->dimension_entry()->isVisible());
  EXPECT_EQ(s.vp->dimension_entry()->sketch_manager, nullptr);
  EXPECT_TRUE(is_empty(s.vp->dimension_entry()->target_entity));
}

TEST(ViewportSketchCanvas, TheFrameShowsTheCanvasWhereTheEntitiesProject) {
  SketchScene s;
  s.sketch().add_rectangle(s.sketch().add_point(-40, 10), s.sketch().add_point(-10, 30));
  const CirclePtr circle = s.sketch().add_circle(s.sketch().add_point(25, 15), 10);
  ViewportProbe::sketch_session(*s.vp).hovered_sketch_entity = circle;
  const QImage image = draw_frame(*s.vp);
  test::save_artifact(image, "viewport_sketch_canvas");
  const qreal dpr = image.devicePixelRatio();
  // Gives the smallest colour difference, summed over red, green and blue, in the 7 x 7 pixels
  // around a sketch point. Searching a block allows for rounding and for thin, smoothed lines.
  // Screen positions are logical, hence the factor dpr to reach image pixels.
  const auto colour_near = [&](const UV& at, const QColor& wanted) {
    const QPoint p = s.screen(at.u, at.v);
    int best = 1 << 30;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const QColor c = image.pixelColor(int(p.x() * dpr) + dx, int(p.y() * dpr) + dy);
        best = std::min(best, std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                                  std::abs(c.blue() - wanted.blue()));
      }
    return best;
  };
  // (-25, 10) is the middle of the rectangle's lower side, (35, 15) is the circle's centre moved
  // by its radius of 10, and (20, 0) lies on the axis clear of both shapes.
  EXPECT_LT(colour_near({-25, 10}, QColor(0, 245, 255)), 60);  // rectangle outline
  EXPECT_LT(colour_near({35, 15}, QColor(255, 217, 38)), 60);  // hovered circle rim
  EXPECT_LT(colour_near({20, 0}, QColor(216, 67, 70)), 90);    // u axis
}

}  // namespace
}  // namespace corvalen::ui
