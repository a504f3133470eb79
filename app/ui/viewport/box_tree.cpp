#include "ui/viewport/box_tree.h"

#include <algorithm>
#include <limits>

namespace corvalen::ui {
namespace {

constexpr std::uint32_t kLeafItems = 4;

void grow(Box3d& box, const Box3d& other) {
  for (int k = 0; k < 3; ++k) {
    box.lo[k] = std::min(box.lo[k], other.lo[k]);
    box.hi[k] = std::max(box.hi[k], other.hi[k]);
  }
}

Box3d empty_box() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {{inf, inf, inf}, {-inf, -inf, -inf}};
}

}  // namespace

struct BoxTree::Entry {
  std::array<float, 3> centre;
  std::uint32_t item;
};

BoxTree::BoxTree(const std::vector<Box3d>& boxes) {
  if (boxes.empty()) return;
  // The items are sorted by their centres in place, range by range, so each split reads and moves
  // contiguous memory.
  std::vector<Entry> entries(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (int k = 0; k < 3; ++k) entries[i].centre[k] = static_cast<float>(0.5 * (boxes[i].lo[k] + boxes[i].hi[k]));
    entries[i].item = static_cast<std::uint32_t>(i);
  }
  nodes_.reserve(2 * boxes.size() / kLeafItems + 1);
  build(boxes, entries, 0, static_cast<std::uint32_t>(entries.size()));
  items_.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) items_[i] = entries[i].item;
}

std::uint32_t BoxTree::build(const std::vector<Box3d>& boxes, std::vector<Entry>& entries, std::uint32_t begin,
                             std::uint32_t end) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  if (end - begin <= kLeafItems) {
    Box3d box = empty_box();
    for (std::uint32_t i = begin; i < end; ++i) grow(box, boxes[entries[i].item]);
    nodes_[index] = {box, begin, end - begin};
    return index;
  }
  std::array<float, 3> lo = entries[begin].centre, hi = lo;
  for (std::uint32_t i = begin + 1; i < end; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], entries[i].centre[k]);
      hi[k] = std::max(hi[k], entries[i].centre[k]);
    }
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
  const std::uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(entries.begin() + begin, entries.begin() + middle, entries.begin() + end,
                   [axis](const Entry& a, const Entry& b) { return a.centre[axis] < b.centre[axis]; });
  const std::uint32_t first = build(boxes, entries, begin, middle);
  const std::uint32_t second = build(boxes, entries, middle, end);
  Box3d box = nodes_[first].box;
  grow(box, nodes_[second].box);
  nodes_[index] = {box, second, 0};
  return index;
}

}  // namespace corvalen::ui
