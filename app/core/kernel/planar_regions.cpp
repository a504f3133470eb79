/*
 * Turns plane curves into edges and wires, and closed wires into faces. Curves are lifted into the
 * XY plane one by one and merged at their ends by joined_wire. filled_faces works on finished
 * wires: it samples each into a polygon for area and direction, sorts by falling area, finds each
 * outline's parent, and then decides where the fill starts and stops. The sort must come first,
 * since parents are stored as indices and settled before their children.
 */
#include "core/kernel/planar_regions.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GeomAPI.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <optional>

namespace corvalen::kernel {
namespace {

constexpr double kJoinTolerance = 1e-7;
constexpr int kSamplesPerCurvedEdge = 24;

gp_Pln sketch_plane() { return gp_Pln(gp::XOY()); }

gp_Pnt2d start_of(const Curve2d& c) { return c->Value(c->FirstParameter()); }
gp_Pnt2d end_of(const Curve2d& c) { return c->Value(c->LastParameter()); }

// Edges in order joined into one wire, closed or open; ends apart by up to the tolerance are merged.
TopoDS_Wire joined_wire(const std::vector<TopoDS_Edge>& edges, double tolerance, bool closed = true) {
  Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData;
  for (const TopoDS_Edge& edge : edges) data->Add(edge);
  ShapeFix_Wire fix;
  fix.Load(data);
  // A tolerance below kJoinTolerance, zero included, is raised to it, so ends that differ only by
  // rounding still merge.
  fix.SetPrecision(std::max(tolerance, kJoinTolerance));
  fix.SetMaxTolerance(std::max(tolerance, kJoinTolerance));
  // In closed mode FixConnected also merges the last edge's end with the first edge's start; an
  // open chain must keep those two ends apart.
  fix.ClosedWireMode() = closed ? Standard_True : Standard_False;
  fix.FixConnected();
  TopoDS_Wire wire = fix.Wire();
  wire.Closed(closed ? Standard_True : Standard_False);
  return wire;
}

// Points along the wire in its direction of travel.
std::vector<gp_XY> wire_polygon(const TopoDS_Wire& wire) {
  std::vector<gp_XY> points;
  for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
    BRepAdaptor_Curve curve(ex.Current());
    // Each edge leaves out its last point, which the next edge supplies as its first: a line gives
    // one point, a curve 24.
    int steps = curve.GetType() == GeomAbs_Line ? 1 : kSamplesPerCurvedEdge;
    bool reversed = ex.Current().Orientation() == TopAbs_REVERSED;
    for (int i = 0; i < steps; ++i) {
      double t = static_cast<double>(reversed ? steps - i : i) / steps;
      gp_Pnt p = curve.Value(curve.FirstParameter() + t * (curve.LastParameter() - curve.FirstParameter()));
      points.emplace_back(p.X(), p.Y());
    }
  }
  return points;
}

// Shoelace sum, positive for counter-clockwise. For the square (0,0), (1,0), (1,1), (0,1) the
// terms are 0, 1, 1 and 0, so the area is 1.
double signed_area(const std::vector<gp_XY>& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const gp_XY& a = polygon[i];
    const gp_XY& b = polygon[(i + 1) % polygon.size()];
    twice += a.X() * b.Y() - b.X() * a.Y();
  }
  return twice / 2;
}

struct Outline {
  TopoDS_Wire ccw;  // turned counter-clockwise
  TopoDS_Face face;  // the area inside, for containment tests
  std::vector<gp_XY> polygon;
  double area = 0;
  // filled_faces later adds the parent's total to this, so from then on it is a sum over the
  // nesting and may be 0 or 2.
  int winding = 0;  // +1 when drawn counter-clockwise, -1 when clockwise
  std::optional<std::size_t> parent;
  bool filled = false;
};

// The outlines must not cross, so the first point clearly in or out settles it for the whole inner
// outline. Points on the border decide nothing; if all lie there, the answer is false.
bool inside(const Outline& outer, const Outline& inner) {
  for (const gp_XY& p : inner.polygon) {
    BRepClass_FaceClassifier classifier(outer.face, gp_Pnt(p.X(), p.Y(), 0), 1e-7);
    if (classifier.State() == TopAbs_IN) return true;
    if (classifier.State() == TopAbs_OUT) return false;
  }
  return false;
}

}  // namespace

TopoDS_Edge edge_on_sketch(const Curve2d& curve) {
  BRepBuilderAPI_MakeEdge make(GeomAPI::To3d(curve, sketch_plane()));
  if (!make.IsDone()) throw Standard_Failure("Could not build a sketch edge.");
  return make.Edge();
}

TopoDS_Wire closed_wire(const std::vector<Curve2d>& curves) {
  if (curves.empty()) throw Standard_Failure("An outline needs at least one curve.");
  std::vector<TopoDS_Edge> edges;
  for (const Curve2d& curve : curves) edges.push_back(edge_on_sketch(curve));
  gp_Pnt2d first = start_of(curves.front());
  gp_Pnt2d last = end_of(curves.back());
  if (first.Distance(last) > kJoinTolerance) edges.push_back(edge_on_sketch(GCE2d_MakeSegment(last, first).Value()));
  return joined_wire(edges, kJoinTolerance);
}

ConnectedLoops connect_curves(const std::vector<Curve2d>& curves, double tolerance) {
  ConnectedLoops loops;
  std::vector<bool> used(curves.size(), false);
  // The next unused curve with an end within the tolerance of p, turned so that `from_start` of it
  // lies there; null when there is none.
  const auto take_at = [&](const gp_Pnt2d& p, bool from_start) -> Curve2d {
    for (std::size_t j = 0; j < curves.size(); ++j) {
      if (used[j]) continue;
      const bool start_meets = start_of(curves[j]).Distance(p) <= tolerance;
      if (!start_meets && end_of(curves[j]).Distance(p) > tolerance) continue;
      used[j] = true;
      // Growing forwards, a curve that ends at p is reversed to start there; growing backwards,
      // one that starts at p is reversed to end there. The caller's curves stay unchanged.
      return start_meets == from_start ? curves[j] : curves[j]->Reversed();
    }
    return {};
  };
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::deque<Curve2d> chain{curves[i]};
    const auto closes = [&] { return start_of(chain.front()).Distance(end_of(chain.back())) <= tolerance; };
    while (!closes()) {
      Curve2d next = take_at(end_of(chain.back()), true);
      if (next.IsNull()) break;
      chain.push_back(next);
    }
    // An open chain also grows backwards from the curve it started with.
    while (!closes()) {
      Curve2d previous = take_at(start_of(chain.front()), false);
      if (previous.IsNull()) break;
      chain.push_front(previous);
    }
    std::vector<TopoDS_Edge> edges;
    for (const Curve2d& curve : chain) edges.push_back(edge_on_sketch(curve));
    if (closes())
      loops.closed.push_back(joined_wire(edges, tolerance));
    else
      loops.open.push_back(joined_wire(edges, tolerance, false));
  }
  return loops;
}

TopoDS_Shape filled_faces(const std::vector<TopoDS_Wire>& wires, FillRule rule) {
  std::vector<Outline> outlines;
  for (const TopoDS_Wire& wire : wires) {
    Outline o;
    o.polygon = wire_polygon(wire);
    double area = signed_area(o.polygon);
    // The sign of the area gives the drawing direction, and this close to zero it means nothing.
    if (std::fabs(area) < 1e-9) continue;
    o.area = std::fabs(area);
    o.winding = area > 0 ? 1 : -1;
    o.ccw = area > 0 ? wire : TopoDS::Wire(wire.Reversed());
    BRepBuilderAPI_MakeFace make(sketch_plane(), o.ccw, Standard_True);
    if (!make.IsDone()) throw Standard_Failure("Could not build a face from an outline.");
    o.face = make.Face();
    outlines.push_back(std::move(o));
  }
  // Larger outlines first, so that each outline's parent is the smallest earlier one holding it.
  std::stable_sort(outlines.begin(), outlines.end(), [](const Outline& a, const Outline& b) { return a.area > b.area; });
  std::vector<int> depth(outlines.size(), 1);
  for (std::size_t j = 0; j < outlines.size(); ++j) {
    // Walking back from j meets the smallest larger outlines first, so the first one that holds j
    // is its direct parent. Outlines of equal area are never parent and child.
    for (std::size_t i = j; i-- > 0;) {
      if (outlines[i].area > outlines[j].area && inside(outlines[i], outlines[j])) {
        outlines[j].parent = i;
        break;
      }
    }
    const std::optional<std::size_t>& parent = outlines[j].parent;
    // The parent's value is already its total, as it comes earlier. Inside a counter-clockwise
    // outline (1), a clockwise one gives 0 and is a hole under NonZero, while a counter-clockwise
    // one gives 2 and stays filled. EvenOdd leaves both empty at depth 2.
    int winding = outlines[j].winding + (parent ? outlines[*parent].winding : 0);
    outlines[j].winding = winding;
    depth[j] = parent ? depth[*parent] + 1 : 1;
    outlines[j].filled = rule == FillRule::EvenOdd ? depth[j] % 2 == 1 : winding != 0;
  }
  // An outline is a boundary where the fill changes across it; each filled boundary becomes a face
  // whose holes are the unfilled boundaries nearest inside it.
  auto is_boundary = [&](std::size_t k) {
    const auto& parent = outlines[k].parent;
    return outlines[k].filled != (parent ? outlines[*parent].filled : false);
  };
  // Skips outlines across which the fill does not change. With nested totals 1, 2, 1, 0 under
  // NonZero, only the first and last are boundaries, so the last becomes a hole of the first.
  auto boundary_ancestor = [&](std::size_t k) -> std::optional<std::size_t> {
    for (auto p = outlines[k].parent; p; p = outlines[*p].parent)
      if (is_boundary(*p)) return p;
    return std::nullopt;
  };
  TopoDS_Compound result;
  BRep_Builder builder;
  builder.MakeCompound(result);
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    if (!outlines[k].filled || !is_boundary(k)) continue;
    BRepBuilderAPI_MakeFace make(sketch_plane(), outlines[k].ccw, Standard_True);
    // Holes have a smaller area than their outer outline, so they come after k. Their wires are
    // reversed because a hole must run against the outer wire.
    for (std::size_t h = k + 1; h < outlines.size(); ++h)
      if (!outlines[h].filled && is_boundary(h) && boundary_ancestor(h) == k)
        make.Add(TopoDS::Wire(outlines[h].ccw.Reversed()));
    if (!make.IsDone()) throw Standard_Failure("Could not build a face from an outline.");
    builder.Add(result, make.Face());
  }
  return result;
}

}  // namespace corvalen::kernel
