#pragma once
// Closed outlines in a sketch's own (u, v) frame (the XY plane) turned into faces.
#include <vector>

#include <Geom2d_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

namespace corvalen::kernel {

using Curve2d = Handle(Geom2d_Curve);

// Which areas a set of nested outlines fills: SVG's "evenodd" and "nonzero".
enum class FillRule { EvenOdd, NonZero };

TopoDS_Edge edge_on_sketch(const Curve2d& curve);

// One wire through curves that follow each other end to end; a gap between the last end and the
// first start is closed with a straight segment.
TopoDS_Wire closed_wire(const std::vector<Curve2d>& curves);

struct ConnectedLoops {
  std::vector<TopoDS_Wire> closed;
  std::vector<TopoDS_Wire> open;  // chains whose two ends meet nothing, each as one wire from end to end
};

// Chains loose curves, in any order and direction, whose ends meet within the tolerance.
ConnectedLoops connect_curves(const std::vector<Curve2d>& curves, double tolerance);

// The faces that closed, mutually non-crossing wires fill under the rule: nested outlines become
// holes or islands. Outlines without area are ignored; the result may be an empty compound.
TopoDS_Shape filled_faces(const std::vector<TopoDS_Wire>& wires, FillRule rule);

}  // namespace corvalen::kernel
