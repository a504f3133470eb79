/*
 * Copies the corners of OCCT's bounding box into a Bounds, which is marked as not empty only once
 * both are set.
 */
#include "core/kernel/enclosing_box.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

namespace corvalen::kernel {

Bounds enclosing_box(const TopoDS_Shape& shape) {
  Bounds out;
  if (shape.IsNull()) return out;
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  // Get throws on a void box.
  if (box.IsVoid()) return out;
  box.SetGap(0.0);  // the geometry's own box, without the tolerance margin
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  out.min = gp_Pnt(x0, y0, z0);
  out.max = gp_Pnt(x1, y1, z1);
  out.empty = false;
  return out;
}

}  // namespace corvalen::kernel
