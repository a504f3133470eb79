#include "core/kernel/solid_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

#include <optional>

#include "core/kernel/change_validity.h"
#include "core/kernel/recent_shapes.h"

namespace corvalen::kernel {
namespace {

RecentShapes<bool>& validities() {
  static RecentShapes<bool> recent;
  return recent;
}

}  // namespace

bool is_valid(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  if (std::optional<bool> known = validities().find(shape)) return *known;
  return validities().remember(shape, BRepCheck_Analyzer(shape).IsValid());
}

bool is_valid_change(const TopoDS_Shape& before, const TopoDS_Shape& after) {
  if (after.IsNull()) return false;
  if (std::optional<bool> known = validities().find(after)) return *known;
  if (!before.IsNull() && is_valid(before) && passes_change_check(before, after))
    return validities().remember(after, true);
  return is_valid(after);
}

double volume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  static RecentShapes<double> recent;
  if (std::optional<double> known = recent.find(shape)) return *known;
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return recent.remember(shape, props.Mass());
}

double probe_box_volume(double dx, double dy, double dz) {
  return volume(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

}  // namespace corvalen::kernel
