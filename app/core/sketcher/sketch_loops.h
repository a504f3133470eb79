#pragma once
// Groups free lines and arcs into connected outlines by their end positions.
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

enum class GroupShape {
  closed,  // every end meets exactly one other end
  chain,   // one open run with two free ends
  other,   // branches
};

struct SegmentGroup {
  std::vector<LinePtr> lines;  // in sketch order
  std::vector<ArcPtr> arcs;    // in sketch order
  GroupShape shape = GroupShape::other;
  // The ends met walking the outline: for a closed one from the first segment's start (one corner per
  // segment), for a chain from its first free end to the other (one more). Empty for other groups.
  std::vector<UV> corners;
};

// Ends closer than this are joined.
inline constexpr double segment_join_tolerance = 0.01;

// Groups in the order of their first member (lines before arcs).
std::vector<SegmentGroup> group_segments(const std::vector<LinePtr>& lines, const std::vector<ArcPtr>& arcs);

}  // namespace corvalen
