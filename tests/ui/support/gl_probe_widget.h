#pragma once
// A bare GL widget for testing draw steps on their own: the viewport's lights and camera formula,
// a frame made of the given steps, and a painter pass after it (as the viewport's overlay) so the
// next frame meets the state a QPainter leaves.
#include <array>
#include <functional>

#include <QOpenGLWidget>

namespace corvalen::test {

class GlProbeWidget : public QOpenGLWidget {
 public:
  explicit GlProbeWidget(QSize size = {400, 300});

  double azimuth = 45.0;
  double elevation = 30.0;
  double distance = 160.0;
  std::array<double, 3> target{0, 0, 0};
  std::function<void()> draw;  // the frame's steps, called with the camera set

  // Shows the widget when hidden, paints a whole frame (painter pass included), then renders the
  // frame again and returns it, so the returned frame met the state the painter left.
  QImage render();
  // Window position (device pixels, top-left origin) of a world point under the last frame's camera.
  QPoint project(const std::array<double, 3>& world) const;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<double, 16> modelview_{};
  std::array<double, 16> projection_{};
  std::array<int, 4> viewport_{};
};

// The colour at a pixel as floats 0..1.
std::array<float, 3> pixel_rgb(const QImage& image, QPoint at);

}  // namespace corvalen::test
