// The viewport's whole frame: a sample part from the named views, the view cube wired to the camera,
// and the GL state after each of the frame's steps.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/view_cube.h"

namespace corvalen::ui {
namespace {

TEST(ViewportRendering, SamplePartFromTheSixNamedViews) {
  Document document;
  SAMPLE_PROJECTS.front().builder(document);
  ASSERT_FALSE(document.body_meshes.empty());
  auto viewport = test::show_viewport(document, {640, 480});
  viewport->zoom_to_fit();
  const std::vector<std::tuple<QString, double, double>> views{
      {"top", 0, 90}, {"bottom", 0, -90}, {"front", 0, 0}, {"back", 180, 0}, {"right", -90, 0}, {"left", 90, 0}};
  for (const auto& [name, azimuth, elevation] : views) {
    viewport->set_camera_orientation(azimuth, elevation);
    const QImage frame = viewport->grab().toImage();
    test::save_artifact(frame, "sample_part_" + name);
    // Something of the part covers the centre: not the clear colour.
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(centre.red() + centre.green() + centre.blue(), 3 * 60) << name.toStdString();
    EXPECT_EQ(viewport->viewcube->azimuth, azimuth);
  }
}

TEST(ViewportRendering, ViewCubeSitsTopRightAndTurnsTheCamera) {
  Document document;
  auto viewport = test::show_viewport(document, {480, 360});
  ASSERT_NE(viewport->viewcube, nullptr);
  EXPECT_EQ(viewport->viewcube->geometry(), QRect(480 - 130 - 12, 12, 130, 130));
  viewport->viewcube->repaint();
  QTest::mouseClick(viewport->viewcube, Qt::LeftButton, {}, QPoint(65, 60));  // TOP at Home
  EXPECT_EQ(viewport->azimuth, 0.0);
  EXPECT_EQ(viewport->elevation, 90.0);
  EXPECT_EQ(viewport->viewcube->elevation, 90.0);
  QTest::mouseClick(viewport->viewcube, Qt::LeftButton, {}, QPoint(20, 20));  // home
  EXPECT_EQ(viewport->azimuth, 45.0);
  EXPECT_EQ(viewport->elevation, 30.0);
}

// Each step leaves the switches of the state table, frame after frame with the painter between.
TEST(ViewportRendering, StateAfterEachStepMatchesTheTable) {
  Document document;
  SAMPLE_PROJECTS.front().builder(document);
  Value plane{{"name", "Plane 1"}, {"origin", {0.0, 0.0, 5.0}}, {"normal", {0.0, 0.0, 1.0}},
              {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  document.construction_planes.set("Plane 1", plane);
  auto viewport = test::show_viewport(document, {320, 240});
  viewport->set_selection_mode("plane_picker");
  viewport->grab();  // one frame and overlay before the probe
  std::vector<GlStateSnapshot> states;
  viewport->makeCurrent();
  viewport->render_bodies();
  states.push_back(read_gl_state());
  viewport->render_construction_planes();
  states.push_back(read_gl_state());
  viewport->render_origin_planes_for_picker();
  states.push_back(read_gl_state());
  viewport->doneCurrent();
  const GLint src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
  EXPECT_EQ(states[0], (GlStateSnapshot{true, true, false, false, true, src, dst}));
  EXPECT_EQ(states[1], (GlStateSnapshot{true, true, false, true, true, src, dst}));
  EXPECT_EQ(states[2], (GlStateSnapshot{true, true, false, false, true, src, dst}));
}

}  // namespace
}  // namespace corvalen::ui
