#pragma once
// Hole cutters: a plain, counterbored or countersunk bore, optionally with modelled thread grooves,
// each built as one solid of revolution.
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_XY.hxx>

namespace corvalen::kernel {

struct HoleCutterParams {
  double major_dia = 10.0;
  double hole_depth = 25.0;  // cut depth below the work plane
  std::string hole_type = "Simple";  // "Simple", "Counterbore", "Countersink"
  double cbore_dia = 16.0;
  double cbore_depth = 5.0;
  double csink_dia = 16.0;
  double csink_angle = 90.0;  // full cone angle, degrees
  bool is_threaded = false;
  double pitch = 1.5;
  bool thread_modeled = true;
};

// Radii of the bore and the placement of its thread grooves; z grows into the material.
struct ThreadLayout {
  double major_radius = 0.0;
  double core_radius = 0.0;   // the bore's radius; the grooves reach the major radius
  double thread_depth = 0.0;  // 0 without a modelled thread
  double ring_height = 0.0;
  std::vector<double> ring_centres;  // at most 24
};
ThreadLayout thread_layout(const HoleCutterParams& params);

// Radii of the counterbore and the countersink's mouth: at least 0.2 mm beyond the major radius.
double counterbore_radius(const HoleCutterParams& params);
double countersink_radius(const HoleCutterParams& params);

// The cutter's half section as (radius, z) points, from the axis at the top round to the axis at the
// bottom; the axis closes it.
std::vector<gp_XY> hole_profile(const HoleCutterParams& params);

// The cutter at (u_off, v_off) on the work plane, drilled against the plane's normal; it starts 0.5 mm
// outside the surface.
TopoDS_Shape build_hole_cutter_at_plane(const gp_Ax3& work_plane, double u_off, double v_off,
                                        const HoleCutterParams& params);

}  // namespace corvalen::kernel
