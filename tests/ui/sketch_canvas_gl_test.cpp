// The sketch canvas drawn by GL into an off-screen framebuffer, probed where known entities land on the
// screen, at device pixel ratios 1 and 2.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "support/artifacts.h"
#include "ui/viewport/sketch_canvas_renderer.h"

namespace corvalen::ui {
namespace {

// At 2 px per mm the view covers u from -100 to 100 and v from -75 to 75; a point to probe has to
// lie a little inside that.
constexpr int logical_width = 400;
constexpr int logical_height = 300;
constexpr double px_per_mm = 2.0;

// The plane seen straight on: (u, v) mm to logical pixels, y down, (0, 0) in the middle.
QPointF to_screen(const UV& p) {
  // The glOrtho call in draw() sets up the same mapping, so the two must change together: (0, 7)
  // lands on (200, 136).
  return {logical_width / 2.0 + px_per_mm * p.u, logical_height / 2.0 - px_per_mm * p.v};
}

// Owns an off-screen GL context with a framebuffer that is bound in the constructor, so draw() can
// render into it and read it back. The set-up can fail where no context is available, so check
// ok() before calling draw().
class CanvasFrame {
 public:
  explicit CanvasFrame(int dpr) : dpr_(dpr) {
    surface_.setFormat(QSurfaceFormat::defaultFormat());
    surface_.create();
    context_.setFormat(QSurfaceFormat::defaultFormat());
    ok_ = context_.create() && context_.makeCurrent(&surface_);
    if (!ok_) return;
    QOpenGLFramebufferObjectFormat format;
    // Without this attachment there would be no depth buffer, and the depth test that draw()
    // enables would have no effect.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(logical_width * dpr, logical_height * dpr, format);
    ok_ = fbo_->bind();
  }
  ~CanvasFrame() {
    // The framebuffer must go while its context is still current. Left to the member destructors
    // it would be destroyed after doneCurrent().
    fbo_.reset();
    context_.doneCurrent();
  }
  bool ok() const { return ok_; }

  QImage draw(const SketchCanvasState& state) {
    // The viewport is in device pixels but the projection below is in mm, so a higher ratio gives
    // a finer image of the same view.
    glViewport(0, 0, logical_width * dpr_, logical_height * dpr_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double half_w = logical_width / 2.0 / px_per_mm;
    const double half_h = logical_height / 2.0 / px_per_mm;
    glOrtho(-half_w, half_w, -half_h, half_h, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Switched on so that a canvas that turns them off without putting them back shows up in the
    // flags read after the call.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    render_sketch_canvas(state, Value::parse(R"({"origin": [0, 0, 0], "x_dir": [1, 0, 0], "y_dir": [0, 1, 0]})"));
    depth_test_after = glIsEnabled(GL_DEPTH_TEST);
    lighting_after = glIsEnabled(GL_LIGHTING);
    blend_after = glIsEnabled(GL_BLEND);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    depth_writes_after = mask;
    // Opaque alpha, so that reading the image back does not scale the blended colours.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // glClear obeys the colour mask: this one writes alpha 1 and leaves red, green and blue as
    // drawn. The full mask has to come back, or a later glClear could not clear the colours.
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return fbo_->toImage().convertToFormat(QImage::Format_RGB32);
  }

  // The pixel nearest the colour wanted within 2 logical pixels of where the plane point lands.
  QColor probe(const QImage& image, const UV& at, const QColor& wanted) const {
    const QPointF s = to_screen(at) * dpr_;
    QColor best;
    int best_distance = 1 << 30;
    // The window is 5 by 5 pixels at ratio 1 and 9 by 9 at ratio 2, which takes up the truncation
    // to int and the edges of thin lines. The result says that the colour is present near the
    // point, not at its very pixel.
    const int reach = 2 * dpr_;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const QColor c = image.pixelColor(int(s.x()) + dx, int(s.y()) + dy);
        const int d = std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                      std::abs(c.blue() - wanted.blue());
        if (d < best_distance) {
          best_distance = d;
          best = c;
        }
      }
    return best;
  }

  // Each flag starts as the opposite of what the test expects, so a flag that draw() did not set
  // fails the check.
  bool depth_test_after = false, lighting_after = false, blend_after = true, depth_writes_after = false;

 private:
  int dpr_;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  bool ok_ = false;
};

::testing::AssertionResult near_colour(const QColor& got, const QColor& wanted, int tolerance) {
  const int d = std::max({std::abs(got.red() - wanted.red()), std::abs(got.green() - wanted.green()),
                          std::abs(got.blue() - wanted.blue())});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.name().toStdString() << ", wanted about "
                                       << wanted.name().toStdString();
}

class SketchCanvasGl : public ::testing::TestWithParam<int> {};

TEST_P(SketchCanvasGl, EveryLayerShowsWhereItsEntityIs) {
  const int dpr = GetParam();
  CanvasFrame frame(dpr);
  ASSERT_TRUE(frame.ok());

  SketchManager sketch;
  sketch.add_rectangle(sketch.add_point(-80, 20), sketch.add_point(-40, 50));
  const CirclePtr circle = sketch.add_circle(sketch.add_point(60, 40), 15);
  const LinePtr picked = sketch.add_line_segment(sketch.add_point(20, -60), sketch.add_point(60, -60));
  sketch.add_point(-20, 60);
  auto p1 = std::make_shared<SketchPoint>(-80, -40, true, true);
  auto p2 = std::make_shared<SketchPoint>(-20, -40, true, true);
  sketch.points.insert(sketch.points.end(), {p1, p2});
  sketch.lines.push_back(std::make_shared<SketchLine>(p1, p2, true, true, "Body:0"));
  sketch.active_tool = SketchTool::line;
  sketch.temp_start_point = sketch.add_point(0, -20);
  SketchCanvasState state{sketch};
  state.snapped_uv = {30, -20};
  state.hovered_sketch_entity = circle;
  state.dimension_first_entity = picked;

  const QImage image = frame.draw(state);
  test::save_artifact(image, QString("sketch_canvas_dpr%1").arg(dpr));

  // The colours are what is left after blending over the black clear colour. The backdrop blue,
  // 0.13 at alpha 0.45, gives 0.13 * 0.45 * 255, about 15. Each entity is probed at a point of its
  // own, the hovered circle for instance on its rim at u = 60 + 15 = 75.
  const struct {
    const char* layer;
    UV at;
    QColor wanted;
    int tolerance;
  } probes[] = {
      {"backdrop", {-95, -72}, QColor(8, 10, 15), 4},
      {"minor grid", {-90, -72}, QColor(38, 50, 63), 25},
      {"major grid", {-50, -72}, QColor(67, 86, 107), 25},
      {"u axis", {20, 0}, QColor(242, 64, 64), 40},
      {"fill", {-60, 35}, QColor(4, 41, 67), 20},
      {"outline", {-60, 20}, QColor(0, 245, 255), 30},
      {"construction", {-50, -40}, QColor(255, 184, 51), 50},
      {"hover", {75, 40}, QColor(255, 217, 38), 30},
      {"dimension pick", {40, -60}, QColor(255, 140, 0), 30},
      {"point", {-20, 60}, QColor(0, 230, 255), 30},
      {"rubber band", {15, -20}, QColor(255, 217, 0), 30},
      {"cursor", {30, -20}, QColor(255, 217, 0), 30},
  };
  for (const auto& p : probes)
    EXPECT_TRUE(near_colour(frame.probe(image, p.at, p.wanted), p.wanted, p.tolerance)) << p.layer << " at dpr " << dpr;

  EXPECT_TRUE(frame.depth_test_after);
  EXPECT_TRUE(frame.lighting_after);
  EXPECT_TRUE(frame.depth_writes_after);
  EXPECT_FALSE(frame.blend_after);
}

TEST_P(SketchCanvasGl, PatternLayers) {
  const int dpr = GetParam();
  CanvasFrame frame(dpr);
  ASSERT_TRUE(frame.ok());
  SketchManager sketch;
  const CirclePtr seed = sketch.add_circle(sketch.add_point(-60, 0), 10);
  sketch.active_tool = SketchTool::circular_pattern;
  SketchCanvasState state{sketch};
  state.snapped_uv = {90, 70};
  state.pattern_selected_entities = {seed};
  state.pattern_preview_params = {{"count", 2}, {"center_x", 0.0}, {"center_y", 0.0}};
  const QImage image = frame.draw(state);
  test::save_artifact(image, QString("sketch_canvas_pattern_dpr%1").arg(dpr));
  EXPECT_TRUE(near_colour(frame.probe(image, {-50, 0}, QColor(38, 255, 140)), QColor(38, 255, 140), 40));
  // The preview copy (turned half a turn about the origin) is dashed: some point of its rim shows it.
  const QColor gold(255, 209, 51);
  // A gap in the dashes would fail a single probe, so up to 36 points round the rim at (60, 0) are
  // tried until one matches.
  bool copy_seen = false;
  for (int deg = 0; deg < 360 && !copy_seen; deg += 10) {
    const double a = deg * std::numbers::pi / 180.0;
    copy_seen = near_colour(frame.probe(image, {60 + 10 * std::cos(a), 10 * std::sin(a)}, gold), gold, 50);
  }
  EXPECT_TRUE(copy_seen);
  // (0, 7) is on the upper arm of the centre cross. The v axis runs through it too, so the probe
  // also shows that the axis does not hide the marker.
  EXPECT_TRUE(near_colour(frame.probe(image, {0, 7}, QColor(255, 191, 38)), QColor(255, 191, 38), 40));
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, SketchCanvasGl, ::testing::Values(1, 2));

}  // namespace
}  // namespace corvalen::ui
