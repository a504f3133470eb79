/*
 * Turns a curve lying in a plane into a face of the given width around it. The curve's wires are
 * put on an unbounded face of that plane, offset by half the width, and the first resulting
 * outline is filled. A null curve, a width of zero or less, or a failed step gives a null face.
 */
#include "core/kernel/curve_band.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

namespace corvalen::kernel {
namespace {

// The curve's wires, or its edges joined into wires where they connect.
TopTools_ListOfShape curve_wires(const TopoDS_Shape& curve) {
  TopTools_ListOfShape wires;
  for (TopExp_Explorer ex(curve, TopAbs_WIRE); ex.More(); ex.Next()) wires.Append(ex.Current());
  // Loose edges are used only when the curve holds no wire at all.
  if (!wires.IsEmpty()) return wires;
  for (TopExp_Explorer ex(curve, TopAbs_EDGE); ex.More(); ex.Next()) {
    BRepBuilderAPI_MakeWire wire(TopoDS::Edge(ex.Current()));
    if (wire.IsDone()) wires.Append(wire.Wire());
  }
  return wires;
}

}  // namespace

TopoDS_Face curve_band(const TopoDS_Shape& curve, const gp_Ax3& plane, double width) {
  if (curve.IsNull() || width <= 0) return {};
  TopTools_ListOfShape wires = curve_wires(curve);
  if (wires.IsEmpty()) return {};
  // The spine face carries the plane, so that straight curves offset too.
  TopoDS_Face spine = TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(plane)).Face().EmptyCopied());
  BRep_Builder builder;
  // The emptied copy keeps the plane but no boundary, so these wires are the only ones offset.
  for (const TopoDS_Shape& wire : wires) builder.Add(spine, wire);
  BRepOffsetAPI_MakeOffset offset(spine, GeomAbs_Arc, false);
  // Half the width goes to each side of an open curve: a width of 3 offsets by 1.5.
  offset.Perform(width / 2);
  if (!offset.IsDone()) return {};
  TopExp_Explorer outline(offset.Shape(), TopAbs_WIRE);
  if (!outline.More()) return {};
  BRepBuilderAPI_MakeFace face(gp_Pln(plane), TopoDS::Wire(outline.Current()), true);
  return face.IsDone() ? face.Face() : TopoDS_Face();
}

}  // namespace corvalen::kernel
