#pragma once
// Face and edge picks through bounding volume hierarchies built once per body mesh: one over the
// triangles of the body's planar faces, one over the bounds of its edge polylines. They answer what
// the exhaustive pick_face and pick_edge of picking.h answer, ties included, without visiting what
// lies clear of the ray or of the mouse.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/viewport/box_tree.h"
#include "ui/viewport/picking.h"

namespace corvalen::ui {

class FacePickTree {
 public:
  explicit FacePickTree(const MeshData& mesh);

  struct Hit {
    double t = 0.0;
    std::size_t face_pos = 0;  // position in the mesh's faces_info
  };
  // The nearest planar face the ray meets (t > 1e-4); on equal t the first in face order. `mesh` is
  // the one the tree was built from.
  std::optional<Hit> nearest(const Ray& ray, const MeshData& mesh) const;

 private:
  struct Item {
    std::uint32_t face_pos = 0;
    std::uint32_t triangle = 0;
  };
  BoxTree tree_;
  std::vector<Item> items_;  // in the tree's leaf order
};

class EdgePickTree {
 public:
  explicit EdgePickTree(const MeshData& mesh);

  // Offers the search, in edge order, every edge with a point that may project within `reach` device
  // pixels of its mouse (the others cannot change its result).
  void search(EdgePickSearch& search, const std::string& body_name, const PickFrame& frame, double reach) const;

 private:
  BoxTree tree_;
  std::vector<std::uint32_t> edges_;  // edge_infos positions, in the tree's leaf order
  // Each edge's index and points, in edge_infos order, packed for the search.
  std::vector<int> edge_ids_;
  std::vector<std::uint32_t> point_offsets_;
  std::vector<Vec3f> points_;
};

// The trees of every body of a document's meshes, built on the first pick that needs them and kept
// while the body's mesh keeps its revision.
class PickIndex {
 public:
  // Every tree is built again when next needed.
  void invalidate();

  std::optional<FaceHit> pick_face(const std::optional<Ray>& ray, const OrderedMap<MeshData>& meshes);
  std::optional<EdgeRef> pick_edge(const PickFrame& frame, double x, double y, const OrderedMap<MeshData>& meshes,
                                   double max_dist_px = 24.0);

  // Trees built so far (a test probe).
  int trees_built() const { return trees_built_; }

 private:
  struct Body {
    std::string name;
    std::uint64_t revision = 0;
    const FaceInfo* faces = nullptr;
    std::size_t face_count = 0;
    const EdgeInfo* edges = nullptr;
    std::size_t edge_count = 0;
    std::unique_ptr<FacePickTree> face_tree;
    std::unique_ptr<EdgePickTree> edge_tree;
  };
  // The entry of the body at `position`, emptied when its mesh is not the one its trees were built from.
  Body& body(const OrderedMap<MeshData>& meshes, std::size_t position);
  // Drops the entries of bodies the meshes no longer hold.
  void forget_gone(const OrderedMap<MeshData>& meshes);

  std::vector<Body> bodies_;
  int trees_built_ = 0;
};

}  // namespace corvalen::ui
