#pragma once
// A bounding volume hierarchy: axis-aligned boxes in a binary tree over a list of item boxes. The items
// are sorted once along a Morton curve of their centres; each node splits its run where the curve
// leaves the largest cell that holds the run (at its middle when all share one cell), a few items per
// leaf. Plain data, no GL.
#include <array>
#include <cstdint>
#include <vector>

namespace corvalen::ui {

struct Box3d {
  std::array<double, 3> lo{};
  std::array<double, 3> hi{};
};

class BoxTree {
 public:
  struct Node {
    Box3d box;
    std::uint32_t first = 0;  // leaf: first of its entries in items(); inner node: index of its second child
    std::uint32_t count = 0;  // leaf: number of items (at least 1); inner node: 0, its first child follows it
  };

  BoxTree() = default;
  explicit BoxTree(const std::vector<Box3d>& boxes);

  const std::vector<Node>& nodes() const { return nodes_; }
  // Item indices in leaf order.
  const std::vector<std::uint32_t>& items() const { return items_; }

 private:
  // The node over items_[begin, end), its subtree after it; returns its index.
  std::uint32_t build(const std::vector<Box3d>& boxes, const std::vector<std::uint32_t>& codes, std::uint32_t begin,
                      std::uint32_t end);

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
};

}  // namespace corvalen::ui
