/*
 * Builds a bounding volume hierarchy as one flat node array. The constructor gives each box centre
 * a Morton code, sorts the items by it and hands the sorted codes to build, which splits index
 * ranges recursively and fits the node boxes on the way back up. Nodes are stored parent first, so
 * a first child sits right after its parent and only the second child's index is kept. An empty
 * list leaves both arrays empty.
 */
#include "ui/viewport/box_tree.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace corvalen::ui {
namespace {

constexpr std::uint32_t kLeafItems = 4;
constexpr int kBitsPerAxis = 10;

void grow(Box3d& box, const Box3d& other) {
  for (int k = 0; k < 3; ++k) {
    box.lo[k] = std::min(box.lo[k], other.lo[k]);
    box.hi[k] = std::max(box.hi[k], other.hi[k]);
  }
}

// Inverted on purpose: growing it by a box yields exactly that box, so no first-item case is
// needed.
Box3d empty_box() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {{inf, inf, inf}, {-inf, -inf, -inf}};
}

// The 10 bits of v spread to every third bit.
std::uint32_t spread(std::uint32_t v) {
  // Each step halves the groups and widens the gaps between them; 3 (binary 11) ends as 9 (binary
  // 1001).
  v = (v | (v << 16)) & 0x030000FF;
  v = (v | (v << 8)) & 0x0300F00F;
  v = (v | (v << 4)) & 0x030C30C3;
  v = (v | (v << 2)) & 0x09249249;
  return v;
}

std::array<double, 3> centre_of(const Box3d& box) {
  return {0.5 * (box.lo[0] + box.hi[0]), 0.5 * (box.lo[1] + box.hi[1]), 0.5 * (box.lo[2] + box.hi[2])};
}

}  // namespace

BoxTree::BoxTree(const std::vector<Box3d>& boxes) {
  if (boxes.empty()) return;
  Box3d centres = empty_box();
  for (const Box3d& box : boxes) {
    const std::array<double, 3> c = centre_of(box);
    grow(centres, {c, c});
  }
  // Each item's Morton code (above) and index (below) in one key, so one sort orders both.
  std::vector<std::uint64_t> keys(boxes.size());
  constexpr double kCells = (1 << kBitsPerAxis) - 1;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::array<double, 3> c = centre_of(boxes[i]);
    std::uint32_t code = 0;
    for (int k = 0; k < 3; ++k) {
      const double extent = centres.hi[k] - centres.lo[k];
      // Cells run from 0 to 1023 over the extent of the centres, so a centre halfway along gives
      // 511.5, cut to 511. An axis on which all centres agree gives 0 instead of dividing by zero.
      const double cell = extent > 0.0 ? (c[k] - centres.lo[k]) / extent * kCells : 0.0;
      code |= spread(cell >= 0.0 ? static_cast<std::uint32_t>(std::min(cell, kCells)) : 0) << k;  // NaN: 0
    }
    keys[i] = (std::uint64_t{code} << 32) | i;
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::uint32_t> codes(keys.size());
  items_.resize(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    codes[i] = static_cast<std::uint32_t>(keys[i] >> 32);
    items_[i] = static_cast<std::uint32_t>(keys[i]);
  }
  nodes_.reserve(2 * boxes.size());  // the most a tree of single-item leaves needs
  build(boxes, codes, 0, static_cast<std::uint32_t>(items_.size()));
}

std::uint32_t BoxTree::build(const std::vector<Box3d>& boxes, const std::vector<std::uint32_t>& codes,
                             std::uint32_t begin, std::uint32_t end) {
  // Kept as an index because the recursive calls push into nodes_; the slot is taken before them
  // so that the first child lands at index + 1.
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  if (end - begin <= kLeafItems) {
    Box3d box = empty_box();
    for (std::uint32_t i = begin; i < end; ++i) grow(box, boxes[items_[i]]);
    nodes_[index] = {box, begin, end - begin};
    return index;
  }
  std::uint32_t middle = begin + (end - begin) / 2;
  // The codes are sorted, so the first and last show the highest bit that differs anywhere in the
  // run. For codes 4, 5, 6, 7 the XOR is 3, the bit is 2 and the second half starts at 6. Neither
  // half can be empty, which ends the recursion.
  const std::uint32_t differing = codes[begin] ^ codes[end - 1];
  if (differing != 0) {
    // The first code with the highest differing bit set: the run's two halves of its smallest cell.
    const std::uint32_t bit = std::uint32_t{1} << (31 - std::countl_zero(differing));
    middle = static_cast<std::uint32_t>(
        std::partition_point(codes.begin() + begin, codes.begin() + end,
                             [bit](std::uint32_t code) { return (code & bit) == 0; }) -
        codes.begin());
  }
  const std::uint32_t first = build(boxes, codes, begin, middle);
  const std::uint32_t second = build(boxes, codes, middle, end);
  Box3d box = nodes_[first].box;
  grow(box, nodes_[second].box);
  nodes_[index] = {box, second, 0};
  return index;
}

}  // namespace corvalen::ui
