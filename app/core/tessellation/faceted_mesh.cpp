/*
 * Turns a body of planar triangles directly into a display mesh in which each facet is both a
 * drawn triangle and a body face of its own. Facet normals come first, because corner smoothing
 * and edge selection both compare them. The facets around each node are then gathered for the
 * smoothing. Facet t keeps its index throughout, as triangle, face record and normal. Last come
 * the edges worth drawing and the bounding box.
 */
#include "core/tessellation/faceted_mesh.h"

#include <gp_XYZ.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/records.h"

namespace corvalen {
namespace {

using Vec3f = std::array<float, 3>;

Vec3f to_float(const gp_XYZ& p) {
  return {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
}

// The unit normal of each facet, counter-clockwise seen from outside.
std::vector<gp_XYZ> facet_normals(const kernel::StlMesh& mesh, const std::vector<gp_XYZ>& points) {
  std::vector<gp_XYZ> normals;
  normals.reserve(mesh.triangles.size());
  for (const auto& [a, b, c] : mesh.triangles) {
    const gp_XYZ& pa = points[static_cast<std::size_t>(a)];
    gp_XYZ n = (points[static_cast<std::size_t>(b)] - pa).Crossed(points[static_cast<std::size_t>(c)] - pa);
    const double length = n.Modulus();
    // A facet without area has a zero cross product; the fixed normal avoids a division by zero
    // and keeps the list in step with the triangles.
    normals.push_back(length > 0.0 ? n / length : gp_XYZ(0, 0, 1));
  }
  return normals;
}

// The facets around each node: offsets into one list (a compressed adjacency).
struct NodeFacets {
  std::vector<std::uint32_t> first;  // node n's facets are at [first[n], first[n + 1])
  std::vector<std::uint32_t> facets;
};

// A counting sort: count, sum, fill. Triangles (0, 1, 2) and (0, 2, 3) give the counts 2, 1, 2, 1,
// so first becomes 0, 2, 3, 5, 6 and facets 0, 1, 0, 0, 1, 1.
NodeFacets node_facets(const kernel::StlMesh& mesh) {
  NodeFacets out;
  out.first.assign(mesh.nodes.size() + 1, 0);
  // Counts go one slot higher than their node, so the running sum below turns them into start
  // offsets in place, with first[0] left at 0.
  for (const auto& t : mesh.triangles)
    for (int n : t) ++out.first[static_cast<std::size_t>(n) + 1];
  for (std::size_t n = 0; n < mesh.nodes.size(); ++n) out.first[n + 1] += out.first[n];
  out.facets.resize(3 * mesh.triangles.size());
  // Write positions are a copy, because advancing first itself would destroy the offsets. The
  // final entry is only an end mark and is left out.
  std::vector<std::uint32_t> filled(out.first.begin(), out.first.end() - 1);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    for (int n : mesh.triangles[t]) out.facets[filled[static_cast<std::size_t>(n)]++] = static_cast<std::uint32_t>(t);
  return out;
}

// The polyline of a facet's outline and the plane record of the facet as a body face.
FaceInfo facet_info(int face_idx, const std::string& body_name, const std::array<gp_XYZ, 3>& corners,
                    const gp_XYZ& normal) {
  FaceInfo info;
  info.face_idx = face_idx;
  info.body_name = body_name;
  info.is_planar = true;
  // The mean of the corners lies in the facet's plane, so it serves both as the face's centre and
  // as the point of its plane record.
  const gp_XYZ center = (corners[0] + corners[1] + corners[2]) / 3.0;
  info.center = {center.X(), center.Y(), center.Z()};
  info.normal = {normal.X(), normal.Y(), normal.Z()};
  for (const gp_XYZ& p : corners) info.vertices.push_back(to_float(p));
  info.triangles = {{0, 1, 2}};
  // The first corner is repeated to close the loop, giving four points for three sides.
  info.boundary_polys = {{info.vertices[0], info.vertices[1], info.vertices[2], info.vertices[0]}};
  // The record's own outline stays empty: a sketch on the facet takes the face record's outline.
  info.plane_data = face_plane_record(body_name, face_idx, center, normal,
                                      surface_description(normal, center, face_idx), Value::array());
  return info;
}

}  // namespace

MeshData faceted_mesh(const kernel::FacetedShape& faceted, const std::string& body_name) {
  const kernel::StlMesh& mesh = faceted.mesh;
  // The dot product of two unit normals is the cosine of their angle, and a cosine falls as the
  // angle grows. Hence >= feature_cos means within the feature angle, with no arc cosine for each
  // pair.
  const double feature_cos = std::cos(kFeatureEdgeAngleDegrees * std::numbers::pi / 180.0);
  std::vector<gp_XYZ> points;
  points.reserve(mesh.nodes.size());
  for (const auto& [x, y, z] : mesh.nodes) points.emplace_back(x, y, z);
  const std::vector<gp_XYZ> normals = facet_normals(mesh, points);
  const NodeFacets around = node_facets(mesh);

  MeshData out;
  out.vertices.reserve(3 * mesh.triangles.size());
  out.normals.reserve(3 * mesh.triangles.size());
  out.triangles.reserve(mesh.triangles.size());
  out.faces_info.reserve(mesh.triangles.size());
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    std::array<gp_XYZ, 3> corners;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto node = static_cast<std::size_t>(mesh.triangles[t][k]);
      corners[k] = points[node];
      // Smooth across the facets around the corner that lie within the feature angle of this one.
      gp_XYZ sum(0, 0, 0);
      // The list includes facet t itself. Normals are summed without weighting by area. If the
      // feature angle is below 90 degrees, perpendicular facets (dot product 0) are left out, so a
      // cube's corners stay sharp.
      for (std::uint32_t i = around.first[node]; i < around.first[node + 1]; ++i)
        if (normals[around.facets[i]].Dot(normals[t]) >= feature_cos) sum += normals[around.facets[i]];
      const double length = sum.Modulus();
      // A node gets a separate vertex in each facet that uses it, because its normal can differ
      // from one facet to the next.
      out.vertices.push_back(to_float(corners[k]));
      // Falls back to the facet's own normal if the sum has no length to divide by.
      out.normals.push_back(to_float(length > 0.0 ? sum / length : normals[t]));
    }
    // Three vertices were added per facet, so facet 2 owns vertices 6, 7 and 8.
    const auto first = static_cast<std::uint32_t>(3 * t);
    out.triangles.push_back({first, first + 1, first + 2});
    out.faces_info.push_back(facet_info(static_cast<int>(t), body_name, corners, normals[t]));
  }

  for (std::size_t e = 0; e < faceted.edges.size(); ++e) {
    const kernel::FacetedShape::EdgeFaces& edge = faceted.edges[e];
    // An edge is drawn when it doesn't have exactly two faces, or when its two facets turn by more
    // than the feature angle. The count is tested first, so the normals are compared only where
    // both faces exist.
    const bool feature = edge.faces != 2 || normals[static_cast<std::size_t>(edge.face[0])].Dot(
                                                normals[static_cast<std::size_t>(edge.face[1])]) < feature_cos;
    if (!feature) continue;
    const gp_XYZ& a = points[static_cast<std::size_t>(edge.ends[0])];
    const gp_XYZ& b = points[static_cast<std::size_t>(edge.ends[1])];
    // The index is the edge's place in faceted.edges, not among the drawn ones. If edge 1 is
    // skipped, the records carry 0 and 2, so don't use it to index edge_infos.
    EdgeInfo info{static_cast<int>(e), body_name, Polyline{to_float(a), to_float(b)}, true, (b - a).Modulus()};
    // Both lists grow together, so one position means the same edge in each. The polyline is
    // copied before info is moved from.
    out.edges.push_back(info.polyline);
    out.edge_infos.push_back(std::move(info));
  }

  // The box starts inside out, minimum at +infinity in slots 0 to 2 and maximum at -infinity in
  // slots 3 to 5, so the first point sets both. Without nodes it stays that way.
  for (std::size_t k = 0; k < 3; ++k) {
    out.bbox[k] = std::numeric_limits<double>::infinity();
    out.bbox[k + 3] = -std::numeric_limits<double>::infinity();
  }
  // Goes over all nodes, so one that no triangle uses still widens the box.
  for (const gp_XYZ& p : points)
    for (int k = 0; k < 3; ++k) {
      // Coord counts its axes from 1, hence k + 1.
      out.bbox[static_cast<std::size_t>(k)] = std::min(out.bbox[static_cast<std::size_t>(k)], p.Coord(k + 1));
      out.bbox[static_cast<std::size_t>(k + 3)] = std::max(out.bbox[static_cast<std::size_t>(k + 3)], p.Coord(k + 1));
    }
  return out;
}

}  // namespace corvalen
