// An arc is found on its span, not anywhere on its circle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

UV on_circle(double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {radius * std::cos(a), radius * std::sin(a)};
}

TEST(SketchArcPick, AnArcIsPickedOnItsSpanAndNearItsEndsOnly) {
  const struct {
    const char* what;
    UV through;  // the upper or the lower half of the circle of radius 60 from (60, 0) to (-60, 0)
    UV at;
    bool arc;  // the arc is found, else nothing
  } cases[] = {
      {"the top of an upper arc", {0, 60}, on_circle(60.5, 80), true},
      {"inside the span near its start", {0, 60}, on_circle(60.7, 10), true},
      {"the circle 0.7 mm off, opposite the span", {0, 60}, {0, -60.7}, false},
      {"the circle just past the start", {0, 60}, on_circle(60, -10), false},
      {"the circle just past the end", {0, 60}, on_circle(60, 190), false},
      {"5.5 mm from the start, off the circle", {0, 60}, {60, -5.5}, true},
      {"the bottom of a lower arc", {0, -60}, on_circle(60.5, -100), true},
      {"above a lower arc", {0, -60}, {0, 60.5}, false},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    const ArcPtr arc =
        sketch.add_arc(sketch.add_point(60, 0), sketch.add_point(c.through.u, c.through.v), sketch.add_point(-60, 0));
    const SketchEntity found = sketch.find_entity_at(c.at.u, c.at.v);
    if (c.arc)
      EXPECT_EQ(found, SketchEntity{arc}) << c.what;
    else
      EXPECT_TRUE(is_empty(found)) << c.what;
  }
}

}  // namespace
}  // namespace corvalen
