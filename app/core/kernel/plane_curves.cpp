/*
 * Has BRepLib build the plane curve of each edge on each planar face; an edge shared by two such
 * faces is handled once for each, since the curve belongs to the pair.
 */
#include "core/kernel/plane_curves.h"

#include <BRepLib.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "core/kernel/topology.h"

namespace corvalen::kernel {

void store_plane_curves(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (!is_planar(face)) continue;
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next())
      BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(edges.Current()), face);
  }
}

}  // namespace corvalen::kernel
