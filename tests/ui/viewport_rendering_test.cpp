// The viewport's whole frame: the samples from the named views, captures matching the framebuffer,
// the view cube wired to the camera, and the GL state after each of the frame's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "support/shown_viewport.h"
#include "support/viewport_probe.h"
#include "ui/viewport/camera.h"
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

// The pixels that the bodies' triangles cover, projected through the matrices of the viewport's last frame.
QImage projected_bodies(const Document& document, const ViewCamera& camera, QSize size) {
  QImage mask(size, QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter painter(&mask);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  for (const auto& [name, mesh] : document.body_meshes) {
    std::vector<QPointF> window;
    window.reserve(mesh.vertices.size());
    for (const auto& vertex : mesh.vertices) {
      const std::optional<Vec3> at =
          project_point(to_vec3(vertex), camera.cached_modelview, camera.cached_projection, camera.cached_viewport);
      window.emplace_back(at ? (*at)[0] : 0.0, at ? size.height() - (*at)[1] : 0.0);
    }
    for (const auto& triangle : mesh.triangles) {
      const QPointF corners[3] = {window[triangle[0]], window[triangle[1]], window[triangle[2]]};
      painter.drawPolygon(corners, 3);
    }
  }
  return mask;
}

// The pixels where a frame differs from the same view drawn without the bodies.
QImage drawn_bodies(const QImage& frame, const QImage& without_bodies) {
  QImage mask(frame.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QColor a = frame.pixelColor(x, y), b = without_bodies.pixelColor(x, y);
      const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      mask.setPixel(x, y, d > 24 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  return mask;
}

bool in_mask(const QImage& mask, int x, int y) { return qGray(mask.pixel(x, y)) > 127; }

// The mask grown (or shrunk) by r px along rows, then along columns.
QImage spread(const QImage& mask, int r, bool grow) {
  QImage rows(mask.size(), QImage::Format_Grayscale8), out(mask.size(), QImage::Format_Grayscale8);
  const auto pass = [r, grow](const QImage& from, QImage& to, int dx, int dy) {
    for (int y = 0; y < from.height(); ++y)
      for (int x = 0; x < from.width(); ++x) {
        bool value = !grow;
        for (int k = -r; k <= r; ++k) {
          const int u = x + k * dx, v = y + k * dy;
          if (u < 0 || v < 0 || u >= from.width() || v >= from.height()) continue;
          value = grow ? value || in_mask(from, u, v) : value && in_mask(from, u, v);
        }
        to.setPixel(x, y, value ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
      }
  };
  pass(mask, rows, 1, 0);
  pass(rows, out, 0, 1);
  return out;
}

// The mask with gaps up to 2 r px wide filled: a body's own edge lines are drawn close to the clear colour.
QImage closed(const QImage& mask, int r) { return spread(spread(mask, r, true), r, false); }

// The shared pixels of two masks over the pixels either holds; 0 when both are empty.
double overlap(const QImage& a, const QImage& b) {
  int both = 0, either = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool in_a = in_mask(a, x, y), in_b = in_mask(b, x, y);
      both += in_a && in_b;
      either += in_a || in_b;
    }
  return either == 0 ? 0.0 : double(both) / either;
}

// The two masks in one picture for review: both white, only projected red, only drawn green.
QImage mask_comparison(const QImage& projected, const QImage& drawn) {
  QImage picture(projected.size(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool p = in_mask(projected, x, y), d = in_mask(drawn, x, y);
      picture.setPixel(x, y, p && d ? qRgb(255, 255, 255) : p ? qRgb(220, 40, 40) : d ? qRgb(40, 200, 60) : qRgb(0, 0, 0));
    }
  return picture;
}

// The viewport's frame of its document, and how well the bodies it shows match their projected outline.
double frame_matches_outline(Viewport3D& viewport, Document& document, const QString& name) {
  const QImage frame = viewport.grabFramebuffer();
  test::save_artifact(frame, name);
  const QImage projected = projected_bodies(document, viewport.camera(), frame.size());
  OrderedMap<MeshData> meshes = std::move(document.body_meshes);
  document.body_meshes = {};
  viewport.on_document_changed();
  const QImage without_bodies = viewport.grabFramebuffer();
  document.body_meshes = std::move(meshes);
  viewport.on_document_changed();
  const QImage drawn = closed(drawn_bodies(frame, without_bodies), 2);
  test::save_artifact(mask_comparison(projected, drawn), name + "_outline");
  return overlap(projected, drawn);
}

// Every sample from Home and from above, kept for review: after Fit the bodies drawn are the bodies'
// outline as the camera projects them.
TEST(ViewportRendering, EverySampleFromHomeAndAbove) {
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    Document document;
    sample.builder(document);
    ASSERT_FALSE(document.body_meshes.empty()) << sample.id;
    auto viewport = test::show_viewport(document, {640, 480});
    viewport->zoom_to_fit();
    const QString id = QString::fromStdString(sample.id);
    EXPECT_GT(frame_matches_outline(*viewport, document, "sample_home_" + id), 0.95) << sample.id;
    viewport->set_camera_orientation(20, 60);
    EXPECT_GT(frame_matches_outline(*viewport, document, "sample_above_" + id), 0.95) << sample.id;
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
