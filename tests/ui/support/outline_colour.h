#pragma once
// The finished-sketch outline colour near a pixel of a drawn frame.
#include <QColor>
#include <QImage>
#include <QPoint>

namespace corvalen::test {

// Cyan-ish within 3 pixels: the outline colour, whatever the line's antialiased coverage.
inline bool cyan_near(const QImage& image, QPoint at) {
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const QColor c = image.pixelColor(at + QPoint(dx, dy));
      if (c.blue() > 170 && c.green() > 140 && c.red() < 90) return true;
    }
  return false;
}

}  // namespace corvalen::test
