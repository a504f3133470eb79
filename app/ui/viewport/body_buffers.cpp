/*
 * Copies a mesh into three GL buffers and draws from them with fixed-function vertex arrays.
 * upload sets the contents and the counts that the draw methods rely on, so before the first
 * upload, or after release or forget, both draws return at once.
 */
#include "ui/viewport/body_buffers.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace corvalen::ui {
namespace {

// Needs a current context, as the pointer is used without a check.
QOpenGLFunctions& gl() { return *QOpenGLContext::currentContext()->functions(); }

// Replaces the buffer's whole store; empty data leaves a store of size zero.
template <class T>
void fill(GLenum target, GLuint buffer, const std::vector<T>& data) {
  gl().glBindBuffer(target, buffer);
  gl().glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
  gl().glBindBuffer(target, 0);
}

const std::vector<std::array<std::uint32_t, 3>> kNoTriangles;

}  // namespace

std::vector<std::array<float, 3>> edge_segments(const std::vector<Polyline>& polylines) {
  std::vector<std::array<float, 3>> points;
  for (const Polyline& polyline : polylines)
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
      points.push_back(polyline[i]);
      points.push_back(polyline[i + 1]);
    }
  return points;
}

// The names are generated on the first upload and reused by later ones.
void BodyBuffers::upload(const MeshData& mesh) {
  if (mesh_buffer_ == 0) {
    GLuint names[3] = {0, 0, 0};
    gl().glGenBuffers(3, names);
    mesh_buffer_ = names[0];
    index_buffer_ = names[1];
    edge_buffer_ = names[2];
  }
  // One normal per vertex is required because both arrays share the same indices. Otherwise the
  // buffers are emptied and the index count is 0, while the edges are still uploaded.
  const bool shaded = mesh.normals.size() == mesh.vertices.size() && !mesh.triangles.empty();
  std::vector<std::array<float, 3>> corners;
  if (shaded) {
    corners.reserve(2 * mesh.vertices.size());
    corners.insert(corners.end(), mesh.vertices.begin(), mesh.vertices.end());
    corners.insert(corners.end(), mesh.normals.begin(), mesh.normals.end());
  }
  fill(GL_ARRAY_BUFFER, mesh_buffer_, corners);
  fill(GL_ELEMENT_ARRAY_BUFFER, index_buffer_, shaded ? mesh.triangles : kNoTriangles);
  // The normals start where the positions end: 100 vertices of three floats put them at byte 1200.
  normals_offset_ = mesh.vertices.size() * sizeof(mesh.vertices[0]);
  index_count_ = shaded ? static_cast<GLsizei>(3 * mesh.triangles.size()) : 0;

  const std::vector<std::array<float, 3>> segments = edge_segments(mesh.edges);
  fill(GL_ARRAY_BUFFER, edge_buffer_, segments);
  edge_vertex_count_ = static_cast<GLsizei>(segments.size());
}

void BodyBuffers::draw_triangles() const {
  if (index_count_ == 0) return;
  gl().glBindBuffer(GL_ARRAY_BUFFER, mesh_buffer_);
  gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  // While a buffer is bound, the pointer argument is read as a byte offset into it.
  glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(normals_offset_));
  glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void BodyBuffers::draw_edges() const {
  if (edge_vertex_count_ == 0) return;
  gl().glBindBuffer(GL_ARRAY_BUFFER, edge_buffer_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glDrawArrays(GL_LINES, 0, edge_vertex_count_);
  glDisableClientState(GL_VERTEX_ARRAY);
  gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Must be called explicitly, since the class has no destructor to delete the buffers.
void BodyBuffers::release() {
  if (mesh_buffer_ != 0) {
    const GLuint names[3] = {mesh_buffer_, index_buffer_, edge_buffer_};
    gl().glDeleteBuffers(3, names);
  }
  forget();
}

// Zeroes the names and counts, so the next upload generates new buffers.
void BodyBuffers::forget() { *this = BodyBuffers(); }

}  // namespace corvalen::ui
