#pragma once
// Revolution, sweep and loft of profiles.
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

namespace corvalen::kernel {

enum class WorldAxis { X, Y, Z };

// "X" and "Y" (any letter case) name those axes; every other text names Z.
WorldAxis parse_world_axis(const std::string& text);

// Revolution of the profile about the world axis through the origin, angle in degrees; a null
// shape for a zero angle; angles past a full turn give a full turn.
TopoDS_Shape revolve(const TopoDS_Shape& profile, WorldAxis axis, double angle_degrees);

// Whether the profile touches or crosses the world axis through the origin.
bool profile_meets_axis(const TopoDS_Shape& profile, WorldAxis axis);

// The profile swept along the path wire with mitred corners: each face as a solid (its holes
// swept and taken out), or, for a profile without faces, each wire as a sheet.
TopoDS_Shape sweep(const TopoDS_Shape& profile, const TopoDS_Wire& path);

// A solid through the sections in order (see loft_section), smooth or ruled.
TopoDS_Shape loft(const std::vector<TopoDS_Shape>& sections, bool ruled);

}  // namespace corvalen::kernel
