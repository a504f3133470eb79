#include "core/kernel/solid_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

#include <deque>

namespace corvalen::kernel {

bool is_valid(const TopoDS_Shape& shape) {
  return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
}

double volume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  // The last few shapes measured: a feature often measures the body the previous one just made.
  struct Measured {
    TopoDS_Shape shape;
    double volume;
  };
  static std::deque<Measured> recent;
  for (const Measured& m : recent)
    if (m.shape.IsEqual(shape)) return m.volume;
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  recent.push_front({shape, props.Mass()});
  if (recent.size() > 16) recent.pop_back();
  return props.Mass();
}

double probe_box_volume(double dx, double dy, double dz) {
  return volume(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

}  // namespace corvalen::kernel
