#pragma once
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/tessellation/mesh_data.h"

namespace corvalen {

// The linear tolerance (mm) of the bodies' display meshes.
inline constexpr double kDisplayDeflection = 0.05;

// The body's display and picking mesh at the linear tolerance (mm): triangles counter-clockwise seen
// from outside, outward vertex normals, one polyline per edge, and per-face and per-edge records.
// nullopt when the shape gives no triangles or the kernel fails; never throws.
std::optional<MeshData> tessellate_solid(const TopoDS_Shape& shape, double deflection = kDisplayDeflection,
                                         const std::string& body_name = "Body");

// The same, its diagnostic lines (a failed face, a failed body) appended to `log` instead of written,
// so that bodies meshed side by side report in the order of the bodies.
std::optional<MeshData> tessellate_solid(const TopoDS_Shape& shape, double deflection, const std::string& body_name,
                                         std::vector<std::string>& log);

}  // namespace corvalen
