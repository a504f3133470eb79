#include "core/kernel/wire_crossing_check.h"

#include <BRepCheck_Wire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <Precision.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_IndexedMapOfOrientedShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvalen::kernel {
namespace {

// The edge's box on the face as the kernel's check bounds it: its curve on the face over its range,
// kept within the curve's own when the curve is not periodic. Void when the edge has no such curve.
Bnd_Box2d box_on_face(const TopoDS_Edge& edge, const TopoDS_Face& face, bool first_edge, bool& fault) {
  Bnd_Box2d box;
  double first = 0, last = 0;
  const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  // The check refuses an edge without a curve, and any but the first with an empty range.
  if (curve.IsNull() || (!first_edge && !(last > first))) {
    fault = true;
    return box;
  }
  Geom2dAdaptor_Curve adaptor(curve);
  if (!adaptor.IsPeriodic()) {
    first = std::max(first, adaptor.FirstParameter());
    last = std::min(last, adaptor.LastParameter());
  }
  BndLib_Add2dCurve::Add(adaptor, first, last, Precision::PConfusion(), box);
  return box;
}

// Edges per part: enough that a part's fixed costs (each edge's curve on the face, found again) stay
// small against the pairs it checks.
constexpr std::size_t kRun = 32;

bool bounded(const Bnd_Box2d& box) {
  if (box.IsVoid() || box.IsWhole() || box.IsOpenXmin() || box.IsOpenXmax() || box.IsOpenYmin() || box.IsOpenYmax())
    return false;
  double xlow = 0, ylow = 0, xhigh = 0, yhigh = 0;
  box.Get(xlow, ylow, xhigh, yhigh);
  return std::isfinite(xlow) && std::isfinite(ylow) && std::isfinite(xhigh) && std::isfinite(yhigh);
}

}  // namespace

void WireCrossingCheck::plan() {
  try {
    OCC_CATCH_SIGNALS
    find_parts();
  } catch (const Standard_Failure&) {
    fault_ = true;
  }
}

void WireCrossingCheck::find_parts() {
  // The edges as the kernel's check lists them: the wire's own, each orientation once.
  TopTools_IndexedMapOfOrientedShape edges;
  for (TopoDS_Iterator it(wire_); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_EDGE) edges.Add(it.Value());
  const int count = edges.Extent();
  std::vector<Bnd_Box2d> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  bool all_bounded = true;
  for (int i = 1; i <= count && !fault_; ++i) {
    boxes.push_back(box_on_face(TopoDS::Edge(edges(i)), face_, i == 1, fault_));
    all_bounded = all_bounded && bounded(boxes.back());
  }
  if (fault_ || count == 0) {
    fault_ = true;
    return;
  }
  if (!all_bounded) {
    parts_.push_back(wire_);
    part_faults_.assign(1, 0);
    return;
  }
  // The pairs whose boxes meet, by a sweep along u: each edge with the later edges it meets.
  std::vector<double> low(boxes.size()), high(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    double ylow = 0, yhigh = 0;
    boxes[i].Get(low[i], ylow, high[i], yhigh);
  }
  std::vector<std::size_t> by_low(boxes.size());
  std::iota(by_low.begin(), by_low.end(), std::size_t{0});
  std::sort(by_low.begin(), by_low.end(), [&low](std::size_t a, std::size_t b) { return low[a] < low[b]; });
  std::vector<std::vector<std::size_t>> later(boxes.size());
  for (std::size_t k = 0; k < by_low.size(); ++k) {
    const std::size_t a = by_low[k];
    for (std::size_t m = k + 1; m < by_low.size() && low[by_low[m]] <= high[a]; ++m) {
      const std::size_t b = by_low[m];
      if (!boxes[a].IsOut(boxes[b])) later[std::min(a, b)].push_back(std::max(a, b));
    }
  }
  // A part is a run of consecutive edges with the later edges they meet, in the wire's order: its
  // check covers each pair of those edges (whose boxes meet or not) and each edge alone.
  for (std::size_t start = 0; start < boxes.size(); start += kRun) {
    const std::size_t end = std::min(boxes.size(), start + kRun);
    std::vector<std::size_t> members;
    for (std::size_t i = start; i < end; ++i) {
      members.push_back(i);
      for (std::size_t j : later[i])
        if (j >= end) members.push_back(j);
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    BRep_Builder builder;
    TopoDS_Wire part;
    builder.MakeWire(part);
    for (std::size_t i : members) builder.Add(part, edges(static_cast<int>(i) + 1));
    parts_.push_back(part);
  }
  part_faults_.assign(parts_.size(), 0);
}

void WireCrossingCheck::check_part(std::size_t index) {
  try {
    OCC_CATCH_SIGNALS
    Handle(BRepCheck_Wire) part = new BRepCheck_Wire(parts_[index]);
    TopoDS_Edge first, second;
    if (part->SelfIntersect(face_, first, second, Standard_False) != BRepCheck_NoError) part_faults_[index] = 1;
  } catch (const Standard_Failure&) {
    part_faults_[index] = 1;
  }
}

bool WireCrossingCheck::crosses() const {
  return fault_ || std::find(part_faults_.begin(), part_faults_.end(), 1) != part_faults_.end();
}

}  // namespace corvalen::kernel
