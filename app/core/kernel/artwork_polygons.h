#pragma once
// Which areas artwork fills, decided on fine polylines by a polygon clipping library under the
// file's fill rule, independently of whether the kernel can build faces from the exact curves; and
// planar faces built from those polylines where it cannot.
#include <cstddef>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_XY.hxx>

#include "core/kernel/planar_regions.h"

namespace corvalen::kernel {

using Polyline2d = std::vector<gp_XY>;

// One filled region: its outer ring counter-clockwise, its holes clockwise.
struct PolygonRegion {
  Polyline2d outer;
  std::vector<Polyline2d> holes;
};

struct FilledPolygons {
  std::vector<PolygonRegion> regions;  // none when too_busy
  std::vector<Polyline2d> boundary;    // what bounds the filled area: outer rings counter-clockwise, holes clockwise
  double area = 0;
  bool simplified = false;             // the regions' rings are simplified from the boundary's
  bool too_busy = false;               // a region keeps more corners than asked for once simplified
};

// The step the polygon library resolves for rings of this size: fine, and within the range where
// its integer arithmetic stays fast.
inline double polygon_grid(double size) { return size / 5e8; }

// Points along a chain of edges in the order and direction drawn, each curve within `deflection`
// of its chords; the last point of a closed chain is not repeated.
Polyline2d flattened(const std::vector<TopoDS_Edge>& chain, double deflection);

// The total length of closed rings.
double perimeter(const std::vector<Polyline2d>& rings);

// The regions closed rings fill under the rule, wherever they cross, touch or overlap. `grid` is
// the finest step the library resolves, in the rings' units. Where a region has more than
// `most_corners` corners (over its outer ring and holes), the rings are simplified first (corners
// dropped while each stays within `distance` of what is kept), as the kernel's check of a face
// costs the square of its corners; if one still has more, no regions are given.
FilledPolygons filled_polygons(const std::vector<Polyline2d>& rings, FillRule rule, double grid,
                               std::size_t most_corners, double distance);

// The area closed rings fill under the rule.
double filled_area(const std::vector<Polyline2d>& rings, FillRule rule, double grid);

// The bounded faces of the arrangement of open polylines: where they branch, meet at T-junctions,
// overlap or cross, and with gaps up to `gap` closed, as closed rings. Ends that bound nothing
// (dangling lines) give no ring.
std::vector<Polyline2d> arrangement_faces(const std::vector<Polyline2d>& lines, double gap, double grid);

// Planar faces on the XY plane from the regions' rings. Throws Standard_Failure when the kernel
// cannot build one.
TopoDS_Shape polygon_faces(const FilledPolygons& filled);

}  // namespace corvalen::kernel
