#include "core/kernel/solid_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

namespace corvalen::kernel {

bool is_valid(const TopoDS_Shape& shape) {
  return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
}

double volume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

double probe_box_volume(double dx, double dy, double dz) {
  return volume(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

}  // namespace corvalen::kernel
