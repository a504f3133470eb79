#pragma once
// Points along the circular arc through three sketch points, for drawing arcs as polylines.
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen::ui {

// steps + 1 points at equal angles from p1 to p3 on the circle through p1, p2 and p3, turning the way
// that passes p2; p2 itself is not among them. Collinear points (or nearly so) give just p1, p2, p3.
std::vector<UV> _sample_3pt_arc(const UV& p1, const UV& p2, const UV& p3, int steps = 20);

}  // namespace corvalen::ui
