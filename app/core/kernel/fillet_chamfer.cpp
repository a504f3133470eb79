/*
 * Blends edges of a solid and finds an edge again after the solid has changed. An edge is
 * remembered by its signature, a midpoint and a length, and match_edge_on_solid measures each
 * candidate with the same edge_signature, so like is compared with like. The blend and the search
 * are independent of each other.
 */
#include "core/kernel/fillet_chamfer.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <gp.hxx>

#include <algorithm>
#include <cmath>

#include "core/kernel/kernel_signals.h"
#include "core/kernel/plane_curves.h"
#include "core/kernel/topology.h"

namespace corvalen::kernel {
namespace {

// Serves both makers, so a fillet and a chamfer that cannot be built fail in the same way.
template <class Maker>
TopoDS_Shape build(Maker& maker) {
  maker.Build();
  if (!maker.IsDone()) throw Standard_Failure("Edge blend failed.");
  return maker.Shape();
}

}  // namespace

TopoDS_Shape blend_edges(EdgeBlend kind, const TopoDS_Shape& solid, const std::vector<TopoDS_Edge>& edges,
                         double size) {
  store_plane_curves(solid);
  if (kind == EdgeBlend::Fillet) {
    BRepFilletAPI_MakeFillet maker(solid);
    for (const TopoDS_Edge& edge : edges) maker.Add(size, edge);
    return build(maker);
  }
  BRepFilletAPI_MakeChamfer maker(solid);
  for (const TopoDS_Edge& edge : edges) maker.Add(size, edge);
  return build(maker);
}

std::vector<TopoDS_Edge> vertical_edges(const TopoDS_Shape& solid) {
  std::vector<TopoDS_Edge> out;
  for (const TopoDS_Edge& edge : indexed_edges(solid)) {
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line) continue;
    // IsParallel also accepts the opposite direction, so lines running down count as well as lines
    // running up.
    if (curve.Line().Direction().IsParallel(gp::DZ(), 1e-6)) out.push_back(edge);
  }
  return out;
}

EdgeSignature edge_signature(const TopoDS_Edge& edge) {
  BRepAdaptor_Curve curve(edge);
  double mid = curve.FirstParameter() + 0.5 * (curve.LastParameter() - curve.FirstParameter());
  return {curve.Value(mid), GCPnts_AbscissaPoint::Length(curve)};
}

std::optional<TopoDS_Edge> match_edge_on_solid(const TopoDS_Shape& solid, const gp_Pnt& target_mid,
                                               double target_len, double tol) {
  std::optional<TopoDS_Edge> best;
  // Starting at the tolerance lets one comparison serve both as the distance limit and as the
  // search for the nearest edge.
  double best_distance = tol;
  // Short edges get a fixed slack and long ones a relative one: a target length of 4 allows 2.0, a
  // length of 20 allows 7.
  double length_slack = std::max(2.0, 0.35 * target_len);
  for (const TopoDS_Edge& edge : indexed_edges(solid)) {
    EdgeSignature signature;
    // The guard sits inside the loop so that an edge that fails costs only itself and the search
    // goes on.
    const GuardedRegion region;
    try {
      OCC_CATCH_SIGNALS
      signature = edge_signature(edge);
    } catch (const Standard_Failure&) {
      continue;
    }
    double distance = signature.midpoint.Distance(target_mid);
    if (distance < best_distance && std::fabs(signature.length - target_len) <= length_slack) {
      best_distance = distance;
      best = edge;
    }
  }
  return best;
}

}  // namespace corvalen::kernel
