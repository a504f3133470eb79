#pragma once
// Small plane-geometry helpers on (u, v) positions: sketch coordinates, and screen pixels where a
// pick measures on the screen.
#include <optional>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

double distance(const UV& a, const UV& b);

// a + t (b - a).
UV point_on_segment(const UV& a, const UV& b, double t);

// The t in [0, 1] of the point of segment a-b nearest p (the projection clamped to its ends); empty
// when the segment's squared length is at most min_length_sq, so that it counts as a point.
std::optional<double> nearest_segment_parameter(const UV& p, const UV& a, const UV& b, double min_length_sq = 0.0);

// Distance from p to the nearest point of segment a-b; to a for a segment that counts as a point.
double distance_to_segment(const UV& p, const UV& a, const UV& b, double min_length_sq = 0.0);

// True when one circular arc runs from start through `through` to end: every two of the points lie
// more than min_gap apart and the three are not on one line (within a millionth of their spread).
bool makes_arc(const UV& start, const UV& through, const UV& end, double min_gap);

}  // namespace corvalen
