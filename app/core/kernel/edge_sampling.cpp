/*
 * Each query wraps the edge in a curve adaptor and puts its question to that, so curve_of is the
 * one place where an empty edge is turned away.
 */
#include "core/kernel/edge_sampling.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_NullObject.hxx>
#include <Standard_RangeError.hxx>

namespace corvalen::kernel {
namespace {

BRepAdaptor_Curve curve_of(const TopoDS_Edge& edge) {
  if (edge.IsNull()) throw Standard_NullObject("The edge is empty.");
  return BRepAdaptor_Curve(edge);
}

gp_Pnt point_at(const BRepAdaptor_Curve& curve, double t) {
  return curve.Value(curve.FirstParameter() + t * (curve.LastParameter() - curve.FirstParameter()));
}

}  // namespace

bool is_line(const TopoDS_Edge& edge) { return curve_of(edge).GetType() == GeomAbs_Line; }

double edge_length(const TopoDS_Edge& edge) { return GCPnts_AbscissaPoint::Length(curve_of(edge)); }

gp_Pnt edge_point_at(const TopoDS_Edge& edge, double t) { return point_at(curve_of(edge), t); }

std::vector<gp_Pnt> sample_edge(const TopoDS_Edge& edge, int count) {
  if (count < 2) throw Standard_RangeError("An edge needs at least two samples.");
  const BRepAdaptor_Curve curve = curve_of(edge);
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>(count));
  // Dividing by count - 1 puts the last sample at t = 1: a count of 5 gives t = 0, 0.25, 0.5, 0.75
  // and 1. The check above keeps the divisor from being zero.
  for (int i = 0; i < count; ++i) points.push_back(point_at(curve, static_cast<double>(i) / (count - 1)));
  return points;
}

}  // namespace corvalen::kernel
