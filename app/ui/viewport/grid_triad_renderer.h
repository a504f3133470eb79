#pragma once
// The ground grid on the world XY plane and the red-green-blue axis triad at the origin.
#include <vector>

#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

class GridAndTriadRenderer {
 public:
  explicit GridAndTriadRenderer(double size_ = 100.0, double step_ = 10.0) : size(size_), step(step_) {}

  double size;  // half extent, mm
  double step;  // line spacing, mm
  bool visible = true;

  // One line list: for i = -n..n lines x = i step and y = i step, the two through the origin brighter.
  std::vector<Primitive3D> grid_primitives() const;
  static std::vector<Primitive3D> triad_primitives(float axis_length);

  // Lighting off, depth-tested, blended; nothing when `visible` is false.
  void draw_grid();
  void draw_triad(float axis_length = 20.0f);

 private:
  std::vector<Primitive3D> cached_grid_;
  double cached_size_ = -1.0;
  double cached_step_ = -1.0;
};

}  // namespace corvalen::ui
