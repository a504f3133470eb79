#pragma once
// Bodies as lit meshes with their model edges, the selected and hovered face overlays and the edge
// highlights. Triangles and edges go into buffer objects once per mesh change; a frame replays them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "core/tessellation/mesh_data.h"
#include "ui/selection_modes.h"
#include "ui/viewport/body_buffers.h"
#include "ui/viewport/gl_primitives.h"
#include "ui/viewport/picking.h"

namespace corvalen::ui {

// What the body step reads from the viewport.
struct BodyView {
  bool is_sketch_mode = false;
  SelectionMode selection_mode = SelectionMode::automatic;
  std::string selected_body;
  std::string hovered_body;
  const FaceInfo* selected_face = nullptr;
  const FaceInfo* hovered_face = nullptr;
  std::set<EdgeRef> selected_edges;
  std::optional<EdgeRef> hovered_edge;
};

Rgba body_colour(const std::string& body_name, const BodyView& view);

struct EdgeStyle {
  float width = 1.6f;
  Rgba colour;
};
EdgeStyle body_edge_style(const std::string& body_name, const BodyView& view);

// One translucent face overlay: the face's triangles pulled forward, then its boundary lines.
struct FaceOverlay {
  const FaceInfo* face = nullptr;
  float offset = 0.0f;  // polygon offset factor and units
  Rgba fill;
  float boundary_width = 1.0f;
  Rgba boundary;
};
// Selected first, hovered second (drawn on top); none in sketch mode or for a face without triangles.
std::vector<FaceOverlay> face_overlays(const BodyView& view);

// The overlay's boundary: one line strip per boundary polyline of its face.
std::vector<Primitive3D> face_boundary_lines(const FaceOverlay& overlay);

// Line strips of the selected edges (dark underlays, then cyan) and the hovered edge (dark underlay,
// then yellow), when edge highlights apply; keys whose body or edge is missing draw nothing. The
// frame draws them after the faces and their overlays, nearer the eye, so that none is buried.
std::vector<Primitive3D> edge_highlights(const OrderedMap<MeshData>& meshes, const BodyView& view);

class BodyRenderer {
 public:
  BodyRenderer() = default;
  BodyRenderer(const BodyRenderer&) = delete;
  BodyRenderer& operator=(const BodyRenderer&) = delete;

  // The meshes changed: the next frame uploads its buffers again.
  void invalidate() { dirty_ = true; }
  // The GL context is gone or new: forget the buffer names without deleting them.
  void forget_context();
  // Deletes the buffers; the context must be current.
  void release();

  // The body step of the frame; uploads the buffers first when the meshes changed.
  void render_bodies(const OrderedMap<MeshData>& meshes, const BodyView& view);

  // The hovered edge's highlight over everything drawn before it, so that faces rising beside it (an
  // inner corner) and translucent sheets (the sketch canvas) leave it whole: the frame's last 3D step.
  void render_hovered_edge(const OrderedMap<MeshData>& meshes, const BodyView& view);

  // Passes over the meshes so far, and meshes uploaded in them (test probes).
  int builds() const { return builds_; }
  int uploads() const { return uploads_; }

 private:
  struct BodyGeometry {
    std::string name;
    std::uint64_t revision = 0;  // of the mesh the buffers hold
    BodyBuffers buffers;
  };
  // A body whose mesh keeps its revision keeps its buffers; the others are uploaded again.
  void rebuild(const OrderedMap<MeshData>& meshes);

  std::vector<BodyGeometry> bodies_;
  bool dirty_ = true;
  int builds_ = 0;
  int uploads_ = 0;
};

}  // namespace corvalen::ui
