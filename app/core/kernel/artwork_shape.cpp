#include "core/kernel/artwork_shape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "core/kernel/artwork_polygons.h"
#include "core/kernel/artwork_regions.h"
#include "core/kernel/guard.h"
#include "core/kernel/outline_crossings.h"
#include "core/kernel/solid_check.h"
#include "core/model_limits.h"
#include "core/number_format.h"

namespace corvalen::kernel {
namespace {

constexpr double kChainTolerance = 1e-3;  // in file units

// Past this many crossings within one shape, or edges in one outline, the kernel's cut of the plane
// along the exact curves takes more than a few seconds (it grows far faster than either): the faces
// are built from the polylines at once.
constexpr std::size_t kMaxExactCrossings = 5000;
constexpr std::size_t kMaxExactOutlineEdges = 4000;
// Past this many crossings the polygon library too takes more than a few seconds (about linearly in
// them), and the faces it gives hold about as many holes.
constexpr std::size_t kMaxCrossings = 100000;
// Past this many corners in one polygon region (its outer ring and holes), the kernel's check of
// its face takes more than a second (it grows with their square): the rings are simplified within
// the polylines' deflection.
constexpr std::size_t kMaxRegionCorners = 4000;

// Polylines follow the curves within this fraction of the shape's size, rounded down to a power of
// ten; the polygon library resolves a far finer step.
constexpr double kFlatness = 1e-5;

// Open chains tried against the linework for where their ends meet it, at most this many pairs.
constexpr std::size_t kMaxEndTests = 20000000;

// Refused outside model space: past it the face builder loses all precision and finds no outlines.
Curve2d placed(const Curve2d& curve, const gp_Trsf2d& placement, const std::string& path, Bnd_Box2d& extent) {
  Curve2d moved = Handle(Geom2d_Curve)::DownCast(curve->Transformed(placement));
  Bnd_Box2d box;
  BndLib_Add2dCurve::Add(moved, 0.0, box);
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  box.Get(x_min, y_min, x_max, y_max);
  if (!within_model_space(x_min) || !within_model_space(y_min) || !within_model_space(x_max) ||
      !within_model_space(y_max))
    throw artwork_past_model_space(path);
  extent.Add(box);
  return moved;
}

// Appends the edges of a closed wire in the order and direction it runs.
void add_wire_edges(const TopoDS_Wire& wire, std::vector<TopoDS_Edge>& edges) {
  for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) edges.push_back(ex.Current());
}

// The same ring drawn again, from any start and in either direction, has the same key: its rounded
// points from the least one on, in the direction whose second point is the lesser.
std::vector<std::pair<long long, long long>> ring_key(const Polyline2d& ring, double step) {
  std::vector<std::pair<long long, long long>> points;
  for (const gp_XY& p : ring) points.emplace_back(std::llround(p.X() / step), std::llround(p.Y() / step));
  if (points.empty()) return points;
  const std::size_t n = points.size();
  const std::size_t first = static_cast<std::size_t>(std::min_element(points.begin(), points.end()) - points.begin());
  const bool backward = points[(first + n - 1) % n] < points[(first + 1) % n];
  std::vector<std::pair<long long, long long>> key;
  for (std::size_t i = 0; i < n; ++i) key.push_back(points[(first + (backward ? n - i : i)) % n]);
  return key;
}

double distance_to(const gp_XY& p, const gp_XY& a, const gp_XY& b) {
  const gp_XY ab = b - a;
  const double length2 = ab.SquareModulus();
  const double t = length2 > 0 ? std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0) : 0.0;
  return (p - (a + t * ab)).Modulus();
}

// Polylines with their bounds, for finding the ones near a point.
struct Linework {
  const Polyline2d* line;
  bool closed;
  Bnd_Box2d bounds;
};

std::vector<Linework> linework(const std::vector<Polyline2d>& curves, const std::vector<Polyline2d>& rings,
                               double tolerance) {
  std::vector<Linework> all;
  for (const auto* lines : {&curves, &rings})
    for (const Polyline2d& line : *lines) {
      if (line.size() < 2) continue;
      Linework item{&line, lines == &rings, {}};
      for (const gp_XY& p : line) item.bounds.Add(gp_Pnt2d(p));
      item.bounds.Enlarge(tolerance);
      all.push_back(std::move(item));
    }
  return all;
}

// Whether an end of an open chain meets other linework: another curve's end, or the middle of a curve
// or of a closed outline (a branch point or a T-junction), so that it may bound an area there.
bool end_is_met(const gp_XY& end, const std::vector<Linework>& lines, double tolerance) {
  auto near_polyline = [&](const Polyline2d& line, bool closed) {
    const std::size_t n = closed ? line.size() : line.size() - 1;
    for (std::size_t i = 0; i < n; ++i)
      if (distance_to(end, line[i], line[(i + 1) % line.size()]) <= tolerance) return true;
    return false;
  };
  int ends = 0;
  for (const Linework& item : lines) {
    if (item.bounds.IsOut(gp_Pnt2d(end))) continue;
    const Polyline2d& line = *item.line;
    const bool at_end =
        !item.closed && ((line.front() - end).Modulus() <= tolerance || (line.back() - end).Modulus() <= tolerance);
    if (at_end && ++ends >= 2) return true;
    if (!at_end && near_polyline(line, item.closed)) return true;
  }
  return false;
}

// Whether every edge is a straight line, so that the polylines are the outlines themselves.
bool all_straight(const std::vector<std::vector<TopoDS_Edge>>& outlines) {
  return std::all_of(outlines.begin(), outlines.end(), [](const std::vector<TopoDS_Edge>& outline) {
    return std::all_of(outline.begin(), outline.end(),
                       [](const TopoDS_Edge& edge) { return BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line; });
  });
}

gp_XY end_point(const TopoDS_Wire& wire, bool first) {
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(wire, v1, v2);
  const gp_Pnt p = BRep_Tool::Pnt(first ? v1 : v2);
  return {p.X(), p.Y()};
}

}  // namespace

double area_of(const TopoDS_Shape& faces) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(faces, props);
  return props.Mass();
}

std::string left_out(const std::string& path, const std::string& what, const std::string& why) {
  return "Artwork file '" + path + "' left out " + what + ": " + why;
}

// Kernel work runs guarded one step at a time with its results held out here, so that a failure
// leaves out only the outline or shape it concerns (with a note) and a signal's jump out of a guard
// skips none of our own objects.
ShapeFill shape_faces(const ArtworkShape& shape, const gp_Trsf2d& placement, double factor, const std::string& path,
                      std::vector<std::string>& notes, LeftOut& left_out_shapes) {
  Bnd_Box2d extent;
  std::vector<std::vector<Curve2d>> loops;
  for (const auto& loop : shape.loops) {
    loops.emplace_back();
    for (const Curve2d& curve : loop) loops.back().push_back(placed(curve, placement, path, extent));
  }
  std::vector<Curve2d> loose;
  for (const Curve2d& curve : shape.loose) loose.push_back(placed(curve, placement, path, extent));
  if (extent.IsVoid()) return {};
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  extent.Get(x_min, y_min, x_max, y_max);
  const double size = std::max({x_max - x_min, y_max - y_min, 1e-9});
  const double deflection = std::pow(10.0, std::floor(std::log10(size * kFlatness)));
  const double grid = polygon_grid(size);
  const double gap = std::min(kChainTolerance * factor, 1e-3 * size);

  // The closed outlines as drawn, each once: an outline drawn again over itself is one outline.
  std::vector<std::vector<TopoDS_Edge>> outlines;
  std::vector<TopoDS_Wire> wires;  // of the outlines
  std::vector<std::string> names;
  std::vector<Polyline2d> rings;
  std::set<std::vector<std::pair<long long, long long>>> seen;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].empty()) continue;
    const std::string name = "outline " + std::to_string(i + 1) + " of " + shape.name;
    std::vector<TopoDS_Edge> edges;
    TopoDS_Wire wire;
    Polyline2d ring;
    if (run_guarded([&] {
          wire = closed_wire(loops[i]);
          add_wire_edges(wire, edges);
          ring = flattened(edges, deflection);
        })) {
      notes.push_back(left_out(path, name, "its curves do not join into one outline."));
      continue;
    }
    if (!seen.insert(ring_key(ring, 16 * deflection)).second) continue;
    outlines.push_back(std::move(edges));
    wires.push_back(wire);
    names.push_back(name);
    rings.push_back(std::move(ring));
  }

  // Loose curves: chained end to end for the exact faces; what they fill is the bounded faces of
  // their arrangement, wherever they branch, meet or overlap.
  ConnectedLoops chained;
  std::vector<Polyline2d> curves;
  if (run_guarded([&] {
        chained = connect_curves(loose, kChainTolerance * factor);
        for (const Curve2d& curve : loose) curves.push_back(flattened({edge_on_sketch(curve)}, deflection));
      })) {
    notes.push_back(left_out(path, "the loose curves of " + shape.name, "they do not join into outlines."));
    chained = {};
    curves.clear();
  }
  std::set<std::vector<std::pair<long long, long long>>> joined = seen;
  // Past a budget of tests every open chain counts as dangling.
  std::size_t dangling = 0;
  const std::vector<Linework> lines = linework(curves, rings, gap);
  const bool affordable = chained.open.size() * lines.size() <= kMaxEndTests;
  for (const TopoDS_Wire& open : chained.open)
    if (!affordable || !end_is_met(end_point(open, true), lines, gap) ||
        !end_is_met(end_point(open, false), lines, gap))
      ++dangling;
  if (dangling == 1)
    notes.push_back(left_out(path, "an open outline of " + shape.name, "its ends do not meet."));
  else if (dangling > 1)
    notes.push_back(left_out(path, std::to_string(dangling) + " open outlines of " + shape.name,
                             "their ends do not meet."));
  for (std::size_t i = 0; i < chained.closed.size(); ++i) {
    std::vector<TopoDS_Edge> edges;
    Polyline2d ring;
    if (run_guarded([&] {
          add_wire_edges(chained.closed[i], edges);
          ring = flattened(edges, deflection);
        }) ||
        !joined.insert(ring_key(ring, 16 * deflection)).second)
      continue;
    outlines.push_back(std::move(edges));
    wires.push_back(chained.closed[i]);
    names.push_back("joined outline " + std::to_string(i + 1) + " of " + shape.name);
  }

  if (outlines.empty() && rings.empty() && curves.empty()) return {};
  std::size_t crossings = 0;
  const bool counted = !run_guarded([&] { crossings = count_crossings(outlines, kMaxCrossings); });
  if (counted && crossings > kMaxCrossings)
    throw ArtworkError("Artwork file '" + path + "' cannot be filled in a few seconds: the outlines of " + shape.name +
                       " cross each other at more than " + std::to_string(kMaxCrossings) + " points.");
  // Why the kernel's cut along the exact curves is not tried, if it is not.
  std::string too_many;
  if (counted && crossings > kMaxExactCrossings)
    too_many = "its outlines cross each other at more than " + std::to_string(kMaxExactCrossings) + " points";
  for (std::size_t i = 0; i < outlines.size() && too_many.empty(); ++i)
    if (outlines[i].size() > kMaxExactOutlineEdges)
      too_many = names[i] + " has more than " + std::to_string(kMaxExactOutlineEdges) + " segments";

  FilledPolygons filled;
  if (run_guarded([&] {
        if (!curves.empty()) {
          for (Polyline2d& face : arrangement_faces(curves, gap, grid))
            if (!seen.contains(ring_key(face, 16 * deflection))) rings.push_back(std::move(face));
        }
        filled = filled_polygons(rings, shape.fill_rule, grid, kMaxRegionCorners, deflection);
      })) {
    notes.push_back(left_out(path, shape.name, "its outlines cannot be cut into regions."));
    left_out_shapes.unfillable = true;
    return {};
  }
  if (filled.regions.empty() && !filled.too_busy) return {};
  // The polylines lie within the deflection of the curves, so the areas differ by less than that
  // along every outline.
  const double slack = 2 * (deflection + grid) * perimeter(rings) + 1e-9 * filled.area;
  auto fills_as_drawn = [&](const TopoDS_Shape& faces) {
    return !faces.IsNull() && is_valid(faces) && std::fabs(area_of(faces) - filled.area) <= slack;
  };

  // Faces that the kernel builds, valid and of the area the polygons fill, into `faces`.
  TopoDS_Shape faces;
  auto built = [&](const std::function<TopoDS_Shape()>& build) {
    faces.Nullify();
    const bool failed = run_guarded([&] {
      faces = build();
      if (!fills_as_drawn(faces)) faces.Nullify();
    }).has_value();
    return !failed && !faces.IsNull();
  };
  // A lone outline that crosses nothing is its own face, far quicker than cutting the plane.
  const bool lone = outlines.size() == 1 && counted && crossings == 0;
  if (too_many.empty() && ((lone && built([&] { return filled_faces(wires, shape.fill_rule); })) ||
                           (!outlines.empty() && built([&] { return filled_regions(outlines, shape.fill_rule); }))))
    return {faces, std::move(filled), slack};

  if (filled.too_busy)
    throw ArtworkError("Artwork file '" + path + "' cannot be filled in a few seconds: " + shape.name +
                       " fills a region of more than " + std::to_string(kMaxRegionCorners) + " corners.");
  if (!built([&] { return polygon_faces(filled); })) {
    notes.push_back(left_out(path, shape.name, "the kernel cannot build the faces it fills."));
    left_out_shapes.unfillable = true;
    return {};
  }
  // Loose curves fill the faces of their arrangement, whose corners are approximated.
  if (!filled.simplified && loose.empty() && all_straight(outlines)) return {faces, std::move(filled), slack};
  // The simplified outlines lie within the deflection of the polylines, which lie within it of the curves.
  const double within = filled.simplified ? 2 * deflection : deflection;
  const int decimals = std::max(0, static_cast<int>(-std::lround(std::log10(deflection))));
  notes.push_back("Artwork file '" + path + "' approximated " + shape.name + " by straight segments within " +
                  format_fixed(within, decimals) + " mm: " +
                  (too_many.empty() ? "the kernel cannot build it from its exact curves."
                                    : too_many + ", too many to build it from its exact curves in a few seconds."));
  return {faces, std::move(filled), slack};
}

}  // namespace corvalen::kernel
