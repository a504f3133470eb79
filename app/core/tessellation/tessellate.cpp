/*
 * Turns one body's shape into its display and picking mesh. A shape the kernel recognises as
 * faceted goes straight to faceted_mesh; other shapes are triangulated, their face meshes are
 * joined into one vertex and triangle list, and the normals, edge records, face records and bounds
 * follow from that. Loops that may run on several threads write into one slot per index, and the
 * slots are gathered afterwards in index order, so the result does not depend on scheduling. A
 * failed edge or face loses its own record, while a failed triangulation gives up the whole body.
 */
#include "core/tessellation/tessellate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>

#include "core/kernel/edge_sampling.h"
#include "core/kernel/faceted_shape.h"
#include "core/kernel/guard.h"
#include "core/kernel/parallel.h"
#include "core/log.h"
#include "core/kernel/topology.h"
#include "core/kernel/triangulation.h"
#include "core/records.h"
#include "core/tessellation/faceted_mesh.h"

namespace corvalen {
namespace {

using Vec3f = std::array<float, 3>;

Vec3f to_float(const gp_Pnt& p) {
  return {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
}

// 2 samples for a straight edge, 16 for a curved one.
Polyline sample_polyline(const TopoDS_Edge& edge) {
  Polyline polyline;
  for (const gp_Pnt& p : kernel::sample_edge(edge, kernel::is_line(edge) ? 2 : 16))
    polyline.push_back(to_float(p));
  return polyline;
}

// Gives nested lists, one list of [x, y, z] points per polyline in the same order; an empty
// polyline stays as an empty list.
Value polylines_value(const std::vector<Polyline>& polylines) {
  Value list = Value::array();
  for (const Polyline& polyline : polylines) {
    Value points = Value::array();
    for (const Vec3f& p : polyline) points.push_back(Value::array({p[0], p[1], p[2]}));
    list.push_back(std::move(points));
  }
  return list;
}

// Appends a face's mesh, its indices shifted past the vertices already present.
void append_face_mesh(const kernel::FaceMesh& face, std::vector<Vec3f>& vertices,
                      std::vector<std::array<std::uint32_t, 3>>& triangles) {
  // Taken before the nodes are appended: with 100 vertices present, the face's triangle {0, 1, 2}
  // becomes {100, 101, 102}. Taken afterwards, it would point past the face's own nodes.
  const auto offset = static_cast<std::uint32_t>(vertices.size());
  for (const gp_Pnt& p : face.nodes) vertices.push_back(to_float(p));
  for (const auto& t : face.triangles)
    triangles.push_back({offset + static_cast<std::uint32_t>(t[0]), offset + static_cast<std::uint32_t>(t[1]),
                         offset + static_cast<std::uint32_t>(t[2])});
}

Vec3f sub(const Vec3f& a, const Vec3f& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec3f cross(const Vec3f& a, const Vec3f& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Scaled to unit length; a zero vector stays zero.
Vec3f unit(const Vec3f& v) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A division by zero length would give NaN, which vertex_normals would then add to the three
  // corners of a degenerate triangle.
  if (length == 0.0f) return v;
  return {v[0] / length, v[1] / length, v[2] / length};
}

// Sum of the unit normals of the triangles around each vertex, scaled to unit length.
std::vector<Vec3f> vertex_normals(const std::vector<Vec3f>& vertices,
                                  const std::vector<std::array<std::uint32_t, 3>>& triangles) {
  // In the joined mesh each face brings its own copy of the vertices along a shared edge, so the
  // smoothing stays within a face and the edges between faces keep their crease. A vertex that no
  // triangle with an area touches keeps a zero normal.
  std::vector<Vec3f> normals(vertices.size(), Vec3f{0, 0, 0});
  for (const auto& t : triangles) {
    const Vec3f& a = vertices[t[0]];
    // The winding decides the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). Scaling before
    // the sum makes a large and a small triangle count the same.
    const Vec3f n = unit(cross(sub(vertices[t[1]], a), sub(vertices[t[2]], a)));
    for (std::uint32_t index : t)
      for (int k = 0; k < 3; ++k) normals[index][k] += n[k];
  }
  for (Vec3f& n : normals) n = unit(n);
  return normals;
}

std::array<double, 6> vertex_bounds(const std::vector<Vec3f>& vertices) {
  // Laid out as the three minima, then the three maxima. The box starts inverted so that the first
  // vertex replaces all six values; with no vertices it would stay infinite, which is why the
  // caller checks for an empty mesh first.
  std::array<double, 6> box{};
  for (int k = 0; k < 3; ++k) {
    box[k] = std::numeric_limits<double>::infinity();
    box[k + 3] = -std::numeric_limits<double>::infinity();
  }
  for (const Vec3f& v : vertices)
    for (int k = 0; k < 3; ++k) {
      box[k] = std::min(box[k], static_cast<double>(v[k]));
      box[k + 3] = std::max(box[k + 3], static_cast<double>(v[k]));
    }
  return box;
}

// Every edge that can be sampled, each keeping its index in the shape's edge order.
void add_edges(const TopoDS_Shape& shape, const std::string& body_name, bool side_by_side, MeshData& mesh) {
  const std::vector<TopoDS_Edge> edges = kernel::indexed_edges(shape);
  // An empty slot marks an edge that failed. Because a callback writes to its own index alone, no
  // lock is needed.
  std::vector<std::optional<EdgeInfo>> infos(edges.size());
  kernel::for_each_index(
      edges.size(),
      [&](std::size_t e) {
        EdgeInfo info;
        auto failure = kernel::run_guarded([&] {
          info = EdgeInfo{static_cast<int>(e), body_name, sample_polyline(edges[e]), kernel::is_line(edges[e]),
                          kernel::edge_length(edges[e])};
        });
        // The record moves to its slot after the guarded work has succeeded, so a half-filled one
        // is never kept. Unlike a failed face, a failed edge leaves no log line.
        if (!failure) infos[e] = std::move(info);
      },
      side_by_side);
  // Both lists grow together, so one position means the same edge in each. If edge 1 of 0 to 2
  // fails, positions 0 and 1 hold the edges with index 0 and 2.
  for (std::optional<EdgeInfo>& info : infos) {
    if (!info) continue;
    mesh.edges.push_back(info->polyline);
    mesh.edge_infos.push_back(std::move(*info));
  }
}

FaceInfo make_face_info(const TopoDS_Face& face, const kernel::FaceMesh& face_mesh, int face_idx,
                        const std::string& body_name) {
  FaceInfo info;
  info.face_idx = face_idx;
  info.body_name = body_name;
  info.is_planar = kernel::is_planar(face);
  const gp_Pnt center = kernel::face_center(face);
  // A curved face has no single normal and gets a fixed (0, 0, 1), which also goes into its plane
  // record; check is_planar before relying on it.
  const gp_XYZ normal = info.is_planar ? kernel::face_normal_at(face, center).XYZ() : gp_XYZ(0, 0, 1);
  info.center = {center.X(), center.Y(), center.Z()};
  info.normal = {normal.X(), normal.Y(), normal.Z()};

  // The lists are still empty here, so the offset is 0 and the triangles index the face's own
  // vertices, not those of the joined mesh.
  append_face_mesh(face_mesh, info.vertices, info.triangles);

  for (const TopoDS_Edge& edge : kernel::indexed_edges(face)) {
    Polyline polyline;
    // run_guarded returns a value on failure, so the negation selects success. The inner guard
    // lets a boundary edge drop out without costing the face its record.
    if (!kernel::run_guarded([&] { polyline = sample_polyline(edge); })) info.boundary_polys.push_back(polyline);
  }

  const std::string desc = surface_description(normal, center.XYZ(), face_idx);
  info.plane_data =
      face_plane_record(body_name, face_idx, center.XYZ(), normal, desc, polylines_value(info.boundary_polys));
  return info;
}

// Every face that can be processed, each keeping its index in the shape's face order; a failed
// face's line goes to the log, in face order.
void add_faces(const std::vector<TopoDS_Face>& faces, const std::vector<kernel::FaceMesh>& face_meshes,
               const std::string& body_name, bool side_by_side, MeshData& mesh, std::vector<std::string>& log) {
  // Faces and face meshes are matched by index, so both lists must have the same length;
  // tessellate_solid sizes them that way.
  std::vector<FaceInfo> infos(faces.size());
  std::vector<std::optional<std::string>> failures(faces.size());
  kernel::for_each_index(
      faces.size(),
      [&](std::size_t i) {
        failures[i] = kernel::run_guarded(
            [&] { infos[i] = make_face_info(faces[i], face_meshes[i], static_cast<int>(i), body_name); });
      },
      side_by_side);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (failures[i]) {
      log.push_back("Error processing face " + std::to_string(i) + ": " + *failures[i]);
      continue;
    }
    mesh.faces_info.push_back(std::move(infos[i]));
  }
}

}  // namespace

std::optional<MeshData> tessellate_solid(const TopoDS_Shape& shape, double deflection, const std::string& body_name,
                                         std::vector<std::string>& log) {
  if (shape.IsNull()) return std::nullopt;
  // What the kernel work fills is held here, outside its guard: a signal's jump out of the kernel
  // then leaves nothing of ours behind.
  kernel::FacetedShape faceted;
  bool is_faceted = false;
  MeshData mesh;
  std::vector<TopoDS_Face> faces;
  std::vector<kernel::FaceMesh> face_meshes;
  // A small body's records are made on this thread too, as its mesh is.
  const bool side_by_side = kernel::worth_parallel(shape);
  // A faceted shape needs no triangulation, so the deflection has no effect on it.
  auto failure = kernel::run_guarded([&] { is_faceted = kernel::faceted_shape(shape, faceted); });
  if (!failure && is_faceted) return faceted_mesh(faceted, body_name);
  if (!failure)
    failure = kernel::run_guarded([&] {
      // Must come before the face meshes are read, since the mesher stores its triangles on the
      // faces.
      kernel::triangulate(shape, deflection);
      faces = kernel::indexed_faces(shape);
      // Sized up front so that the loop can fill the slots side by side without the vector
      // growing.
      face_meshes.resize(faces.size());
      kernel::for_each_index(
          faces.size(), [&](std::size_t i) { face_meshes[i] = kernel::face_mesh(faces[i]); }, side_by_side);
      for (const kernel::FaceMesh& face_mesh : face_meshes) append_face_mesh(face_mesh, mesh.vertices, mesh.triangles);
    });
  // Reached when either the faceted test or the triangulation failed; whatever part of the mesh
  // was filled is dropped.
  if (failure) {
    log.push_back("Tessellation error: " + *failure);
    return std::nullopt;
  }
  // A shape without triangles gives no mesh and no log line.
  if (mesh.vertices.empty() || mesh.triangles.empty()) return std::nullopt;
  mesh.normals = vertex_normals(mesh.vertices, mesh.triangles);
  add_edges(shape, body_name, side_by_side, mesh);
  add_faces(faces, face_meshes, body_name, side_by_side, mesh, log);
  // Bounds the triangle vertices, so a curved surface that bulges between them can reach slightly
  // past the box.
  mesh.bbox = vertex_bounds(mesh.vertices);
  return mesh;
}

std::optional<MeshData> tessellate_solid(const TopoDS_Shape& shape, double deflection,
                                         const std::string& body_name) {
  std::vector<std::string> log;
  std::optional<MeshData> mesh = tessellate_solid(shape, deflection, body_name, log);
  for (const std::string& line : log) log_line(line);
  return mesh;
}

}  // namespace corvalen
