#pragma once
// Primitive solids placed by the centre of their base (box, cylinder) or their centre (sphere).
// A size that gives no valid solid (zero; a negative radius or cylinder height) throws
// std::invalid_argument with a sentence. A negative box size builds the box the other way.
#include <TopoDS_Shape.hxx>
#include <gp_XYZ.hxx>

namespace corvalen::kernel {

// A box length x width x height whose base is centred on the origin point, rising along +Z.
TopoDS_Shape make_box(double length, double width, double height, const gp_XYZ& base_center);

// A cylinder about the Z axis through the origin point, its base there, rising along +Z.
TopoDS_Shape make_cylinder(double radius, double height, const gp_XYZ& base_center);

TopoDS_Shape make_sphere(double radius, const gp_XYZ& center);

}  // namespace corvalen::kernel
