#pragma once
// One body's triangles and model edges in GL buffer objects, uploaded once per mesh; a frame draws
// each with one call: the triangles indexed, with their vertex normals, and the edges as one line
// list of every polyline's segments (the lines that one strip per polyline draws).
#include <cstddef>
#include <vector>

#include <GL/gl.h>

#include "core/tessellation/mesh_data.h"

namespace corvalen::ui {

// Consecutive point pairs of each polyline, in order: the vertices of a GL_LINES draw.
std::vector<std::array<float, 3>> edge_segments(const std::vector<Polyline>& polylines);

class BodyBuffers {
 public:
  // Replaces the buffers' contents with the mesh; the context must be current. A mesh whose normals
  // do not match its vertices draws no triangles.
  void upload(const MeshData& mesh);
  // Each draw leaves no buffer bound and no client array enabled; the caller sets every other state.
  void draw_triangles() const;
  void draw_edges() const;
  // Deletes the buffers; the context must be current.
  void release();
  // The context is gone: forget the buffer names without deleting them.
  void forget();

 private:
  GLuint mesh_buffer_ = 0;   // positions, then normals
  GLuint index_buffer_ = 0;  // triangle corners
  GLuint edge_buffer_ = 0;   // segment end points
  std::size_t normals_offset_ = 0;
  GLsizei index_count_ = 0;
  GLsizei edge_vertex_count_ = 0;
};

}  // namespace corvalen::ui
