#pragma once
// Small builders for the dimension, fillet and pattern tests.
#include <gtest/gtest.h>

#include <memory>

#include "core/sketcher/sketch_manager.h"

namespace corvalen::testing {

inline RectPtr rectangle(SketchManager& sketch, double u1, double v1, double u2, double v2) {
  return sketch.add_rectangle(sketch.add_point(u1, v1), sketch.add_point(u2, v2));
}

// A projected line as edge projection leaves it: both ends projected points in the sketch's lists.
inline LinePtr projected_line(SketchManager& sketch, double u1, double v1, double u2, double v2) {
  auto p1 = std::make_shared<SketchPoint>(u1, v1, false, true);
  auto p2 = std::make_shared<SketchPoint>(u2, v2, false, true);
  auto line = std::make_shared<SketchLine>(p1, p2, true, true, "Body:0");
  sketch.points.push_back(p1);
  sketch.points.push_back(p2);
  sketch.lines.push_back(line);
  return line;
}

inline void expect_at(const SketchPoint& p, double u, double v, const std::string& what = {}) {
  EXPECT_NEAR(p.u, u, 1e-9) << what;
  EXPECT_NEAR(p.v, v, 1e-9) << what;
}

inline void expect_at(const UV& p, double u, double v, const std::string& what = {}) {
  EXPECT_NEAR(p.u, u, 1e-9) << what;
  EXPECT_NEAR(p.v, v, 1e-9) << what;
}

}  // namespace corvalen::testing
