#pragma once
// Where a position along the timeline's node row puts the rollback marker.

namespace corvalen::ui {

// Left margin of the node row and the pitch of its tiles (tile width 92 plus spacing 4).
inline constexpr double TIMELINE_ROW_MARGIN = 4.0;
inline constexpr double TIMELINE_TILE_PITCH = 96.0;

// round((x - 4) / 96) with halves to even, clamped to 0 ... feature_count; 0 for an empty history.
int marker_index_from_x(double x, int feature_count);

}  // namespace corvalen::ui
