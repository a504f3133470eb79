/*
 * Decides whether a clean-up that merges faces and edges could find work after a body has changed.
 * Only faces that were not in the earlier body are examined, first against their neighbours across
 * each edge, then at their vertices. The pair tests are coarse and lean towards true: what they
 * cannot tell apart cheaply counts as mergeable.
 */
#include "core/kernel/same_domain.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace corvalen::kernel {
namespace {

constexpr double kAngle = 1e-6;
constexpr double kLength = 1e-6;

bool is_elementary(GeomAbs_SurfaceType type) {
  return type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone || type == GeomAbs_Sphere ||
         type == GeomAbs_Torus;
}

// Two faces that the clean-up might merge: the same surface type with parallel planes or coaxial
// cylinders of one radius, or any surface that is not elementary.
bool may_share_surface(const TopoDS_Face& a, const TopoDS_Face& b) {
  BRepAdaptor_Surface sa(a, false), sb(b, false);
  if (!is_elementary(sa.GetType()) || !is_elementary(sb.GetType())) return true;
  if (sa.GetType() != sb.GetType()) return false;
  switch (sa.GetType()) {
    // Distance is not compared: the faces passed in share an edge, and parallel planes with a
    // common edge coincide.
    case GeomAbs_Plane: return sa.Plane().Axis().IsParallel(sb.Plane().Axis(), kAngle);
    case GeomAbs_Cylinder:
      return sa.Cylinder().Axis().IsParallel(sb.Cylinder().Axis(), kAngle) &&
             std::abs(sa.Cylinder().Radius() - sb.Cylinder().Radius()) <= kLength;
    default: return true;
  }
}

// Two edges that the clean-up might join: lines along one direction, circles of one centre and
// radius, or any curve other than a line or a circle.
bool may_share_curve(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  BRepAdaptor_Curve ca(a), cb(b);
  const GeomAbs_CurveType ta = ca.GetType(), tb = cb.GetType();
  const bool simple_a = ta == GeomAbs_Line || ta == GeomAbs_Circle;
  const bool simple_b = tb == GeomAbs_Line || tb == GeomAbs_Circle;
  if (!simple_a || !simple_b) return true;
  if (ta != tb) return false;
  if (ta == GeomAbs_Line) return ca.Line().Direction().IsParallel(cb.Line().Direction(), kAngle);
  // The circles' axes are not compared, so circles of one centre and radius in different planes
  // also pass.
  return ca.Circle().Location().Distance(cb.Circle().Location()) <= kLength &&
         std::abs(ca.Circle().Radius() - cb.Circle().Radius()) <= kLength;
}

}  // namespace

bool may_merge_after_change(const TopoDS_Shape& before, const TopoDS_Shape& after) {
  TopTools_MapOfShape kept;
  // The map ignores orientation, so a face that was only turned over still counts as kept.
  for (TopExp_Explorer faces(before, TopAbs_FACE); faces.More(); faces.Next()) kept.Add(faces.Current());
  TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_edges;
  TopExp::MapShapesAndUniqueAncestors(after, TopAbs_EDGE, TopAbs_FACE, edge_faces);
  // Each edge must be listed once per vertex: a full circle meets its vertex at both ends, and
  // listed twice it would look like two edges and match itself.
  TopExp::MapShapesAndUniqueAncestors(after, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
  TopTools_MapOfShape seen_faces, seen_vertices;
  for (TopExp_Explorer faces(after, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    // Two kept neighbours are never compared with each other; a pair needs at least one new face.
    if (kept.Contains(face) || !seen_faces.Add(face)) continue;
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next())
      for (const TopoDS_Shape& other : edge_faces.FindFromKey(edges.Current()))
        if (!other.IsSame(face) && may_share_surface(face, TopoDS::Face(other))) return true;
    for (TopExp_Explorer vertices(face, TopAbs_VERTEX); vertices.More(); vertices.Next()) {
      if (!seen_vertices.Add(vertices.Current())) continue;
      const TopTools_ListOfShape& edges = vertex_edges.FindFromKey(vertices.Current());
      // Only where exactly two edges meet can they become one; at a box corner three meet and the
      // vertex has to stay.
      if (edges.Extent() == 2 && may_share_curve(TopoDS::Edge(edges.First()), TopoDS::Edge(edges.Last())))
        return true;
    }
  }
  return false;
}

}  // namespace corvalen::kernel
