/*
 * Picks the usable part out of a profile, trying faces, then wires, then edges, and for lofts a
 * vertex last. The order matters because a face also contains wires, edges and vertices, which a
 * search for the simpler kind would find first.
 */
#include "core/kernel/profile_shapes.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

namespace corvalen::kernel {

bool is_null_or_empty(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return true;
  if (shape.ShapeType() != TopAbs_COMPOUND) return false;
  // Looks one level down only: a compound that holds an empty compound does not count as empty.
  return !TopoDS_Iterator(shape).More();
}

bool has_faces(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More();
}

std::optional<TopoDS_Wire> first_curve(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return std::nullopt;
  if (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More()) {
    // The outer wire leaves out the face's holes.
    TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(faces.Current()));
    if (!outer.IsNull()) return outer;
  }
  if (TopExp_Explorer wires(shape, TopAbs_WIRE); wires.More()) return TopoDS::Wire(wires.Current());
  if (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More()) {
    BRepBuilderAPI_MakeWire wire(TopoDS::Edge(edges.Current()));
    if (wire.IsDone()) return wire.Wire();
  }
  return std::nullopt;
}

TopoDS_Shape loft_section(const TopoDS_Shape& profile) {
  if (std::optional<TopoDS_Wire> curve = first_curve(profile)) return *curve;
  // first_curve also returns nothing for a null shape, so that case must be sorted out before
  // exploring for vertices.
  if (profile.IsNull()) return {};
  if (TopExp_Explorer vertices(profile, TopAbs_VERTEX); vertices.More()) return vertices.Current();
  return {};
}

}  // namespace corvalen::kernel
