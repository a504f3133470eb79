/*
 * Turns a position along the node row into a marker index by rounding to the nearest boundary
 * between tiles.
 */
#include "ui/panels/timeline_index.h"

#include <algorithm>
#include <cmath>

namespace corvalen::ui {

int marker_index_from_x(double x, int feature_count) {
  if (feature_count <= 0) return 0;
  const double slot = std::nearbyint((x - TIMELINE_ROW_MARGIN) / TIMELINE_TILE_PITCH);
  // Clamped before the cast, as converting a double outside the range of int is undefined.
  return static_cast<int>(std::clamp(slot, 0.0, static_cast<double>(feature_count)));
}

}  // namespace corvalen::ui
