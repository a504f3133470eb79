/*
 * Reads a shape of triangles back as an indexed mesh with a table of which faces meet at each
 * edge. Three index maps number the faces, edges and vertices, and the output uses those numbers
 * shifted from OCCT's 1-based to 0-based. The face pass comes last because it enters each face
 * into the edge table, which must have its full size by then. It gives up at the first face that
 * does not fit, so `out` is complete only when the result is true.
 */
#include "core/kernel/faceted_shape.h"

#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <optional>

namespace corvalen::kernel {
namespace {

// The face's three corners counter-clockwise about its outward normal, as vertex map indices.
std::optional<std::array<int, 3>> triangle_corners(const TopoDS_Face& face, const TopTools_IndexedMapOfShape& vertices) {
  Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
  if (plane.IsNull()) return std::nullopt;
  std::array<int, 3> corners{};
  std::size_t count = 0;
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
    const int index = vertices.FindIndex(ex.Current());
    // The explorer meets a corner once for each side that ends there, so repeats are skipped.
    if (std::find(corners.begin(), corners.begin() + count, index) != corners.begin() + count) continue;
    if (count == 3) return std::nullopt;
    corners[count++] = index;
  }
  if (count != 3) return std::nullopt;
  const auto at = [&](int i) { return BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))); };
  const gp_Pnt a = at(corners[0]), b = at(corners[1]), c = at(corners[2]);
  gp_Vec outward(plane->Pln().Axis().Direction());
  if (face.Orientation() == TopAbs_REVERSED) outward.Reverse();
  // A negative product means the corners run clockwise seen from outside, and swapping two of them
  // turns the order round. Corners (0,0), (0,1), (1,0) with outward +Z give -1, so the last two
  // trade places.
  if (gp_Vec(a, b).Crossed(gp_Vec(a, c)).Dot(outward) < 0.0) std::swap(corners[1], corners[2]);
  return corners;
}

}  // namespace

bool faceted_shape(const TopoDS_Shape& shape, FacetedShape& out) {
  out = FacetedShape();
  if (shape.IsNull()) return false;
  TopTools_IndexedMapOfShape faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  if (faces.IsEmpty()) return false;
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);

  out.mesh.nodes.reserve(static_cast<std::size_t>(vertices.Extent()));
  for (int v = 1; v <= vertices.Extent(); ++v) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(v)));
    out.mesh.nodes.push_back({p.X(), p.Y(), p.Z()});
  }
  out.edges.resize(static_cast<std::size_t>(edges.Extent()));
  for (int e = 1; e <= edges.Extent(); ++e) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
    out.edges[static_cast<std::size_t>(e - 1)].ends = {vertices.FindIndex(TopExp::FirstVertex(edge)) - 1,
                                                       vertices.FindIndex(TopExp::LastVertex(edge)) - 1};
  }
  out.mesh.triangles.reserve(static_cast<std::size_t>(faces.Extent()));
  for (int f = 1; f <= faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(faces(f));
    const std::optional<std::array<int, 3>> corners = triangle_corners(face, vertices);
    if (!corners) return false;
    out.mesh.triangles.push_back({(*corners)[0] - 1, (*corners)[1] - 1, (*corners)[2] - 1});
    int sides = 0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next(), ++sides) {
      FacetedShape::EdgeFaces& edge = out.edges[static_cast<std::size_t>(edges.FindIndex(ex.Current()) - 1)];
      // A third face is counted but not stored: `faces` becomes 3 while `face` keeps the first
      // two.
      if (edge.faces < 2) edge.face[static_cast<std::size_t>(edge.faces)] = f - 1;
      ++edge.faces;
    }
    // Three distinct corners do not prove three sides, since the face could also hold an extra
    // edge between them.
    if (sides != 3) return false;
  }
  return true;
}

}  // namespace corvalen::kernel
