#include "core/kernel/shape_copy.h"

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include <sstream>
#include <string>

namespace corvalen::kernel {

// The binary form keeps every representation the validity check reads, to the bit. A copy made by
// the kernel's modifier (BRepBuilderAPI_Copy) rebuilds each sub-shape from what it carries over and
// drops a vertex's point on a surface: a box whose vertex holds one off its face, not valid, copies
// as valid.
TopoDS_Shape detached_copy(const TopoDS_Shape& shape) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  BinTools::Write(shape, stream, Standard_True, Standard_True, BinTools_FormatVersion_CURRENT);
  TopoDS_Shape copy;
  BinTools::Read(copy, stream);
  if (copy.IsNull() != shape.IsNull()) throw Standard_Failure("The shape could not be copied.");
  return copy;
}

TopoDS_Shape binary_shape(std::string_view bytes) {
  std::istringstream stream{std::string(bytes)};
  TopoDS_Shape shape;
  BinTools::Read(shape, stream);
  return shape;
}

}  // namespace corvalen::kernel
