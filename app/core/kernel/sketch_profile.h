#pragma once
// 2D sketch shapes as faces in a sketch's own (u, v) frame (the XY plane), combined in order and
// placed on the sketch plane at the end. Angles are degrees counter-clockwise from +u. Degenerate
// input (sizes not above zero, too few sides, collinear arc points, a contour closed only in part)
// throws std::invalid_argument with a sentence.
#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_XY.hxx>

#include "core/kernel/planar_regions.h"

namespace corvalen::kernel {

constexpr int kMaxPolygonSides = 10000;

TopoDS_Shape rectangle_face(double width, double height, const gp_XY& center, double angle);
TopoDS_Shape circle_face(double radius, const gp_XY& center);
// Two half discs of diameter `height` about the centres, joined by straight sides; a disc at the
// midpoint when the centres are less than 0.1 apart.
TopoDS_Shape slot_face(const gp_XY& center1, const gp_XY& center2, double height);
// Corners at center + radius * (cos(angle + k*360/sides), sin(...)).
TopoDS_Shape regular_polygon_face(double radius, int sides, const gp_XY& center, double angle);
// radius_x along u and radius_y along v before the turn; either may be the larger.
TopoDS_Shape ellipse_face(double radius_x, double radius_y, const gp_XY& center, double angle);
// Closed polygon through the points; repeated neighbours and a repeated first point are ignored.
TopoDS_Shape polygon_face(const std::vector<gp_XY>& points);

Curve2d line_segment(const gp_XY& p1, const gp_XY& p2);
Curve2d three_point_arc(const gp_XY& start, const gp_XY& through, const gp_XY& end);
// The faces of line and arc segments given in any order and direction; every chain must close,
// except that segments forming only open chains give a null shape: they are an open path.
TopoDS_Shape contour_faces(const std::vector<Curve2d>& segments);
// The open chains of segments of which none closes, one wire each from end to end; none when a
// chain closes.
std::vector<TopoDS_Wire> contour_path(const std::vector<Curve2d>& segments);

// Open polylines (consecutive repeated points dropped), one wire each.
std::vector<TopoDS_Wire> open_polylines(const std::vector<std::vector<gp_XY>>& polylines);
// One wire, or a compound of several; a null shape for none.
TopoDS_Shape wire_or_compound(const std::vector<TopoDS_Wire>& wires);

// The union of added faces, with subtracted faces cut out, in the order of the calls. Faces added
// one after another are united in one operation when the shape is next needed.
class SketchProfile {
 public:
  void add(const TopoDS_Shape& faces);
  void subtract(const TopoDS_Shape& faces);
  // Null until something was added.
  const TopoDS_Shape& shape();

 private:
  void unite_pending();

  TopoDS_Shape shape_;
  std::vector<TopoDS_Shape> pending_;  // added since the last union
};

// A copy of a shape in the sketch's own frame, moved onto the plane: (u, v) -> origin + u*x + v*y.
TopoDS_Shape place_on_plane(const TopoDS_Shape& local, const gp_Ax3& plane);

}  // namespace corvalen::kernel
