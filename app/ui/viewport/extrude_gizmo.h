#pragma once
// The push-pull arrow of the extrude command: placement on the profile, hit test, and the drag
// that turns mouse motion along the arrow's screen projection into a rounded, clamped distance.
#include <array>
#include <optional>

#include "core/features/extrude_feature.h"
#include "ui/viewport/camera.h"

namespace corvalen::ui {

// Twice the value rounded half to even, then halved: the nearest 0.5 mm (2.25 -> 2.0, 2.75 -> 3.0).
double round_to_half_mm(double value);

class ExtrudeArrowGizmo {
 public:
  static constexpr double kMaxDistance = 1000.0;

  bool visible = false;
  std::array<float, 3> base_pos{0, 0, 0};
  Vec3 direction{0, 0, 1};
  double distance = ExtrudeParams{}.distance;
  bool is_dragging = false;
  bool is_hovered = false;
  double drag_start_x = 0.0;
  double drag_start_y = 0.0;
  double drag_start_distance = ExtrudeParams{}.distance;
  std::array<double, 2> screen_axis{0.0, -1.0};  // logical px, y down
  double world_scale = 0.5;                      // mm per logical pixel along screen_axis

  // Shows or hides the arrow at base_pos with the distance; normalises the direction set before.
  void set_active(bool active, const std::array<float, 3>& base = {0, 0, 0},
                  double initial_dist = ExtrudeParams{}.distance);
  // base + direction x distance, kept at least 2 mm from the base.
  Vec3 get_tip_pos() const;
  bool hit_test(double x, double y, const Mat4& modelview, const Mat4& projection, const GlViewport& viewport,
                double dpr = 1.0) const;
  void start_drag(double x, std::optional<double> y = std::nullopt, const std::optional<Mat4>& modelview = std::nullopt,
                  const std::optional<Mat4>& projection = std::nullopt,
                  const std::optional<GlViewport>& viewport = std::nullopt, double dpr = 1.0);
  double update_drag(double x, std::optional<double> y = std::nullopt, std::optional<double> scale = std::nullopt);
  void end_drag();
  // Draws the arrow into the current GL frame; nothing while hidden.
  void draw() const;
};

}  // namespace corvalen::ui
