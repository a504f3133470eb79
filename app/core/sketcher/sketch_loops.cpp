/*
 * Numbers the end positions of lines and arcs as vertices, unites the two vertices of each segment
 * by union-find, and collects segments with the same root into one group. The count of segment
 * ends at each vertex then tells a loop from an open run or a branch. Segment indices run over the
 * lines first and then the arcs, which the split back into the two lists relies on.
 */
#include "core/sketcher/sketch_loops.h"

#include <map>
#include <numeric>

#include "core/sketcher/sketch_geometry.h"

namespace corvalen {
namespace {

struct Segment {
  std::size_t start = 0;  // vertex indices
  std::size_t end = 0;
};

class VertexSet {
 public:
  // Takes the first stored position within tolerance and never moves it, so order matters: along
  // one axis 0, 0.008 and 0.016 give vertices 0, 0 and 1, as the third is measured from 0.
  std::size_t index_of(const UV& p) {
    for (std::size_t i = 0; i < positions_.size(); ++i)
      if (distance(positions_[i], p) < segment_join_tolerance) return i;
    positions_.push_back(p);
    return positions_.size() - 1;
  }
  const UV& position(std::size_t i) const { return positions_[i]; }
  std::size_t size() const { return positions_.size(); }

 private:
  std::vector<UV> positions_;
};

// Shortens the path on the way up, so `parent` changes even during a lookup.
std::size_t find_root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// The ends met walking every segment once from `at`; the walk's last end is added for a chain.
std::vector<UV> walk_corners(const std::vector<Segment>& segments, const std::vector<std::size_t>& members,
                             const VertexSet& vertices, std::size_t at, bool closed) {
  std::vector<bool> used(members.size(), false);
  std::vector<UV> corners;
  for (std::size_t step = 0; step < members.size(); ++step) {
    for (std::size_t k = 0; k < members.size(); ++k) {
      const Segment& s = segments[members[k]];
      // Where two unused segments meet `at`, as at the start of a loop, the first in member order
      // is taken.
      if (used[k] || (s.start != at && s.end != at)) continue;
      used[k] = true;
      corners.push_back(vertices.position(at));
      at = s.start == at ? s.end : s.start;
      break;
    }
  }
  if (!closed) corners.push_back(vertices.position(at));
  return corners;
}

}  // namespace

std::vector<SegmentGroup> group_segments(const std::vector<LinePtr>& lines, const std::vector<ArcPtr>& arcs) {
  VertexSet vertices;
  std::vector<Segment> segments;
  for (const LinePtr& line : lines) segments.push_back({vertices.index_of(line->p1->pos()), vertices.index_of(line->p2->pos())});
  for (const ArcPtr& arc : arcs) segments.push_back({vertices.index_of(arc->p1->pos()), vertices.index_of(arc->p3->pos())});

  std::vector<std::size_t> parent(vertices.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<int> degree(vertices.size(), 0);
  for (const Segment& s : segments) {
    parent[find_root(parent, s.start)] = find_root(parent, s.end);
    // A segment whose two ends merge adds 2 to one vertex, so alone it counts as closed with one
    // corner.
    ++degree[s.start];
    ++degree[s.end];
  }

  std::map<std::size_t, std::size_t> group_of_root;
  std::vector<std::vector<std::size_t>> members;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::size_t root = find_root(parent, segments[i].start);
    // A known root keeps its index. Groups are numbered at first sight, so the output follows
    // segment order and not the map's root order.
    auto [found, added] = group_of_root.emplace(root, members.size());
    if (added) members.emplace_back();
    members[found->second].push_back(i);
  }

  std::vector<SegmentGroup> groups;
  for (const auto& group_members : members) {
    SegmentGroup group;
    std::vector<std::size_t> free_ends;
    bool branched = false;
    for (std::size_t i : group_members) {
      if (i < lines.size())
        group.lines.push_back(lines[i]);
      else
        group.arcs.push_back(arcs[i - lines.size()]);
      for (std::size_t vertex : {segments[i].start, segments[i].end}) {
        branched = branched || degree[vertex] > 2;
        if (degree[vertex] == 1) free_ends.push_back(vertex);
      }
    }
    // Without branches a connected group has either no free end or two. A triangle of lines has
    // degrees 2, 2, 2 and three corners; with one line removed they are 1, 2, 1, again with three
    // corners.
    if (!branched && free_ends.empty()) {
      group.shape = GroupShape::closed;
      group.corners = walk_corners(segments, group_members, vertices, segments[group_members[0]].start, true);
    } else if (!branched && free_ends.size() == 2) {
      group.shape = GroupShape::chain;
      group.corners = walk_corners(segments, group_members, vertices, free_ends[0], false);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace corvalen
