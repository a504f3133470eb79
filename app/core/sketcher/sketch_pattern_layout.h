#pragma once
// Where a sketch pattern places its copies: offsets of a grid, turns of a circular pattern, and the
// transform that carries one seed point to its copy.
#include <optional>
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

// The outline of one copy, as (u, v) points.
using PreviewPolyline = std::vector<UV>;

// One copy a pattern made: the new entity, or for a rectangle turned off the quarter turns the list of
// its four corner points (the copy is four free lines).
struct PatternCopy {
  SketchEntity entity;
  std::vector<PointPtr> corners;
};

// Turns (u, v) counter-clockwise by angle_deg about (cx, cy); angles below 1e-6 in size leave it.
UV _rotate_uv(double u, double v, double cx, double cy, double angle_deg);

// An offset, or a turn about a pivot; rotate_orientation says whether the copy's own orientation turns.
struct CopyTransform {
  double du = 0.0;
  double dv = 0.0;
  std::optional<UV> pivot;
  double angle_deg = 0.0;
  bool rotate_orientation = true;

  UV apply(const UV& p) const;
  // The turn added to a copy's own angle: the angle when there is a pivot and orientations turn, else 0.
  double orientation_turn() const { return pivot && rotate_orientation ? angle_deg : 0.0; }
  // A turn that moves copies but keeps their orientation.
  bool keeps_orientation() const { return pivot && !rotate_orientation; }
};

// Grid offsets, column by column and row by row inside each column, (0, 0) left out, turned by angle_deg;
// with symmetric each offset is followed by its mirror.
std::vector<UV> grid_offsets(int count_x, int count_y, double spacing_x, double spacing_y, double angle_deg,
                             bool symmetric);

// The angle between circular instances: a full turn is shared evenly, a span ends on its last instance.
double circular_step(double total_angle, int count);

}  // namespace corvalen
