#pragma once
// Constant-radius fillets and equal-distance chamfers of solid edges, and edge re-finding.
#include <optional>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace corvalen::kernel {

enum class EdgeBlend { Fillet, Chamfer };

// Rounds (radius) or bevels (distance on both faces) the edges of one solid.
// Throws Standard_Failure when the kernel cannot build the result; the result may still be invalid.
TopoDS_Shape blend_edges(EdgeBlend kind, const TopoDS_Shape& solid, const std::vector<TopoDS_Edge>& edges,
                         double size);

// Straight edges parallel to the Z axis, in edge order.
std::vector<TopoDS_Edge> vertical_edges(const TopoDS_Shape& solid);

// An edge's point at normalised curve parameter 0.5 and its length, for re-finding it on a changed solid.
struct EdgeSignature {
  gp_Pnt midpoint;
  double length = 0.0;
};
EdgeSignature edge_signature(const TopoDS_Edge& edge);

// The edge of `solid` nearest to target_mid (strictly closer than tol, the earlier one on ties) whose
// length differs from target_len by at most max(2.0, 35 % of target_len); edges that cannot be measured
// are passed over.
std::optional<TopoDS_Edge> match_edge_on_solid(const TopoDS_Shape& solid, const gp_Pnt& target_mid,
                                               double target_len, double tol = 0.75);

}  // namespace corvalen::kernel
