#pragma once
// The display and picking mesh of a body made of planar triangles (kernel::faceted_shape): the facets
// as they are, shaded smoothly across edges flatter than the feature angle, with only the feature
// edges drawn and pickable (where neighbouring facets meet at more than the feature angle, and open
// boundaries), so that a mesh body reads as a shape. No kernel work.
#include <string>

#include "core/kernel/faceted_shape.h"
#include "core/tessellation/mesh_data.h"

namespace corvalen {

inline constexpr double kFeatureEdgeAngleDegrees = 30.0;

MeshData faceted_mesh(const kernel::FacetedShape& faceted, const std::string& body_name);

}  // namespace corvalen
