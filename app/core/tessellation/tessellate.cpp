#include "core/tessellation/tessellate.h"

namespace corvalen {

std::optional<MeshData> tessellate_solid(const TopoDS_Shape&, double, const std::string&) {
  return std::nullopt;  // placeholder until the mesher lands
}

}  // namespace corvalen
