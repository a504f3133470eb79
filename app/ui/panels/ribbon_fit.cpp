/*
 * Starts with every group fully shown and folds one group at a time until the total fits or no
 * group can get narrower.
 */
#include "ui/panels/ribbon_fit.h"

#include <cstddef>
#include <optional>

namespace corvalen::ui {
namespace {

// The most buttons group `widths` can show while narrower than with `shown` of them.
std::optional<int> narrower_count(const std::vector<int>& widths, int shown) {
  // A smaller count can be wider, as it brings in the drop-down. Widths {40, 90, 80} with 2 shown
  // skip 90 and give 0.
  for (int k = shown - 1; k >= 0; --k)
    if (widths[static_cast<std::size_t>(k)] < widths[static_cast<std::size_t>(shown)]) return k;
  return std::nullopt;
}

}  // namespace

std::vector<int> fit_ribbon_groups(const std::vector<std::vector<int>>& group_widths, int gaps, int available) {
  std::vector<int> shown;
  shown.reserve(group_widths.size());
  int total = gaps;
  for (const std::vector<int>& widths : group_widths) {
    // Each inner list needs at least one width, the one for no buttons shown.
    shown.push_back(static_cast<int>(widths.size()) - 1);
    total += widths.back();
  }
  while (total > available) {
    std::optional<std::size_t> fold;
    std::optional<int> fold_to;
    for (std::size_t g = 0; g < group_widths.size(); ++g) {
      const std::optional<int> k = narrower_count(group_widths[g], shown[g]);
      if (k && (!fold || shown[g] >= shown[*fold])) {
        fold = g;
        fold_to = k;
      }
    }
    if (!fold) break;
    const std::vector<int>& widths = group_widths[*fold];
    // Each fold strictly lowers the total, so the loop ends.
    total += widths[static_cast<std::size_t>(*fold_to)] - widths[static_cast<std::size_t>(shown[*fold])];
    shown[*fold] = *fold_to;
  }
  return shown;
}

}  // namespace corvalen::ui
