/*
 * Builds planar faces for sketch shapes from 2D curves, unites and cuts them, and moves the result
 * into space. A single shape checks its sizes, turns itself into a ring of curves and has that
 * ring filled by one shared helper; loose contour segments are first sorted into closed and open
 * chains by connect_curves. SketchProfile gathers faces and puts off their union until a cut or a
 * read needs it, so the order of its calls decides the result. Placement comes last, since the
 * steps before it work in the XY plane.
 */
#include "core/kernel/sketch_profile.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <GCE2d_MakeArcOfCircle.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Elips2d.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/kernel/booleans.h"

namespace corvalen::kernel {
namespace {

constexpr double kPointTolerance = 1e-9;
// Shared by contour_faces and contour_path, so that both sort the same segments into the same open
// and closed chains.
constexpr double kContourTolerance = 1e-4;

gp_XY direction(double degrees) {
  double radians = degrees * M_PI / 180.0;
  return {std::cos(radians), std::sin(radians)};
}

// (x, y) turned by the angle about the origin.
gp_XY turned(const gp_XY& p, double degrees) {
  gp_XY d = direction(degrees);
  return {p.X() * d.X() - p.Y() * d.Y(), p.X() * d.Y() + p.Y() * d.X()};
}

// A shape can be non-null and still hold no face, such as an empty compound, so both are asked.
bool has_face(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More();
}

TopoDS_Shape face_through(const std::vector<Curve2d>& curves) {
  return filled_faces({closed_wire(curves)}, FillRule::EvenOdd);
}

// The modulo adds the closing side: four corners give 0-1, 1-2, 2-3 and 3-0. Neighbouring corners
// must differ, or line_segment throws.
TopoDS_Shape closed_polyline_face(const std::vector<gp_XY>& corners) {
  std::vector<Curve2d> sides;
  for (std::size_t i = 0; i < corners.size(); ++i) sides.push_back(line_segment(corners[i], corners[(i + 1) % corners.size()]));
  return face_through(sides);
}

void require_positive(double value, const char* sentence) {
  // The negated comparison also catches NaN, which fails every comparison; infinity needs the
  // second test.
  if (!(value > 0) || !std::isfinite(value)) throw std::invalid_argument(sentence);
}

}  // namespace

TopoDS_Shape rectangle_face(double width, double height, const gp_XY& center, double angle) {
  require_positive(width, "Rectangle width and height must be greater than zero.");
  require_positive(height, "Rectangle width and height must be greater than zero.");
  std::vector<gp_XY> corners;
  // Each corner is turned about the origin before the centre is added, so the rectangle turns in
  // place. With width 4, height 2 and angle 90, the corner (2, -1) goes to center + (1, 2).
  for (gp_XY half : {gp_XY(-1, -1), gp_XY(1, -1), gp_XY(1, 1), gp_XY(-1, 1)})
    corners.push_back(center + turned({half.X() * width / 2, half.Y() * height / 2}, angle));
  return closed_polyline_face(corners);
}

TopoDS_Shape circle_face(double radius, const gp_XY& center) {
  require_positive(radius, "Circle radius must be greater than zero.");
  return face_through({new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(center), gp_Dir2d(1, 0)), radius)});
}

TopoDS_Shape slot_face(const gp_XY& center1, const gp_XY& center2, double height) {
  require_positive(height, "Slot height must be greater than zero.");
  gp_XY along = center2 - center1;
  double separation = along.Modulus();
  // Leaves before the division by the separation below, which may be zero.
  if (separation < 0.1) return circle_face(height / 2, (center1 + center2) / 2);
  double r = height / 2;
  // For centres (0, 0) and (10, 0) and height 4, a is (2, 0) and n is (0, 2): the outline runs
  // from (0, -2) to (10, -2), round through (12, 0) to (10, 2), back to (0, 2) and round through
  // (-2, 0).
  gp_XY a = along / separation * r;
  gp_XY n(-a.Y(), a.X());
  return face_through({line_segment(center1 - n, center2 - n), three_point_arc(center2 - n, center2 + a, center2 + n),
                       line_segment(center2 + n, center1 + n), three_point_arc(center1 + n, center1 - a, center1 - n)});
}

TopoDS_Shape regular_polygon_face(double radius, int sides, const gp_XY& center, double angle) {
  require_positive(radius, "Regular polygon radius must be greater than zero.");
  if (sides < 3) throw std::invalid_argument("A regular polygon needs at least 3 sides.");
  // The sentence spells out the limit, so it must change together with kMaxPolygonSides.
  if (sides > kMaxPolygonSides) throw std::invalid_argument("A regular polygon can have at most 10000 sides.");
  std::vector<gp_XY> corners;
  for (int k = 0; k < sides; ++k) corners.push_back(center + radius * direction(angle + k * 360.0 / sides));
  return closed_polyline_face(corners);
}

TopoDS_Shape ellipse_face(double radius_x, double radius_y, const gp_XY& center, double angle) {
  require_positive(radius_x, "Ellipse radii must be greater than zero.");
  require_positive(radius_y, "Ellipse radii must be greater than zero.");
  // gp_Elips2d needs its major radius to be no less than its minor one. Radii 2 and 5 at angle 30
  // become a major radius of 5 along 120 degrees and a minor one of 2.
  bool x_major = radius_x >= radius_y;
  gp_Ax2d major_axis(gp_Pnt2d(center), gp_Dir2d(direction(x_major ? angle : angle + 90)));
  gp_Elips2d ellipse(major_axis, x_major ? radius_x : radius_y, x_major ? radius_y : radius_x);
  return face_through({new Geom2d_Ellipse(ellipse)});
}

TopoDS_Shape polygon_face(const std::vector<gp_XY>& points) {
  std::vector<gp_XY> corners;
  for (const gp_XY& p : points)
    if (corners.empty() || (p - corners.back()).Modulus() > kPointTolerance) corners.push_back(p);
  // closed_polyline_face draws the closing side itself; a repeated first point would make that
  // side too short for line_segment.
  if (corners.size() > 1 && (corners.front() - corners.back()).Modulus() <= kPointTolerance) corners.pop_back();
  if (corners.size() < 3) throw std::invalid_argument("A polygon needs at least 3 different points.");
  TopoDS_Shape face = closed_polyline_face(corners);
  // Different points on one line pass the count above but enclose nothing.
  if (!has_face(face)) throw std::invalid_argument("Polygon points must enclose an area.");
  return face;
}

Curve2d line_segment(const gp_XY& p1, const gp_XY& p2) {
  if ((p2 - p1).Modulus() <= kPointTolerance) throw std::invalid_argument("A line segment needs two different end points.");
  Handle(Geom2d_TrimmedCurve) segment = GCE2d_MakeSegment(gp_Pnt2d(p1), gp_Pnt2d(p2)).Value();
  return segment;
}

Curve2d three_point_arc(const gp_XY& start, const gp_XY& through, const gp_XY& end) {
  gp_XY u = through - start;
  gp_XY v = end - start;
  // The cross product grows with the square of the size, so its limit does too. For (0, 0), (5,
  // y), (10, 0) it is 10y against a limit of 1e-7: y = 0.001 passes, y = 1e-9 is refused.
  double scale = std::max({u.Modulus(), v.Modulus(), gp_XY(end - through).Modulus()});
  if (scale <= kPointTolerance || std::fabs(u.Crossed(v)) <= 1e-9 * scale * scale)
    throw std::invalid_argument("Arc points must not be collinear.");
  GCE2d_MakeArcOfCircle arc{gp_Pnt2d(start), gp_Pnt2d(through), gp_Pnt2d(end)};
  if (!arc.IsDone()) throw std::invalid_argument("Arc points must not be collinear.");
  Handle(Geom2d_TrimmedCurve) curve = arc.Value();
  return curve;
}

TopoDS_Shape contour_faces(const std::vector<Curve2d>& segments) {
  ConnectedLoops loops = connect_curves(segments, kContourTolerance);
  // Must come before the test for open chains, or a purely open path would throw instead of giving
  // a null shape.
  if (loops.closed.empty()) return {};
  if (!loops.open.empty()) throw std::invalid_argument("Contour segments do not form a closed outline.");
  TopoDS_Shape faces = filled_faces(loops.closed, FillRule::EvenOdd);
  if (!has_face(faces)) throw std::invalid_argument("Contour segments do not enclose an area.");
  return faces;
}

std::vector<TopoDS_Wire> contour_path(const std::vector<Curve2d>& segments) {
  ConnectedLoops loops = connect_curves(segments, kContourTolerance);
  return loops.closed.empty() ? loops.open : std::vector<TopoDS_Wire>{};
}

std::vector<TopoDS_Wire> open_polylines(const std::vector<std::vector<gp_XY>>& polylines) {
  std::vector<TopoDS_Wire> wires;
  for (const auto& points : polylines) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_XY& p : points) polygon.Add(gp_Pnt(p.X(), p.Y(), 0));
    // Points without two different places make no wire, so the result can be shorter than the
    // input.
    if (polygon.IsDone()) wires.push_back(polygon.Wire());
  }
  return wires;
}

TopoDS_Shape wire_or_compound(const std::vector<TopoDS_Wire>& wires) {
  if (wires.size() == 1) return wires.front();
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Wire& wire : wires) builder.Add(compound, wire);
  return wires.empty() ? TopoDS_Shape() : TopoDS_Shape(compound);
}

void SketchProfile::add(const TopoDS_Shape& faces) {
  if (has_face(faces)) pending_.push_back(faces);
}

void SketchProfile::subtract(const TopoDS_Shape& faces) {
  // Faces added so far must be in the shape before the cut; those added later are untouched by it.
  unite_pending();
  if (shape_.IsNull() || !has_face(faces)) return;
  shape_ = boolean(BooleanOp::Cut, shape_, faces);
}

const TopoDS_Shape& SketchProfile::shape() {
  unite_pending();
  return shape_;
}

void SketchProfile::unite_pending() {
  if (pending_.empty()) return;
  // The earlier result joins the new faces in the same union, so nothing already built or cut is
  // lost.
  if (!shape_.IsNull()) pending_.insert(pending_.begin(), shape_);
  shape_ = fuse_all(pending_);
  pending_.clear();
}

TopoDS_Shape place_on_plane(const TopoDS_Shape& local, const gp_Ax3& plane) {
  if (local.IsNull()) return local;
  gp_Trsf placement;
  placement.SetDisplacement(gp_Ax3(gp::XOY()), plane);
  return BRepBuilderAPI_Transform(local, placement, Standard_True).Shape();
}

}  // namespace corvalen::kernel
