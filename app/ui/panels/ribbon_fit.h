#pragma once
// Which of the ribbon's buttons stay in the row when the row is narrower than all of them.
#include <vector>

namespace corvalen::ui {

// `group_widths[g][k]` is group g's width with its first k buttons shown (the others in its drop-down;
// k = the button count means no drop-down). `gaps` is the total width between and around the groups.
// Returns for each group how many leading buttons stay shown: as many as fit, taken back from the group that
// shows the most (the rightmost of equals) first. When nothing more can be folded the result may still be
// wider than `available`.
std::vector<int> fit_ribbon_groups(const std::vector<std::vector<int>>& group_widths, int gaps, int available);

}  // namespace corvalen::ui
