#include "core/kernel/edge_sampling.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_RangeError.hxx>

namespace corvalen::kernel {
namespace {

gp_Pnt point_at(const BRepAdaptor_Curve& curve, double t) {
  return curve.Value(curve.FirstParameter() + t * (curve.LastParameter() - curve.FirstParameter()));
}

}  // namespace

bool is_line(const TopoDS_Edge& edge) { return BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line; }

double edge_length(const TopoDS_Edge& edge) { return GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edge)); }

gp_Pnt edge_point_at(const TopoDS_Edge& edge, double t) { return point_at(BRepAdaptor_Curve(edge), t); }

std::vector<gp_Pnt> sample_edge(const TopoDS_Edge& edge, int count) {
  if (count < 2) throw Standard_RangeError("An edge needs at least two samples.");
  BRepAdaptor_Curve curve(edge);
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points.push_back(point_at(curve, static_cast<double>(i) / (count - 1)));
  return points;
}

}  // namespace corvalen::kernel
