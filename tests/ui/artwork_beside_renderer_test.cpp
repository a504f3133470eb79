// A logo imported through the window beside the file's own rendering by an independent SVG renderer
// (rsvg-convert): the area the sketch fills is the area the renderer paints, and the screenshot
// shows both for a person to compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/features/extrude_feature.h"
#include "core/sketch_test_support.h"
#include "support/artifacts.h"
#include "support/main_window_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// 40 x 40 mm: an apple of two crossing discs and a third touching them, all one path filled by the
// nonzero rule; a leaf whose first cubic ends in a cusp; a stem.
const char* const kLogo = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<path fill="#000" d="M5 24A10 10 0 1 0 25 24A10 10 0 1 0 5 24Z M15 24A10 10 0 1 0 35 24A10 10 0 1 0 15 24Z
 M15 34A5 5 0 1 0 25 34A5 5 0 1 0 15 34Z"/>
<path fill="#000" transform="translate(14,2)" d="M11,5C5.38,8.07 4.11,3.78 4.11,3.78C4.11,3.78 8.2,1.2 11,5Z"/>
<path fill="#000" d="M19.5 4h1.5v10h-1.5Z"/>
</svg>
)svg";

constexpr int kPixelsPerMillimetre = 10;

// The renderer's painted area in mm², partly covered pixels counted by their coverage.
double painted_area(const QImage& rendering) {
  double covered = 0;
  for (int y = 0; y < rendering.height(); ++y)
    for (int x = 0; x < rendering.width(); ++x) covered += 1.0 - qGray(rendering.pixel(x, y)) / 255.0;
  return covered / (kPixelsPerMillimetre * kPixelsPerMillimetre);
}

// The share of its bounding box that the pixels picked out fill: the same for one outline at any
// scale.
double share_of_bounds(const QImage& image, const std::function<bool(QRgb)>& picked) {
  int count = 0, left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!picked(image.pixel(x, y))) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return count == 0 ? 0.0 : static_cast<double>(count) / ((right - left + 1) * (bottom - top + 1));
}

TEST(ArtworkBesideRenderer, ImportedLogoFillsWhatTheRendererPaints) {
  const QString renderer = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (renderer.isEmpty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString logo = folder.filePath(QStringLiteral("apple.svg"));
  const QString png = folder.filePath(QStringLiteral("apple.png"));
  {
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kLogo);
  }
  QProcess render;
  render.start(renderer, {QStringLiteral("-w"), QString::number(40 * kPixelsPerMillimetre), QStringLiteral("-b"),
                          QStringLiteral("white"), QStringLiteral("-o"), png, logo});
  ASSERT_TRUE(render.waitForFinished(30000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QImage rendering(png);
  ASSERT_FALSE(rendering.isNull());

  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.resize(1366, 768);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  dialogs.answer_file(logo);
  window.on_import_logo();
  Document& document = *probe_of(window).document();
  const SketchRecord* sketch = document.sketches.find("Logo Sketch 1");
  ASSERT_NE(sketch, nullptr);
  EXPECT_NEAR(corvalen::testing::area(sketch->sketch_obj), painted_area(rendering), 0.01 * painted_area(rendering));

  ExtrudeParams extrusion;
  extrusion.sketch_name = "Logo Sketch 1";
  extrusion.distance = 1.0;
  extrusion.operation = "New Body";
  document.add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrusion));
  ASSERT_NE(document.bodies.find("Body 1"), nullptr);
  Viewport3D& viewport = *probe_of(window).viewport();
  viewport.set_camera_orientation(0.0, 90.0);
  viewport.zoom_to_fit();
  const QImage frame = viewport.grabFramebuffer();

  // The top face is drawn bright over the dark background: the logo's shape fills its bounds as the
  // renderer's does.
  const double drawn = share_of_bounds(frame, [](QRgb pixel) { return qGray(pixel) > 200; });
  const double painted = share_of_bounds(rendering, [](QRgb pixel) { return qGray(pixel) < 128; });
  EXPECT_NEAR(drawn, painted, 0.03);

  // The viewport and the renderer's picture side by side, both scaled to the viewport's height.
  const QImage reference = rendering.scaledToHeight(frame.height(), Qt::SmoothTransformation);
  QImage both(frame.width() + reference.width(), frame.height(), QImage::Format_RGB32);
  QPainter painter(&both);
  painter.drawImage(0, 0, frame);
  painter.drawImage(frame.width(), 0, reference);
  painter.end();
  test::save_artifact(both, QStringLiteral("artwork_logo_beside_renderer"));
}

}  // namespace
}  // namespace corvalen::ui
