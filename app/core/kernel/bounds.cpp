#include "core/kernel/bounds.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

namespace corvalen::kernel {

Bounds bounding_box(const TopoDS_Shape& shape) {
  Bounds out;
  if (shape.IsNull()) return out;
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  if (box.IsVoid()) return out;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  out.min = gp_Pnt(x0, y0, z0);
  out.max = gp_Pnt(x1, y1, z1);
  out.empty = false;
  return out;
}

}  // namespace corvalen::kernel
