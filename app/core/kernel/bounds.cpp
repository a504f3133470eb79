/*
 * Computes axis-aligned boxes in two ways, one tight and one cheap, both turned into Bounds by the
 * same helper.
 */
#include "core/kernel/bounds.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

namespace corvalen::kernel {

namespace {

Bounds bounds_of(const Bnd_Box& box) {
  Bounds out;
  // A void box has no corners and Get would raise on it, so the default Bounds, marked empty, is
  // returned.
  if (box.IsVoid()) return out;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  out.min = gp_Pnt(x0, y0, z0);
  out.max = gp_Pnt(x1, y1, z1);
  out.empty = false;
  return out;
}

}  // namespace

Bounds bounding_box(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return {};
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  return bounds_of(box);
}

Bounds enclosing_box(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return {};
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  if (!box.IsVoid()) box.SetGap(0.0);  // the geometry's own box, without the tolerance margin
  return bounds_of(box);
}

}  // namespace corvalen::kernel
