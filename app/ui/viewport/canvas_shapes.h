#pragma once
// Outlines in plane coordinates that the sketch canvas and the sketch tools' previews draw: boxes,
// rings, ellipses and slots, as point lists.
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen::ui {

// The four corners, counter-clockwise from (u_min, v_min).
std::vector<UV> canvas_box(double u_min, double v_min, double u_max, double v_max);
// count points on the circle every step_deg from start_deg.
std::vector<UV> canvas_ring(const UV& c, double radius, double step_deg, int count, double start_deg = 0.0);
// The circle every 5 degrees.
std::vector<UV> canvas_circle(const UV& c, double radius);
// (radius_x cos t, radius_y sin t) turned by angle_deg about the centre, every step_deg.
std::vector<UV> canvas_ellipse(const UV& c, double radius_x, double radius_y, double angle_deg, double step_deg,
                               int count);
// The slot from p1 to p2: the half circle round p2, then the one round p1, every step_deg.
std::vector<UV> canvas_slot(const UV& p1, const UV& p2, double radius, double step_deg);

}  // namespace corvalen::ui
