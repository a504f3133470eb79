#pragma once
// Where the hole feature drills and how large: the work plane, one point per hole, the effective
// diameter and pitch, the cut depth and the counterbore and countersink radii. The feature cuts what
// this gives and the viewport's hole preview draws it, so the two agree.
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_XY.hxx>

#include "core/kernel/hole_cutters.h"
#include "core/ordered_map.h"
#include "core/records.h"
#include "core/value.h"

namespace corvalen {

struct HolePlacement {
  std::string body_name;
  gp_Ax3 work_plane;          // its normal points out of the material; holes go against it
  std::vector<gp_XY> points;  // hole centres in the work plane's (u, v), in cutting order
  // major_dia and pitch after the thread table, hole_depth the cut depth (span when through all,
  // else at least 0.5 mm), and the stored counterbore and countersink sizes.
  kernel::HoleCutterParams cutter;
  double counterbore_radius = 0.0;  // 0 unless the type is "Counterbore"
  double countersink_radius = 0.0;  // 0 unless the type is "Countersink"
};

// The cutter sizes of the parameters with the compute defaults, a known thread size replacing
// diameter and pitch; hole_depth is the stored depth with the 0.5 mm floor (no body, no span).
kernel::HoleCutterParams read_hole_cutter_params(const Value& parameters);

// The hole parameters read with the feature's compute defaults: on the named body (else the last
// one), placed by the first rule that applies (sketch, stored face, face index, bounding-box side).
// nullopt when there is no body. Kernel failures throw (run it under kernel::run_guarded); a wrongly
// typed parameter throws ParameterError.
std::optional<HolePlacement> resolve_hole(const Value& parameters, const OrderedMap<TopoDS_Shape>& bodies,
                                          const OrderedMap<SketchRecord>& sketches);

}  // namespace corvalen
