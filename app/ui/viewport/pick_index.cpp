/*
 * Picks run in two stages: a tree per body mesh discards what lies clear of the ray or the mouse,
 * and the exact tests of the exhaustive picks then decide among the rest. PickIndex first drops
 * entries of vanished bodies, then looks up each body's entry by name, building its face or edge
 * tree if it has none. The face tree returns the body's nearest hit, which is compared across
 * bodies here. The edge tree chooses nothing itself: it feeds candidates to one EdgePickSearch
 * that carries the best edge from body to body. Boxes may be too large but not too small, since a
 * box wrongly skipped would change the answer.
 */
#include "ui/viewport/pick_index.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace corvalen::ui {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Starts inside out, so the first point added sets both ends on each axis.
Box3d empty_box() { return {{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}}; }

void add_point(Box3d& box, const Vec3f& p) {
  for (int k = 0; k < 3; ++k) {
    box.lo[k] = std::min(box.lo[k], static_cast<double>(p[k]));
    box.hi[k] = std::max(box.hi[k], static_cast<double>(p[k]));
  }
}

// Grown by far more than the rounding of the hit tests, so a hit the triangle test finds always lies
// inside its box.
Box3d padded(Box3d box) {
  // The scale starts at 1, so even a box at the origin is padded by 1e-6; one reaching 250 is
  // padded by 2.5e-4. The padding also gives thickness to the box of an axis-aligned flat
  // triangle, which otherwise has no extent along one axis.
  double scale = 1.0;
  for (int k = 0; k < 3; ++k) scale = std::max({scale, std::abs(box.lo[k]), std::abs(box.hi[k])});
  const double pad = 1e-6 * scale;
  for (int k = 0; k < 3; ++k) {
    box.lo[k] -= pad;
    box.hi[k] += pad;
  }
  return box;
}

// The ray's entry t into the box, or nothing when the ray's line misses it or leaves it before t = 0.
std::optional<double> entry_t(const Vec3& origin, const Vec3& direction, const Box3d& box) {
  // Intersects the t ranges in which the line lies between each pair of box faces; what is left
  // after three axes is the stretch inside the box.
  double near_t = -kInfinity, far_t = kInfinity;
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to these two faces is either between them for all t or for none. Dividing
    // here would give infinities, or NaN when the origin lies exactly on a face.
    if (direction[k] == 0.0) {
      if (origin[k] < box.lo[k] || origin[k] > box.hi[k]) return std::nullopt;
      continue;
    }
    double t1 = (box.lo[k] - origin[k]) / direction[k], t2 = (box.hi[k] - origin[k]) / direction[k];
    // A negative direction meets the high face first, so the two are put in order.
    if (t1 > t2) std::swap(t1, t2);
    near_t = std::max(near_t, t1);
    far_t = std::min(far_t, t2);
  }
  // With the box at x 2 to 5 and the ray going from 0 along +x, near_t is 2 and far_t is 5. From
  // an origin inside the box near_t is negative, which still works for callers because it is below
  // any hit's t and so never prunes the box.
  if (near_t > far_t || far_t < 0.0) return std::nullopt;
  return near_t;
}

struct WindowBounds {
  double x_lo = kInfinity, x_hi = -kInfinity, y_lo = kInfinity, y_hi = -kInfinity;
};

// The window rectangle that holds the projection of every point of the box, or nothing when the box
// reaches the eye's plane (there the projection has no bound).
std::optional<WindowBounds> window_bounds(const Box3d& box, const Mat4& clip, const GlViewport& viewport) {
  WindowBounds out;
  int in_front = 0;
  // The bits of corner choose low or high per axis: corner 5, binary 101, takes high x, low y and
  // high z.
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {corner & 1 ? box.hi[0] : box.lo[0], corner & 2 ? box.hi[1] : box.lo[1],
                         corner & 4 ? box.hi[2] : box.lo[2]};
    double c[4];
    for (int row = 0; row < 4; ++row)
      c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
    // Written as a negation so that a NaN w also ends here.
    if (!(std::abs(c[3]) > 1e-9)) return std::nullopt;
    in_front += c[3] > 0.0 ? 1 : 0;
    // Maps -1..1 onto the viewport: with x origin 0 and width 800, a ratio of 0 lands at 400.
    const double x = viewport[0] + (c[0] / c[3] * 0.5 + 0.5) * viewport[2];
    const double y = viewport[1] + (c[1] / c[3] * 0.5 + 0.5) * viewport[3];
    out.x_lo = std::min(out.x_lo, x);
    out.x_hi = std::max(out.x_hi, x);
    out.y_lo = std::min(out.y_lo, y);
    out.y_hi = std::max(out.y_hi, y);
  }
  // Corners on both sides of the eye's plane mean the box crosses it. With all eight on one side,
  // even behind, w keeps its sign throughout the box, so the corners' extremes bound the
  // projection of every point inside.
  if (in_front != 0 && in_front != 8) return std::nullopt;
  return out;
}

// Compares the distance from the point to the rectangle, which is zero inside it: bounds of 100 to
// 200 in x and a mouse at 90 give dx = 10. A distance that is not finite counts as within reach,
// so doubtful boxes are searched rather than dropped.
bool within_reach(const WindowBounds& bounds, double x, double y, double reach) {
  const double dx = std::max({bounds.x_lo - x, 0.0, x - bounds.x_hi});
  const double dy = std::max({bounds.y_lo - y, 0.0, y - bounds.y_hi});
  return std::isfinite(dx) && std::isfinite(dy) ? std::hypot(dx, dy) <= reach : true;
}

// Triangles with an index past the vertices are left out of the tree, just as face_hit_distance
// skips them.
bool valid_triangle(const FaceInfo& face, const std::array<std::uint32_t, 3>& tri) {
  const std::size_t count = face.vertices.size();
  return tri[0] < count && tri[1] < count && tri[2] < count;
}

}  // namespace

// Gathers one padded box per usable triangle of the planar faces. items and boxes grow together,
// so a position in one names the same triangle in the other; the reserved count is an upper limit
// because invalid triangles are skipped.
FacePickTree::FacePickTree(const MeshData& mesh) {
  std::size_t triangles = 0;
  for (const FaceInfo& face : mesh.faces_info) triangles += face.is_planar ? face.triangles.size() : 0;
  std::vector<Item> items;
  std::vector<Box3d> boxes;
  items.reserve(triangles);
  boxes.reserve(triangles);
  for (std::size_t f = 0; f < mesh.faces_info.size(); ++f) {
    const FaceInfo& face = mesh.faces_info[f];
    if (!face.is_planar) continue;
    for (std::size_t t = 0; t < face.triangles.size(); ++t) {
      const auto& tri = face.triangles[t];
      if (!valid_triangle(face, tri)) continue;
      Box3d box = empty_box();
      for (std::uint32_t corner : tri) add_point(box, face.vertices[corner]);
      items.push_back({static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(t)});
      boxes.push_back(padded(box));
    }
  }
  tree_ = BoxTree(boxes);
  // Reordered to the tree's leaf order, so that a leaf's first and count index items_ directly.
  items_.reserve(items.size());
  for (std::uint32_t i : tree_.items()) items_.push_back(items[i]);
}

std::optional<FacePickTree::Hit> FacePickTree::nearest(const Ray& ray, const MeshData& mesh) const {
  const std::vector<BoxTree::Node>& nodes = tree_.nodes();
  if (nodes.empty()) return std::nullopt;
  const Vec3 o = to_vec3(ray.origin), d = to_vec3(ray.direction);
  std::optional<Hit> best;
  // Only a strictly greater t is beaten. A box or triangle at the same t must still be looked at,
  // because it may belong to an earlier face and win the tie.
  const auto beaten = [&best](double t) { return best && t > best->t; };
  std::vector<std::pair<std::uint32_t, double>> stack;
  if (std::optional<double> t = entry_t(o, d, nodes[0].box)) stack.emplace_back(0, *t);
  while (!stack.empty()) {
    const auto [index, near_t] = stack.back();
    stack.pop_back();
    // Checked again on leaving the stack, since a closer hit may have been found after the node
    // was pushed.
    if (beaten(near_t)) continue;
    const BoxTree::Node& node = nodes[index];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Item& item = items_[i];
        // These positions were checked against the mesh at construction and are not checked again,
        // so another mesh here could be read out of range.
        const FaceInfo& face = mesh.faces_info[item.face_pos];
        const auto& tri = face.triangles[item.triangle];
        std::optional<double> t = triangle_hit_t(o, d, face.vertices[tri[0]], face.vertices[tri[1]],
                                                 face.vertices[tri[2]]);
        if (!t || beaten(*t)) continue;
        // Greater t is already ruled out, so the last test decides equal t alone: with faces 7 and
        // 3 both at 12.5, face 3 wins whichever leaf is visited first.
        if (!best || *t < best->t || item.face_pos < best->face_pos) best = Hit{*t, item.face_pos};
      }
      continue;
    }
    // An inner node's first child is stored right after it, and node.first holds the position of
    // the second.
    const std::uint32_t first = index + 1, second = node.first;
    std::optional<double> t_first = entry_t(o, d, nodes[first].box), t_second = entry_t(o, d, nodes[second].box);
    // The nearer child goes on top of the stack, so it is searched first.
    if (t_first && t_second && *t_first < *t_second) {
      stack.emplace_back(second, *t_second);
      stack.emplace_back(first, *t_first);
    } else {
      if (t_first) stack.emplace_back(first, *t_first);
      if (t_second) stack.emplace_back(second, *t_second);
    }
  }
  return best;
}

// Copies the polylines into one flat array, where edge e owns the points from point_offsets_[e] up
// to point_offsets_[e + 1]. Polylines of 3, 0 and 4 points give the offsets 0, 3, 3, 7.
EdgePickTree::EdgePickTree(const MeshData& mesh) {
  std::size_t points = 0;
  for (const EdgeInfo& edge : mesh.edge_infos) points += edge.polyline.size();
  std::vector<std::uint32_t> edges;
  std::vector<Box3d> boxes;
  edges.reserve(mesh.edge_infos.size());
  boxes.reserve(mesh.edge_infos.size());
  points_.reserve(points);
  edge_ids_.reserve(mesh.edge_infos.size());
  point_offsets_.reserve(mesh.edge_infos.size() + 1);
  point_offsets_.push_back(0);
  for (std::size_t e = 0; e < mesh.edge_infos.size(); ++e) {
    const Polyline& polyline = mesh.edge_infos[e].polyline;
    edge_ids_.push_back(mesh.edge_infos[e].edge_idx);
    points_.insert(points_.end(), polyline.begin(), polyline.end());
    point_offsets_.push_back(static_cast<std::uint32_t>(points_.size()));
    // Skipped only after its id and offset are stored, so those arrays stay aligned with
    // edge_infos. A lone point forms no segment, and the search would refuse it anyway.
    if (polyline.size() < 2) continue;
    Box3d box = empty_box();
    for (const Vec3f& p : polyline) add_point(box, p);
    edges.push_back(static_cast<std::uint32_t>(e));
    boxes.push_back(padded(box));
  }
  tree_ = BoxTree(boxes);
  edges_.reserve(edges.size());
  for (std::uint32_t i : tree_.items()) edges_.push_back(edges[i]);
}

void EdgePickTree::search(EdgePickSearch& search, const std::string& body_name, const PickFrame& frame,
                          double reach) const {
  const std::vector<BoxTree::Node>& nodes = tree_.nodes();
  if (nodes.empty()) return;
  const double window_x = search.mouse_x(), window_y = search.mouse_y();
  std::vector<std::uint32_t> out;
  // Combined once, so each box corner needs a single matrix product.
  const Mat4 clip = multiply(*frame.projection, *frame.modelview);
  std::vector<std::uint32_t> stack{0};
  while (!stack.empty()) {
    const std::uint32_t index = stack.back();
    stack.pop_back();
    const BoxTree::Node& node = nodes[index];
    std::optional<WindowBounds> bounds = window_bounds(node.box, clip, *frame.viewport);
    // A box without bounds is never skipped; its children, or its edges if it is a leaf, go on to
    // the exact test.
    if (bounds && !within_reach(*bounds, window_x, window_y, reach)) continue;
    if (node.count > 0) {
      out.insert(out.end(), edges_.begin() + node.first, edges_.begin() + node.first + node.count);
      continue;
    }
    stack.push_back(node.first);
    stack.push_back(index + 1);
  }
  // Leaf order is not edge order, and the search's two-pixel tie rule makes its result depend on
  // the order edges arrive in. Sorting restores the order of the exhaustive pick.
  std::sort(out.begin(), out.end());
  for (std::uint32_t e : out)
    search.consider(body_name, edge_ids_[e], points_.data() + point_offsets_[e], point_offsets_[e + 1] - point_offsets_[e]);
}

// The count of trees built is kept, so rebuilds add to it.
void PickIndex::invalidate() { bodies_.clear(); }

// The returned reference holds only until bodies_ next changes, as adding an entry may move the
// others. The picks use it within one turn of their loops.
PickIndex::Body& PickIndex::body(const OrderedMap<MeshData>& meshes, std::size_t position) {
  const auto& entry = meshes.entries()[position];
  const std::string& name = entry.first;
  const MeshData& mesh = entry.second;
  const std::uint64_t revision = meshes.revision_at(position);
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const Body& b) { return b.name == name; });
  if (it == bodies_.end()) {
    bodies_.emplace_back();
    it = std::prev(bodies_.end());
    it->name = name;
  }
  // A mesh kept from one recompute to the next moves between maps with its records where they were.
  const bool same = it->revision == revision && it->faces == mesh.faces_info.data() &&
                    it->face_count == mesh.faces_info.size() && it->edges == mesh.edge_infos.data() &&
                    it->edge_count == mesh.edge_infos.size();
  // Replaces the whole entry, which frees both trees; each is built again by the next pick of its
  // kind. The stored addresses serve only for comparison.
  if (!same)
    *it = Body{name, revision, mesh.faces_info.data(), mesh.faces_info.size(), mesh.edge_infos.data(),
               mesh.edge_infos.size(), nullptr, nullptr};
  return *it;
}

// Both picks call this before their loops, so the trees of a removed body are freed at the next
// pick.
void PickIndex::forget_gone(const OrderedMap<MeshData>& meshes) {
  std::erase_if(bodies_, [&](const Body& b) { return !meshes.contains(b.name); });
}

std::optional<FaceHit> PickIndex::pick_face(const std::optional<Ray>& ray, const OrderedMap<MeshData>& meshes) {
  if (!ray) return std::nullopt;
  std::optional<FaceHit> best;
  forget_gone(meshes);
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const auto& [body_name, mesh] = meshes.entries()[i];
    Body& entry = body(meshes, i);
    if (!entry.face_tree) {
      entry.face_tree = std::make_unique<FacePickTree>(mesh);
      ++trees_built_;
    }
    std::optional<FacePickTree::Hit> hit = entry.face_tree->nearest(*ray, mesh);
    // A strict comparison keeps the earlier body on equal t. The hit points into the mesh's own
    // faces_info, so it must not outlive that mesh.
    if (hit && (!best || hit->t < best->t)) best = FaceHit{body_name, &mesh.faces_info[hit->face_pos], hit->t};
  }
  return best;
}

std::optional<EdgeRef> PickIndex::pick_edge(const PickFrame& frame, double x, double y,
                                            const OrderedMap<MeshData>& meshes, double max_dist_px) {
  // The search and the tree dereference all three pointers without checking.
  if (!frame.modelview || !frame.projection || !frame.viewport) return std::nullopt;
  // Shared by all bodies, so that their edges compete under one distance and depth.
  EdgePickSearch search(frame, x, y, max_dist_px);
  forget_gone(meshes);
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const auto& [body_name, mesh] = meshes.entries()[i];
    Body& entry = body(meshes, i);
    // Built apart from the face tree, so a body picked only by face never pays for this one.
    if (!entry.edge_tree) {
      entry.edge_tree = std::make_unique<EdgePickTree>(mesh);
      ++trees_built_;
    }
    // A pixel more than the threshold: the box bounds are not computed as the points' projections are.
    entry.edge_tree->search(search, body_name, frame, search.threshold() + 1.0);
  }
  return search.result();
}

}  // namespace corvalen::ui
