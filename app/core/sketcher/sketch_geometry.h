#pragma once
// Small plane-geometry helpers on (u, v) positions.
#include "core/sketcher/sketch_entities.h"

namespace corvalen {

double distance(const UV& a, const UV& b);

// Distance from p to the nearest point of segment a-b (the projection clamped to its ends).
double distance_to_segment(const UV& p, const UV& a, const UV& b);

}  // namespace corvalen
