#pragma once
// A sketch plane seen straight on: (u, v) mm to logical pixels about a screen origin, y down.
#include <cmath>

#include "ui/viewport/sketch_screen.h"

namespace corvalen::test {

inline ui::SketchScreen straight_on_screen(double px_per_mm = 2.0, QPointF origin = {400, 300}) {
  return {[=](const UV& p) -> std::optional<QPointF> {
            return QPointF(origin.x() + px_per_mm * p.u, origin.y() - px_per_mm * p.v);
          },
          [=](const QPointF& s) {
            return UV{(s.x() - origin.x()) / px_per_mm, (origin.y() - s.y()) / px_per_mm};
          }};
}

inline void expect_near(const QPointF& p, double x, double y, const char* what = "", double tol = 1e-6) {
  EXPECT_NEAR(p.x(), x, tol) << what;
  EXPECT_NEAR(p.y(), y, tol) << what;
}

}  // namespace corvalen::test
