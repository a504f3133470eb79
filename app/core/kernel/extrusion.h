#pragma once
// Linear extrusion of profiles.
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>

namespace corvalen::kernel {

// Prism of the profile (faces give solids) by a signed amount along the direction; a negative
// amount goes the other way. With both_sides the prism reaches the amount to each side of the
// profile. A null shape for a zero amount or a null profile.
TopoDS_Shape extrude(const TopoDS_Shape& profile, const gp_Dir& direction, double amount, bool both_sides);

}  // namespace corvalen::kernel
