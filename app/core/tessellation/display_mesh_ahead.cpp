/*
 * Triangulates a shape at the display deflection unless faceted_shape accepts it; the facets that
 * test fills in are dropped.
 */
#include "core/tessellation/display_mesh_ahead.h"

#include "core/kernel/faceted_shape.h"
#include "core/kernel/triangulation.h"
#include "core/tessellation/tessellate.h"

namespace corvalen {

void mesh_ahead_for_display(const TopoDS_Shape& shape) {
  kernel::FacetedShape faceted;
  if (!kernel::faceted_shape(shape, faceted)) kernel::triangulate_ahead(shape, kDisplayDeflection);
}

}  // namespace corvalen
