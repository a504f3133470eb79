/*
 * Builds a hole's cutter as one solid of revolution, by outlining the union of simple pieces in
 * radius and depth instead of fusing solids. thread_layout settles the radii and ring positions,
 * and cutter_pieces turns them into pieces together with any counterbore or countersink.
 * hole_profile then walks the breakpoints and takes the largest radius on each side of every one.
 * build_hole_cutter_at_plane places that outline in space and revolves it. Depth z is 0 on the
 * work plane and grows into the material.
 */
#include "core/kernel/hole_cutters.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

#include "core/kernel/planes.h"

namespace corvalen::kernel {
namespace {

constexpr double kEps = 1e-9;
constexpr int kMaxRings = 24;

double radians(double degrees) { return degrees * M_PI / 180.0; }

// Radius growing linearly from rho0 at z0 to rho1 at z1 (z0 < z1).
struct Piece {
  double z0, z1, rho0, rho1;
  double at(double z) const {
    double t = (std::clamp(z, z0, z1) - z0) / (z1 - z0);
    return rho0 + (rho1 - rho0) * t;
  }
};

std::vector<Piece> cutter_pieces(const HoleCutterParams& params, const ThreadLayout& layout) {
  const double H = params.hole_depth, R = layout.major_radius, r = layout.core_radius;
  std::vector<Piece> pieces;
  auto add = [&](Piece p) {
    // Dropping pieces without height also keeps Piece::at from dividing by zero.
    if (p.z1 - p.z0 > kEps) pieces.push_back(p);
  };
  // Starting at -0.5 makes the cutter stick out of the work plane, so it does not end in a face
  // lying on it.
  add({-0.5, H, r, r});
  if (params.hole_type == "Counterbore") {
    const double radius = counterbore_radius(params);
    // The counterbore stops at the hole's depth but is at least 0.2 deep: cbore_depth 5 in a hole
    // of depth 3 gives 3.
    add({-0.5, std::max(0.2, std::min(H, params.cbore_depth)), radius, radius});
  } else if (params.hole_type == "Countersink") {
    const double c = countersink_radius(params);
    // csink_angle is the full angle of the cone. The clamp keeps the tangent away from zero and
    // from its pole at 90 degrees. An angle of 90 with c = 6 and r = 3 gives a cone 3 deep.
    double half_angle = std::clamp(params.csink_angle / 2, 15.0, 80.0);
    double h = std::max(0.3, (c - r) / std::tan(radians(half_angle)));
    add({-0.5, 0.0, c, c});
    add({0.0, h, c, r});
  }
  // A modelled thread is a stack of separate rings, each narrowing from R to r with depth, not a
  // helix.
  for (double z : layout.ring_centres)
    add({z - layout.ring_height / 2, z + layout.ring_height / 2, R, r});
  return pieces;
}

// Every z where the outline of the union can bend or step: piece ends and crossings.
std::vector<double> breakpoints(const std::vector<Piece>& pieces) {
  std::vector<double> zs;
  for (const Piece& p : pieces) {
    zs.push_back(p.z0);
    zs.push_back(p.z1);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece &a = pieces[i], &b = pieces[j];
      double lo = std::max(a.z0, b.z0), hi = std::min(a.z1, b.z1);
      if (hi - lo <= kEps) continue;
      double da = a.at(lo) - b.at(lo), db = a.at(hi) - b.at(hi);
      // Opposite signs mean the two radii cross inside the overlap, and linear interpolation gives
      // the place: da = 2 and db = -1 cross two thirds of the way from lo to hi.
      if ((da > kEps && db < -kEps) || (da < -kEps && db > kEps)) zs.push_back(lo + (hi - lo) * da / (da - db));
    }
  }
  std::sort(zs.begin(), zs.end());
  // Depths that coincide within kEps must become one, and unique compares only neighbours, hence
  // the sort.
  zs.erase(std::unique(zs.begin(), zs.end(), [](double x, double y) { return y - x <= kEps; }), zs.end());
  return zs;
}

// Outline radius on the shallower or the deeper side of z; 0 where no piece covers that side.
double outline_radius(const std::vector<Piece>& pieces, double z, bool deeper_side) {
  double rho = 0.0;
  for (const Piece& p : pieces) {
    bool covers = deeper_side ? (p.z0 <= z + kEps && z < p.z1 - kEps) : (p.z0 < z - kEps && z <= p.z1 + kEps);
    if (covers) rho = std::max(rho, p.at(z));
  }
  return rho;
}

bool collinear(const gp_XY& a, const gp_XY& b, const gp_XY& c) {
  return std::fabs((b - a).Crossed(c - b)) <= kEps;
}

}  // namespace

ThreadLayout thread_layout(const HoleCutterParams& params) {
  ThreadLayout out;
  const double R = std::max(0.1, params.major_dia / 2);
  const bool modelled = params.is_threaded && params.thread_modeled;
  out.major_radius = R;
  out.core_radius = R;
  if (modelled && params.pitch > 0.1) {
    // With major_dia 10 and pitch 1.5 this is min(1.25, 0.81) = 0.81, which leaves a core radius
    // of 4.19.
    out.thread_depth = std::min(0.25 * R, 0.54 * params.pitch);
    out.core_radius = std::max(0.1, R - out.thread_depth);
  }
  if (!modelled || out.thread_depth <= 0.02) return out;

  double step = std::max(0.4, params.pitch);
  const double z0 = (params.hole_type == "Counterbore" ? params.cbore_depth : 0.0) + 0.75 * step;
  const double z1 = params.hole_depth - 0.5 * step;
  // With pitch 1.5, depth 20 and no counterbore, z0 is 1.125 and z1 is 19.25, which gives 12
  // rings. In a hole too short for any, the count is zero or negative and the loop below adds
  // none.
  double count = std::trunc((z1 - z0) / step);
  if (count > kMaxRings) {
    // Past the cap the rings are spread wider over the same range instead of stopping part of the
    // way down.
    step = (z1 - z0) / kMaxRings;
    count = kMaxRings;
  }
  out.ring_height = 0.55 * step;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    double z = z0 + i * step;
    if (z + out.ring_height / 2 > params.hole_depth) break;
    out.ring_centres.push_back(z);
  }
  return out;
}

// The margin of 0.2 keeps the counterbore wider than the hole: major_dia 10 with cbore_dia 8 gives
// 5.2, not 4.
double counterbore_radius(const HoleCutterParams& params) {
  return std::max(std::max(0.1, params.major_dia / 2) + 0.2, params.cbore_dia / 2);
}

double countersink_radius(const HoleCutterParams& params) {
  return std::max(std::max(0.1, params.major_dia / 2) + 0.2, params.csink_dia / 2);
}

// The outline starts and ends on the axis, because the uncovered side of the first and last
// breakpoint has radius 0. A plain hole of radius 3 and depth 10 gives (0, -0.5), (3, -0.5), (3,
// 10), (0, 10).
std::vector<gp_XY> hole_profile(const HoleCutterParams& params) {
  const std::vector<Piece> pieces = cutter_pieces(params, thread_layout(params));
  std::vector<gp_XY> points;
  auto add = [&](double rho, double z) {
    gp_XY p(rho, z);
    if (!points.empty() && (points.back() - p).Modulus() <= kEps) return;
    // A breakpoint where the outline goes straight on would leave a needless vertex, so the middle
    // point of three in line is dropped.
    if (points.size() >= 2 && collinear(points[points.size() - 2], points.back(), p)) points.pop_back();
    points.push_back(p);
  };
  // The shallower side must be added first to keep the outline in order. Where a counterbore of
  // radius 6 ends at depth 5 over a core of radius 3, this gives (6, 5) and then (3, 5), the
  // step's floor.
  for (double z : breakpoints(pieces)) {
    add(outline_radius(pieces, z, false), z);
    add(outline_radius(pieces, z, true), z);
  }
  return points;
}

TopoDS_Shape build_hole_cutter_at_plane(const gp_Ax3& work_plane, double u_off, double v_off,
                                        const HoleCutterParams& params) {
  const gp_Pnt origin = plane_point(work_plane, u_off, v_off);
  const gp_XYZ x = work_plane.XDirection().XYZ();
  const gp_Dir axis = work_plane.Direction().Reversed();  // +z points into the material

  const std::vector<gp_XY> profile = hole_profile(params);
  if (profile.size() < 3) throw Standard_Failure("Hole depth must be greater than 0 mm.");
  BRepBuilderAPI_MakePolygon polygon;
  // Radius runs along the plane's X direction and depth along the axis. No radius is negative, so
  // the outline stays on one side of the axis it is revolved about.
  for (const gp_XY& p : profile) polygon.Add(gp_Pnt(origin.XYZ() + p.X() * x + p.Y() * axis.XYZ()));
  polygon.Close();
  if (!polygon.IsDone()) throw Standard_Failure("Hole profile could not be built.");
  BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
  if (!face.IsDone()) throw Standard_Failure("Hole profile could not be built.");
  BRepPrimAPI_MakeRevol revol(face.Face(), gp_Ax1(origin, axis), 2 * M_PI);
  if (!revol.IsDone()) throw Standard_Failure("Hole cutter could not be built.");
  return revol.Shape();
}

}  // namespace corvalen::kernel
