#include "core/kernel/artwork_polygons.h"

#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <clipper.hpp>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace corvalen::kernel {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using ClipperLib::PolyNode;

// Samples of a curve the deflection routine cannot follow.
constexpr int kFallbackSamples = 64;
// How far a corner of a face may reach past its sides when the arrangement's bands are taken back:
// enough for corners down to about 6 degrees.
constexpr double kCornerMiterLimit = 20;

void append(Polyline2d& points, const gp_Pnt& p) {
  const gp_XY xy(p.X(), p.Y());
  if (points.empty() || !points.back().IsEqual(xy, 0)) points.push_back(xy);
}

Path to_path(const Polyline2d& points, double grid) {
  Path path;
  path.reserve(points.size());
  for (const gp_XY& p : points)
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.X() / grid)),
                      static_cast<ClipperLib::cInt>(std::llround(p.Y() / grid)));
  return path;
}

Polyline2d from_path(const Path& path, double grid) {
  Polyline2d points;
  points.reserve(path.size());
  for (const IntPoint& p : path) points.emplace_back(static_cast<double>(p.X) * grid, static_cast<double>(p.Y) * grid);
  return points;
}

// Outer rings of the tree below `node`, each followed by its holes, at every depth.
void collect_regions(const PolyNode& node, std::vector<Paths>& regions) {
  for (const PolyNode* child : node.Childs) {
    if (!child->IsHole()) {
      Paths region{child->Contour};
      for (const PolyNode* hole : child->Childs) region.push_back(hole->Contour);
      regions.push_back(std::move(region));
    }
    collect_regions(*child, regions);
  }
}

// The regions that the paths fill under the rule, their outer rings counter-clockwise and holes
// clockwise; when not `strictly` simple, rings may touch themselves and each other at corners.
std::vector<Paths> united(const Paths& paths, ClipperLib::PolyFillType fill, bool strictly) {
  ClipperLib::Clipper clipper;
  clipper.StrictlySimple(strictly);
  if (!clipper.AddPaths(paths, ClipperLib::ptSubject, true)) return {};
  ClipperLib::PolyTree tree;
  if (!clipper.Execute(ClipperLib::ctUnion, tree, fill, fill))
    throw Standard_Failure("The outlines could not be cut into regions.");
  std::vector<Paths> regions;
  collect_regions(tree, regions);
  return regions;
}

std::vector<Paths> united(const std::vector<Polyline2d>& rings, FillRule rule, double grid) {
  Paths paths;
  for (const Polyline2d& ring : rings)
    if (ring.size() >= 3) paths.push_back(to_path(ring, grid));
  return united(paths, rule == FillRule::EvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero, false);
}

double area_of(const std::vector<Paths>& regions, double grid) {
  double area = 0;
  for (const Paths& region : regions)
    for (const Path& ring : region) area += ClipperLib::Area(ring) * grid * grid;
  return area;
}

// The ring with corners dropped, each within `distance` of what is kept (Douglas-Peucker); none
// left when fewer than three are kept.
Path simplified(const Path& ring, double distance) {
  using Line = boost::geometry::model::linestring<boost::geometry::model::d2::point_xy<double>>;
  Line line, kept;
  for (const IntPoint& p : ring) line.emplace_back(static_cast<double>(p.X), static_cast<double>(p.Y));
  line.push_back(line.front());
  boost::geometry::simplify(line, kept, distance);
  Path fewer;
  if (kept.size() < 4) return fewer;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i)
    fewer.emplace_back(static_cast<ClipperLib::cInt>(std::llround(kept[i].x())),
                       static_cast<ClipperLib::cInt>(std::llround(kept[i].y())));
  return fewer;
}

// Whether a region has more corners, over its outer ring and holes, than `most_corners`.
bool any_busier(const std::vector<Paths>& regions, std::size_t most_corners) {
  return std::any_of(regions.begin(), regions.end(), [most_corners](const Paths& region) {
    std::size_t corners = 0;
    for (const Path& ring : region) corners += ring.size();
    return corners > most_corners;
  });
}

// Every hole of the tree, at every depth.
void collect_holes(const PolyNode& node, Paths& holes) {
  for (const PolyNode* child : node.Childs) {
    if (child->IsHole()) holes.push_back(child->Contour);
    collect_holes(*child, holes);
  }
}

TopoDS_Wire polygon_wire(const Polyline2d& ring) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_XY& p : ring) polygon.Add(gp_Pnt(p.X(), p.Y(), 0));
  polygon.Close();
  if (!polygon.IsDone()) throw Standard_Failure("Could not build an outline from a polygon.");
  return polygon.Wire();
}

}  // namespace

Polyline2d flattened(const std::vector<TopoDS_Edge>& chain, double deflection) {
  Polyline2d points;
  for (const TopoDS_Edge& edge : chain) {
    BRepAdaptor_Curve curve(edge);
    const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
    std::vector<gp_Pnt> along;
    if (curve.GetType() == GeomAbs_Line) {
      along = {curve.Value(t0), curve.Value(t1)};
    } else {
      GCPnts_QuasiUniformDeflection samples(curve, deflection, t0, t1);
      if (samples.IsDone() && samples.NbPoints() >= 2) {
        for (int i = 1; i <= samples.NbPoints(); ++i) along.push_back(samples.Value(i));
      } else {
        for (int i = 0; i <= kFallbackSamples; ++i) along.push_back(curve.Value(t0 + (t1 - t0) * i / kFallbackSamples));
      }
    }
    if (edge.Orientation() == TopAbs_REVERSED) std::reverse(along.begin(), along.end());
    for (const gp_Pnt& p : along) append(points, p);
  }
  if (points.size() > 1 && points.front().IsEqual(points.back(), 0)) points.pop_back();
  return points;
}

double perimeter(const std::vector<Polyline2d>& rings) {
  double length = 0;
  for (const Polyline2d& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) length += (ring[(i + 1) % ring.size()] - ring[i]).Modulus();
  return length;
}

FilledPolygons filled_polygons(const std::vector<Polyline2d>& rings, FillRule rule, double grid,
                               std::size_t most_corners, double distance) {
  std::vector<Paths> regions = united(rings, rule, grid);
  FilledPolygons filled;
  filled.area = area_of(regions, grid);
  for (const Paths& region : regions)
    for (const Path& ring : region) filled.boundary.push_back(from_path(ring, grid));
  if (any_busier(regions, most_corners)) {
    for (Paths& region : regions)
      for (Path& ring : region) ring = simplified(ring, distance / grid);
    filled.simplified = true;
    filled.too_busy = any_busier(regions, most_corners);
    if (filled.too_busy) return filled;
  }
  // Cut again into regions whose rings touch nowhere. What the outer rings wind around positively,
  // and the holes do not take back, is filled: also where a simplified hole now reaches past its
  // outer ring.
  Paths paths;
  for (Paths& region : regions)
    for (Path& ring : region)
      if (ring.size() >= 3) paths.push_back(std::move(ring));
  regions = united(paths, ClipperLib::pftPositive, true);
  filled.too_busy = any_busier(regions, most_corners);
  if (filled.too_busy) return filled;
  for (const Paths& region : regions) {
    PolygonRegion polygon{from_path(region.front(), grid), {}};
    for (std::size_t i = 1; i < region.size(); ++i) polygon.holes.push_back(from_path(region[i], grid));
    filled.regions.push_back(std::move(polygon));
  }
  return filled;
}

double filled_area(const std::vector<Polyline2d>& rings, FillRule rule, double grid) {
  return area_of(united(rings, rule, grid), grid);
}

// The lines are thickened into bands half the gap wide to either side, which merges them wherever
// they meet; each hole of the bands is a face, shrunk by that half, and grown back.
std::vector<Polyline2d> arrangement_faces(const std::vector<Polyline2d>& lines, double gap, double grid) {
  const double half = std::max(gap / 2 / grid, 1.0);
  ClipperLib::ClipperOffset bands;
  for (const Polyline2d& line : lines)
    if (line.size() >= 2) bands.AddPath(to_path(line, grid), ClipperLib::jtMiter, ClipperLib::etOpenSquare);
  ClipperLib::PolyTree tree;
  bands.Execute(tree, half);
  Paths holes;
  collect_holes(tree, holes);
  std::vector<Polyline2d> faces;
  for (Path& hole : holes) {
    ClipperLib::ReversePath(hole);
    ClipperLib::ClipperOffset grown(kCornerMiterLimit);
    grown.AddPath(hole, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths face;
    grown.Execute(face, half);
    for (const Path& ring : face) faces.push_back(from_path(ring, grid));
  }
  return faces;
}

TopoDS_Shape polygon_faces(const FilledPolygons& filled) {
  TopoDS_Compound result;
  BRep_Builder builder;
  builder.MakeCompound(result);
  for (const PolygonRegion& region : filled.regions) {
    BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()), polygon_wire(region.outer), Standard_True);
    for (const Polyline2d& hole : region.holes) make.Add(polygon_wire(hole));
    if (!make.IsDone()) throw Standard_Failure("Could not build a face from a polygon.");
    builder.Add(result, make.Face());
  }
  return result;
}

}  // namespace corvalen::kernel
