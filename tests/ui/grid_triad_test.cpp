// Ground grid and axis triad: the line lists, and depth against a body in front and behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/kernel/primitives.h"
#include "core/tessellation/tessellate.h"
#include "support/gl_probe_widget.h"
#include "ui/viewport/body_renderer.h"
#include "ui/viewport/grid_triad_renderer.h"

namespace corvalen::ui {
namespace {

using test::GlProbeWidget;
using test::pixel_rgb;

TEST(GridPrimitives, ThirtyThreeLinesEachWayWithBrighterOriginLines) {
  const GridAndTriadRenderer grid(160, 10);
  const std::vector<Primitive3D> p = grid.grid_primitives();
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(p[0].points.size(), 33u * 4u);
  EXPECT_EQ(p[0].points[0], (Vec3f{-160, -160, 0}));
  EXPECT_EQ(p[0].points[1], (Vec3f{-160, 160, 0}));
  EXPECT_EQ(p[0].points[2], (Vec3f{-160, -160, 0}));
  EXPECT_EQ(p[0].points[3], (Vec3f{160, -160, 0}));
  int bright = 0;
  for (std::size_t i = 0; i < p[0].colours.size(); ++i)
    if (p[0].colours[i] == Rgba{0.35f, 0.35f, 0.38f, 0.8f}) {
      ++bright;
      EXPECT_EQ(p[0].points[i][0] * p[0].points[i][1], 0.0f);  // on an axis
    }
  EXPECT_EQ(bright, 4);
  EXPECT_EQ(p[0].colours[0], (Rgba{0.22f, 0.23f, 0.25f, 0.5f}));
  EXPECT_EQ(GridAndTriadRenderer(100, 10).grid_primitives()[0].points.size(), 21u * 4u);
}

TEST(TriadPrimitives, RedGreenBlueAxes) {
  const std::vector<Primitive3D> p = GridAndTriadRenderer::triad_primitives(25);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].width, 2.5f);
  EXPECT_EQ(p[0].points, (std::vector<Vec3f>{{0, 0, 0}, {25, 0, 0}, {0, 0, 0}, {0, 25, 0}, {0, 0, 0}, {0, 0, 25}}));
  EXPECT_EQ(p[0].colours[1], (Rgba{0.9f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(p[0].colours[5], (Rgba{0.2f, 0.5f, 0.95f, 1}));
}

// Seen from above: a box below the grid shows the grid line over it; a box above hides the line.
TEST(GridPixels, GridIsDepthTestedAgainstBodiesAndTheTriadLiesOnTheGridAxis) {
  OrderedMap<MeshData> below, above;
  below.set("B", *tessellate_solid(kernel::make_box(60, 60, 20, {0, 0, -30}), 0.05, "B"));
  above.set("A", *tessellate_solid(kernel::make_box(60, 60, 20, {0, 0, 10}), 0.05, "A"));
  const OrderedMap<MeshData>* meshes = &below;
  GridAndTriadRenderer grid(160, 10);
  BodyRenderer bodies;
  BodyView view;
  GlProbeWidget probe;
  probe.elevation = 90;
  probe.azimuth = 0;
  probe.draw = [&] {
    grid.draw_grid();
    grid.draw_triad(25);
    bodies.invalidate();
    bodies.render_bodies(*meshes, view);
  };
  const QImage under = probe.render();
  const QPoint grid_line = probe.project({10, -15, 0});
  const QPoint x_axis = probe.project({15, 0, 0});
  const QPoint body_only = probe.project({15, -15, 0});
  meshes = &above;
  const QImage over = probe.render();
  const float body = pixel_rgb(under, body_only)[0];
  // The line x = 10 runs up the screen; unsmoothed, it may fill the column beside the projected point.
  const auto darkest_across = [](const QImage& image, QPoint at) {
    float red = 1.0f;
    for (int dx = -1; dx <= 1; ++dx) red = std::min(red, pixel_rgb(image, at + QPoint(dx, 0))[0]);
    return red;
  };
  EXPECT_LT(darkest_across(under, grid_line), body - 0.1f);  // the dark line lies over the body
  EXPECT_NEAR(pixel_rgb(over, grid_line)[0], pixel_rgb(over, body_only)[0], 0.02f);  // hidden by the body
  const auto red = pixel_rgb(under, x_axis);
  EXPECT_GT(red[0], red[1] + 0.3f);  // the triad's X axis over the grid's axis line
  grid.visible = false;
  meshes = &below;
  const QImage hidden = probe.render();
  EXPECT_NEAR(pixel_rgb(hidden, grid_line)[0], body, 0.02f);
  probe.makeCurrent();
  bodies.release();
  probe.doneCurrent();
}

}  // namespace
}  // namespace corvalen::ui
