#pragma once
// What the camera frames: the bounds of the body meshes, else of the sketches' rectangle records.
#include <optional>

#include "core/document/document.h"
#include "ui/viewport/camera.h"

namespace corvalen::ui {

// Union of the meshes' bounding boxes; empty without meshes.
std::optional<Box3> mesh_bounds(const OrderedMap<MeshData>& meshes);
// Corners of every "rectangle" entity record of every sketch (visible or not) on its plane.
std::optional<Box3> sketch_rectangle_bounds(const OrderedMap<SketchRecord>& sketches);
// The mesh bounds, or without meshes the rectangle bounds.
std::optional<Box3> fit_bounds(const Document& document);

}  // namespace corvalen::ui
