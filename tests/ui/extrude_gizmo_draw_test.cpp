#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "support/shown_viewport.h"

namespace corvalen::ui {
namespace {

// The colour drawn at the middle of the arrow's shaft, seen from the front, above the ground grid
// (seen edge-on) so no grid or triad line crosses the sampled pixel.
QColor shaft_colour(double distance, bool hovered, const char* artifact) {
  Document doc;
  auto vp = test::show_viewport(doc, QSize(320, 240));
  vp->set_camera_orientation(0, 0);
  vp->distance = 120;
  vp->extrude_gizmo.direction = {1, 0, 0};
  constexpr float kHeight = 7;
  vp->extrude_gizmo.set_active(true, {0, 0, kHeight}, distance);
  vp->extrude_gizmo.is_hovered = hovered;
  QImage frame = test::draw_frame(*vp);
  test::save_artifact(frame, artifact);
  Vec3 middle{distance / 2, 0, kHeight};
  auto p = world_to_screen(vp->pick_frame(), middle);
  EXPECT_TRUE(p);
  const double dpr = vp->devicePixelRatioF();
  return frame.pixelColor(int((*p)[0] * dpr), int((*p)[1] * dpr));
}

TEST(ExtrudeGizmoFrame, BlueWhenJoiningRedWhenCuttingBrighterWhenHovered) {
  QColor join = shaft_colour(30, false, "extrude_arrow_join");
  EXPECT_GT(join.blue(), 200);
  EXPECT_LT(join.red(), 80);
  QColor cut = shaft_colour(-30, false, "extrude_arrow_cut");
  EXPECT_GT(cut.red(), 200);
  EXPECT_LT(cut.blue(), 100);
  QColor hovered = shaft_colour(30, true, "extrude_arrow_hovered");
  EXPECT_GT(hovered.green(), 200);
}

}  // namespace
}  // namespace corvalen::ui
