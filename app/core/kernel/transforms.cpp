/*
 * Builds one gp_Trsf per operation and sends it through a shared helper, so a transform that is
 * not done gives a null shape in every case and callers have to test for it.
 */
#include "core/kernel/transforms.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

namespace corvalen::kernel {
namespace {

TopoDS_Shape apply(const TopoDS_Shape& shape, const gp_Trsf& trsf) {
  // The true copies the geometry, so the result does not share its surfaces and curves with the
  // input.
  BRepBuilderAPI_Transform transform(shape, trsf, true);
  return transform.IsDone() ? transform.Shape() : TopoDS_Shape();
}

gp_Trsf rotation(const gp_Dir& axis, double degrees) {
  gp_Trsf trsf;
  trsf.SetRotation(gp_Ax1(gp::Origin(), axis), degrees * M_PI / 180.0);
  return trsf;
}

}  // namespace

TopoDS_Shape mirrored(const TopoDS_Shape& shape, const gp_Dir& plane_normal) {
  gp_Trsf trsf;
  trsf.SetMirror(gp_Ax2(gp::Origin(), plane_normal));
  return apply(shape, trsf);
}

TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_XYZ& translation, const gp_XYZ& angles_deg) {
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(translation));
  // The rightmost factor acts first: angles (90, 0, 90) take (0, 1, 0) to (0, 0, 1) about X, and Z
  // then leaves it there.
  gp_Trsf trsf = shift * rotation(gp::DZ(), angles_deg.Z()) * rotation(gp::DY(), angles_deg.Y()) *
                 rotation(gp::DX(), angles_deg.X());
  return apply(shape, trsf);
}

TopoDS_Shape scaled(const TopoDS_Shape& shape, double factor) {
  gp_Trsf trsf;
  trsf.SetScale(gp::Origin(), factor);
  return apply(shape, trsf);
}

}  // namespace corvalen::kernel
