#pragma once
// Groups free lines and arcs into connected outlines by their end positions.
#include <vector>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

struct SegmentGroup {
  std::vector<LinePtr> lines;  // in sketch order
  std::vector<ArcPtr> arcs;    // in sketch order
  // Every end meets exactly one other end: a simple closed outline.
  bool closed = false;
  // For a closed group of lines only: the corners in walking order, starting at the first line's p1.
  std::vector<UV> corners;
};

// Ends closer than this are joined.
inline constexpr double segment_join_tolerance = 0.01;

// Groups in the order of their first member (lines before arcs).
std::vector<SegmentGroup> group_segments(const std::vector<LinePtr>& lines, const std::vector<ArcPtr>& arcs);

}  // namespace corvalen
