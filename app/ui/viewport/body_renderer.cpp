/*
 * Draws the bodies of a mesh map with their edges, face tints and edge highlights, using one set
 * of GL buffers per body that is kept between frames. render_bodies first brings the buffers in
 * line with the map, then draws bodies, overlays and picked edges in that order.
 * render_hovered_edge is a separate step that draws over whatever is there. The free functions
 * turn a view into colours and line lists without touching GL, and the renderer only draws what
 * they return.
 */
#include "ui/viewport/body_renderer.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

constexpr Rgba kSketchModeBody{0.3f, 0.33f, 0.37f, 1.0f};
constexpr Rgba kSelectedBody{0.22f, 0.58f, 0.9f, 1.0f};
constexpr Rgba kHoveredBody{0.8f, 0.84f, 0.9f, 1.0f};
constexpr Rgba kPlainBody{0.73f, 0.76f, 0.8f, 1.0f};
constexpr Rgba kEdgeUnderlay{0.04f, 0.04f, 0.06f, 1.0f};
// Highlight lines are drawn with every point slid this share of the way toward the eye.
constexpr double kHighlightTowardEye = 0.985;

// In sketch mode outside the edge picker, highlights depend on a hovered edge. render_bodies
// clears the hover in its copy of the view, so there it draws no picked edges, while
// render_hovered_edge still shows the hovered one.
bool edge_highlights_apply(const BodyView& view) {
  return view.selection_mode == SelectionMode::edge_picker || (view.is_sketch_mode && view.hovered_edge.has_value());
}

// Gives null for a body or edge that the meshes no longer hold, which add_strip skips, so a stale
// selection draws nothing. The pointer leads into the mesh and is good only while the map stays
// unchanged.
const Polyline* edge_polyline(const OrderedMap<MeshData>& meshes, const EdgeRef& key) {
  const MeshData* mesh = meshes.find(key.body_name);
  if (mesh == nullptr) return nullptr;
  const EdgeInfo* info = find_edge_info(*mesh, key.edge_idx);
  return info == nullptr ? nullptr : &info->polyline;
}

void add_strip(std::vector<Primitive3D>& out, const Polyline* polyline, float width, Rgba colour) {
  if (polyline == nullptr) return;
  out.push_back({PrimitiveKind::line_strip, width, colour, *polyline, {}});
}

// Runs `draw` with every point slid a little along its line of sight toward the eye: the picture is
// the same, but highlight lines win the depth test against the faces beside their edges, which would
// otherwise cover the half of a wide line that lies over them.
void draw_toward_eye(const std::function<void()>& draw) {
  GLdouble modelview[16];
  glMatrixMode(GL_MODELVIEW);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glPushMatrix();
  glLoadIdentity();
  // Loaded before the modelview matrix, the scale acts last, in eye space where the eye is the
  // origin. A point 100 units away is drawn at 98.5, on the same line of sight.
  glScaled(kHighlightTowardEye, kHighlightTowardEye, kHighlightTowardEye);
  glMultMatrixd(modelview);
  draw();
  glPopMatrix();
}

void draw_face_overlay(const FaceOverlay& overlay) {
  const FaceInfo& face = *overlay.face;
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the tint in front of the body's triangles, which render_bodies
  // pushes back by 1.
  glPolygonOffset(overlay.offset, overlay.offset);
  glColor4f(overlay.fill.r, overlay.fill.g, overlay.fill.b, overlay.fill.a);
  // The tint writes no depth: what later steps draw on the face (sketch outlines, the hole preview)
  // meets the body's own depth, not the tint's pulled-forward one.
  glDepthMask(GL_FALSE);
  glEnableClientState(GL_VERTEX_ARRAY);
  // These arrays are read from client memory, which works only with no buffer bound; the draws of
  // BodyBuffers leave it so.
  glVertexPointer(3, GL_FLOAT, 0, face.vertices.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * face.triangles.size()), GL_UNSIGNED_INT,
                 face.triangles.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  const std::vector<Primitive3D> boundary = face_boundary_lines(overlay);
  draw_toward_eye([&boundary] { draw_primitives(boundary); });
}

}  // namespace

// Sketch mode outranks selection, and selection outranks hover. The test for an empty name keeps
// an unnamed body from matching an empty selection.
Rgba body_colour(const std::string& body_name, const BodyView& view) {
  if (view.is_sketch_mode) return kSketchModeBody;
  if (!body_name.empty() && body_name == view.selected_body) return kSelectedBody;
  if (!body_name.empty() && body_name == view.hovered_body) return kHoveredBody;
  return kPlainBody;
}

// Sketch mode is not considered here, so a selected body keeps its bright edges while its faces
// turn dark.
EdgeStyle body_edge_style(const std::string& body_name, const BodyView& view) {
  if (!body_name.empty() && body_name == view.selected_body) return {2.2f, {0.0f, 0.85f, 1.0f, 1.0f}};
  return {1.6f, {0.12f, 0.13f, 0.16f, 1.0f}};
}

// The selected face comes first, so the hover tint blends over it when both are the same face.
// Faces without triangles are left out.
std::vector<FaceOverlay> face_overlays(const BodyView& view) {
  std::vector<FaceOverlay> out;
  if (view.is_sketch_mode) return out;
  if (view.selected_face != nullptr && !view.selected_face->triangles.empty())
    out.push_back({view.selected_face, -1.5f, {0.0f, 0.88f, 0.72f, 0.36f}, 3.6f, {0.0f, 1.0f, 0.8f, 1.0f}});
  if (view.hovered_face != nullptr && !view.hovered_face->triangles.empty())
    out.push_back({view.hovered_face, -2.0f, {0.0f, 0.78f, 1.0f, 0.38f}, 3.4f, {0.0f, 0.95f, 1.0f, 1.0f}});
  return out;
}

std::vector<Primitive3D> face_boundary_lines(const FaceOverlay& overlay) {
  std::vector<Primitive3D> out;
  for (const Polyline& polyline : overlay.face->boundary_polys)
    add_strip(out, &polyline, overlay.boundary_width, overlay.boundary);
  return out;
}

// The dark strip is 8 wide and the coloured one 5, which leaves a rim of 1.5 on each side. The
// hovered edge goes last and so covers its own selected colour.
std::vector<Primitive3D> edge_highlights(const OrderedMap<MeshData>& meshes, const BodyView& view) {
  std::vector<Primitive3D> out;
  if (!edge_highlights_apply(view)) return out;
  // Every underlay first, so that no edge's underlay cuts into a neighbour's colour where they meet.
  for (const EdgeRef& key : view.selected_edges) add_strip(out, edge_polyline(meshes, key), 8.0f, kEdgeUnderlay);
  for (const EdgeRef& key : view.selected_edges)
    add_strip(out, edge_polyline(meshes, key), 5.0f, {0.0f, 0.9f, 1.0f, 1.0f});
  if (view.hovered_edge) {
    const Polyline* hovered = edge_polyline(meshes, *view.hovered_edge);
    add_strip(out, hovered, 8.0f, kEdgeUnderlay);
    add_strip(out, hovered, 5.0f, {1.0f, 0.82f, 0.08f, 1.0f});
  }
  return out;
}

// Deletes nothing in GL, as the buffers have no destructor. The next render uploads the bodies
// again.
void BodyRenderer::forget_context() {
  bodies_.clear();
  dirty_ = true;
}

// The context must be current, because the buffers are deleted before the records are dropped.
void BodyRenderer::release() {
  for (BodyGeometry& body : bodies_) body.buffers.release();
  forget_context();
}

// Carries buffers over by body name, so adding, removing or reordering bodies uploads only what is
// new or changed. Removing one of three unchanged bodies adds 1 to builds_ and nothing to
// uploads_.
void BodyRenderer::rebuild(const OrderedMap<MeshData>& meshes) {
  std::unordered_map<std::string, BodyGeometry> kept;
  for (BodyGeometry& body : bodies_) kept.emplace(body.name, std::move(body));
  std::vector<BodyGeometry> bodies;
  bodies.reserve(meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const auto& [name, mesh] = meshes.entries()[i];
    BodyGeometry body;
    if (auto it = kept.find(name); it != kept.end()) {
      body = std::move(it->second);
      kept.erase(it);
    }
    body.name = name;
    // A revision of 0 always leads to an upload; otherwise a body stored at revision 4 is uploaded
    // again only when the map reports another number.
    if (body.revision == 0 || body.revision != meshes.revision_at(i)) {
      body.buffers.upload(mesh);
      body.revision = meshes.revision_at(i);
      ++uploads_;
    }
    bodies.push_back(std::move(body));
  }
  // The buffers of bodies gone (and of a name met twice) are deleted.
  for (auto& entry : kept) entry.second.buffers.release();
  // Moving a body copies its buffer names, and dropping the old list deletes no buffers, so the
  // names stay valid in the new one.
  bodies_ = std::move(bodies);
  dirty_ = false;
  ++builds_;
}

void BodyRenderer::render_bodies(const OrderedMap<MeshData>& meshes, const BodyView& view) {
  // Compares the count first, which keeps the index below within the map, then the names in order.
  // Revisions are not compared here, so a new mesh under an old name is picked up only when dirty_
  // is set.
  bool stale = dirty_ || bodies_.size() != meshes.size();
  for (std::size_t i = 0; !stale && i < bodies_.size(); ++i) stale = bodies_[i].name != (meshes.begin() + i)->first;
  if (stale) rebuild(meshes);

  use_fixed_function_pipeline();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_LIGHTING);
  // Lets glColor4f set the material of the lit faces. The front side is enough, as back faces are
  // culled.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);

  for (const BodyGeometry& body : bodies_) {
    const Rgba colour = body_colour(body.name, view);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the faces slightly back in depth, so the edges lying on them are not partly hidden.
    glPolygonOffset(1.0f, 1.0f);
    body.buffers.draw_triangles();
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Edges take their plain colour unlit; lighting returns for the next body's faces.
    glDisable(GL_LIGHTING);
    const EdgeStyle edges = body_edge_style(body.name, view);
    glLineWidth(edges.width);
    glColor4f(edges.colour.r, edges.colour.g, edges.colour.b, edges.colour.a);
    body.buffers.draw_edges();
    glEnable(GL_LIGHTING);
  }
  glDisable(GL_CULL_FACE);

  // Tints wait until the bodies are all drawn, so they blend with the finished picture.
  const std::vector<FaceOverlay> overlays = face_overlays(view);
  if (!overlays.empty()) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    for (const FaceOverlay& overlay : overlays) draw_face_overlay(overlay);
  }

  // Picked edges keep to the depth test; the hovered edge has a step of its own (render_hovered_edge).
  BodyView picked = view;
  picked.hovered_edge.reset();
  const std::vector<Primitive3D> highlights = edge_highlights(meshes, picked);
  if (!highlights.empty()) {
    glDisable(GL_LIGHTING);
    draw_toward_eye([&highlights] { draw_primitives(highlights); });
  }
}

void BodyRenderer::render_hovered_edge(const OrderedMap<MeshData>& meshes, const BodyView& view) {
  if (!view.hovered_edge) return;
  BodyView hovered = view;
  // Leaves only the hovered edge in the list, since the picked edges were already drawn under the
  // depth test.
  hovered.selected_edges.clear();
  const std::vector<Primitive3D> lines = edge_highlights(meshes, hovered);
  if (lines.empty()) return;
  use_fixed_function_pipeline();
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  // Without the depth test the hovered edge shows through bodies in front of it, so it needs no
  // shift toward the eye.
  glDisable(GL_DEPTH_TEST);
  draw_primitives(lines);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

}  // namespace corvalen::ui
