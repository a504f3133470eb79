// The viewport's whole frame: the samples from the named views, captures matching the framebuffer,
// the view cube wired to the camera, and the GL state after each of the frame's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QSignalSpy>
#include <QTest>

#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/model_bounds.h"
#include "ui/viewport/view_cube.h"

namespace corvalen::ui {
namespace {

// The bright pixels' box outside the view cube: the part's silhouette (the clear colour, grid and triad are dark).
QRect silhouette(const QImage& frame, const QRect& cube) {
  QRect box;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      if (!cube.contains(x, y) && c.red() + c.green() + c.blue() > 3 * 110) box |= QRect(x, y, 1, 1);
    }
  return box;
}

TEST(ViewportRendering, SamplePartFromTheSixNamedViews) {
  Document document;
  SAMPLE_PROJECTS.front().builder(document);
  ASSERT_FALSE(document.body_meshes.empty());
  auto viewport = test::show_viewport(document, {640, 480});
  viewport->zoom_to_fit();
  const Box3 bounds = *mesh_bounds(document.body_meshes);
  const double size_x = bounds[3] - bounds[0], size_y = bounds[4] - bounds[1], size_z = bounds[5] - bounds[2];
  // Each view looks along its axis: the silhouette's width over height is the part's across that axis.
  const std::vector<std::tuple<QString, double, double, double>> views{
      {"top", 0, 90, size_x / size_y},   {"bottom", 0, -90, size_x / size_y}, {"front", 0, 0, size_x / size_z},
      {"back", 180, 0, size_x / size_z}, {"right", -90, 0, size_y / size_z},  {"left", 90, 0, size_y / size_z}};
  const QRect cube = viewport->view_cube()->geometry();
  for (const auto& [name, azimuth, elevation, aspect] : views) {
    viewport->set_camera_orientation(azimuth, elevation);
    const QImage frame = viewport->grab().toImage();
    test::save_artifact(frame, "sample_part_" + name);
    EXPECT_EQ(viewport->view_cube()->azimuth, azimuth);
    const QRect part = silhouette(frame, cube);
    ASSERT_FALSE(part.isEmpty()) << name.toStdString();
    EXPECT_TRUE(part.contains(frame.rect().center())) << name.toStdString();
    // Perspective makes the near face a little larger than the far one.
    EXPECT_NEAR(double(part.width()) / part.height(), aspect, 0.2 * aspect) << name.toStdString();
  }
}

// A capture of the widget composites the frame by its alpha: translucent planes, grid lines and the
// face overlay must leave the frame opaque, or the capture shows other colours than the screen.
TEST(ViewportRendering, CaptureShowsTheFramebuffersColours) {
  Document document;
  SAMPLE_PROJECTS.front().builder(document);
  auto viewport = test::show_viewport(document, {480, 360});
  viewport->zoom_to_fit();
  viewport->set_selection_mode(SelectionMode::plane_picker);
  ViewportProbe::picks(*viewport).selected_face =
      BodyFace{document.body_meshes.front().first, document.body_meshes.front().second.faces_info.front()};
  const QImage frame = viewport->grabFramebuffer();
  const QImage capture = viewport->grab().toImage().convertToFormat(frame.format());
  test::save_artifact(capture, "viewport_capture_plane_picker");
  ASSERT_EQ(capture.size(), frame.size());
  const QRect cube = QRectF(QRectF(viewport->view_cube()->geometry()).topLeft() * viewport->devicePixelRatioF(),
                            QSizeF(viewport->view_cube()->size()) * viewport->devicePixelRatioF())
                         .toAlignedRect();
  int worst = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      if (cube.contains(x, y)) continue;
      const QColor a = frame.pixelColor(x, y), b = capture.pixelColor(x, y);
      worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                        std::abs(a.blue() - b.blue())});
    }
  EXPECT_LE(worst, 2);
}

// Every sample from Home and from above, kept for review; after Fit the lit body covers the middle.
TEST(ViewportRendering, EverySampleFromHomeAndAbove) {
  const auto lit_pixels_in_middle = [](const QImage& frame) {
    int lit = 0;
    for (int y = frame.height() / 3; y < 2 * frame.height() / 3; ++y)
      for (int x = frame.width() / 3; x < 2 * frame.width() / 3; ++x) {
        const QColor c = frame.pixelColor(x, y);
        if (std::min({c.red(), c.green(), c.blue()}) > 150) ++lit;
      }
    return lit;
  };
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    Document document;
    sample.builder(document);
    auto viewport = test::show_viewport(document, {640, 480});
    viewport->zoom_to_fit();
    const QImage home = viewport->grabFramebuffer();
    test::save_artifact(home, QString::fromStdString("sample_home_" + sample.id));
    viewport->set_camera_orientation(20, 60);
    const QImage above = viewport->grabFramebuffer();
    test::save_artifact(above, QString::fromStdString("sample_above_" + sample.id));
    const int area = home.width() * home.height() / 9;
    EXPECT_GT(lit_pixels_in_middle(home), area / 4) << sample.id;
    EXPECT_GT(lit_pixels_in_middle(above), area / 4) << sample.id;
  }
}

TEST(ViewportRendering, ViewCubeSitsTopRightAndTurnsTheCamera) {
  Document document;
  auto viewport = test::show_viewport(document, {480, 360});
  ASSERT_NE(viewport->view_cube(), nullptr);
  EXPECT_EQ(viewport->view_cube()->geometry(), QRect(480 - 130 - 12, 12, 130, 130));
  viewport->view_cube()->repaint();
  QTest::mouseClick(viewport->view_cube(), Qt::LeftButton, {}, QPoint(65, 40));  // TOP at Home
  EXPECT_EQ(viewport->camera().azimuth, 0.0);
  EXPECT_EQ(viewport->camera().elevation, 90.0);
  EXPECT_EQ(viewport->view_cube()->elevation, 90.0);
  QTest::mouseClick(viewport->view_cube(), Qt::LeftButton, {}, QPoint(20, 20));  // home
  EXPECT_EQ(viewport->camera().azimuth, 45.0);
  EXPECT_EQ(viewport->camera().elevation, 30.0);
}

// Each step leaves the switches of the state table, frame after frame with the painter between.
TEST(ViewportRendering, StateAfterEachStepMatchesTheTable) {
  Document document;
  SAMPLE_PROJECTS.front().builder(document);
  Value plane{{"name", "Plane 1"}, {"origin", {0.0, 0.0, 5.0}}, {"normal", {0.0, 0.0, 1.0}},
              {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  document.construction_planes.set("Plane 1", plane);
  auto viewport = test::show_viewport(document, {320, 240});
  viewport->set_selection_mode(SelectionMode::plane_picker);
  viewport->grab();  // one frame and overlay before the probe
  std::vector<GlStateSnapshot> states;
  viewport->makeCurrent();
  viewport->render_bodies();
  states.push_back(read_gl_state());
  viewport->render_construction_planes();
  states.push_back(read_gl_state());
  viewport->render_origin_planes_for_picker();
  states.push_back(read_gl_state());
  viewport->render_document_sketches_3d();
  states.push_back(read_gl_state());
  ViewportProbe::solid_preview(*viewport).hole_preview_params = {{"diameter", 6.0}};
  viewport->render_hole_preview();
  states.push_back(read_gl_state());
  viewport->doneCurrent();
  const GLint src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
  EXPECT_EQ(states[0], (GlStateSnapshot{true, true, false, false, true, src, dst}));
  EXPECT_EQ(states[1], (GlStateSnapshot{true, true, false, true, true, src, dst}));
  EXPECT_EQ(states[2], (GlStateSnapshot{true, true, false, false, true, src, dst}));
  EXPECT_EQ(states[3], (GlStateSnapshot{true, true, false, false, true, src, dst}));
  EXPECT_EQ(states[4], (GlStateSnapshot{true, true, false, false, true, src, dst}));
}

}  // namespace
}  // namespace corvalen::ui
