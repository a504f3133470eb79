/*
 * Draws a test's GL steps under a camera that circles `target`, then paints over them with a
 * QPainter. The base paintEvent() runs paintGL(), which sets the camera, keeps its matrices and
 * calls `draw`. project() reads those kept matrices, so a frame must have been drawn before it
 * gives useful positions.
 */
#include "support/gl_probe_widget.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QPainter>
#include <QTest>
#include <cmath>

#include "ui/viewport/gl_state.h"

namespace corvalen::test {

GlProbeWidget::GlProbeWidget(QSize size) { resize(size); }

QImage GlProbeWidget::render() {
  if (!isVisible()) {
    show();
    // A window that never gets exposed yields a null image.
    if (!QTest::qWaitForWindowExposed(this)) return {};
  }
  repaint();  // paintGL and the painter pass
  return grabFramebuffer();
}

QPoint GlProbeWidget::project(const std::array<double, 3>& world) const {
  double x = 0, y = 0, z = 0;
  gluProject(world[0], world[1], world[2], modelview_.data(), projection_.data(), viewport_.data(), &x, &y, &z);
  // GL counts y from the bottom, Qt from the top: in a viewport 300 high, y = 280 becomes 20.
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(viewport_[3] - y))};
}

void GlProbeWidget::initializeGL() {
  corvalen::ui::set_up_viewport_gl();
}

void GlProbeWidget::paintGL() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const double a = azimuth * M_PI / 180.0, e = elevation * M_PI / 180.0;
  // With both angles 0 the eye sits at `distance` from the target along negative y; a positive
  // elevation raises it.
  const double eye[3] = {target[0] - distance * std::cos(e) * std::sin(a),
                         target[1] - distance * std::cos(e) * std::cos(a), target[2] + distance * std::sin(e)};
  // Looking almost straight along z, an up vector of z would be nearly parallel to the view, so y
  // takes over.
  const bool vertical = std::fabs(elevation) >= 88.0;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, double(std::max(1, width())) / std::max(1, height()), 1.0, 5000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0, vertical ? 1 : 0, vertical ? 0 : 1);
  // Read before draw(), which may change the matrices.
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview_.data());
  glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
  glGetIntegerv(GL_VIEWPORT, viewport_.data());
  if (draw) draw();
}

void GlProbeWidget::paintEvent(QPaintEvent* event) {
  QOpenGLWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 200, 200), 1.2));
  painter.setBrush(QColor(22, 24, 28, 220));
  painter.drawRoundedRect(QRectF(4, 4, 40, 16), 4, 4);
  painter.drawText(QRectF(4, 4, 40, 16), Qt::AlignCenter, QStringLiteral("probe"));
}

std::array<float, 3> pixel_rgb(const QImage& image, QPoint at) {
  const QColor c = image.pixelColor(at);
  return {static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF())};
}

}  // namespace corvalen::test
