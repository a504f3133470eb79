#pragma once
// Construction planes as translucent squares and the three origin plane tiles of the plane picker.
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "core/value.h"
#include "ui/selection_modes.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

// Fill, inner lines, border and centre cross of every record, in document order.
std::vector<Primitive3D> construction_plane_primitives(const OrderedMap<Value>& planes,
                                                       const std::string& hovered_plane);

// The "XY Plane", "XZ Plane" and "YZ Plane" tiles: fill, border and axis lines of each.
std::vector<Primitive3D> origin_plane_tile_primitives(const std::string& hovered_plane);

// The draw steps, with the GL state each sets and leaves.
void render_construction_planes(const OrderedMap<Value>& planes, const std::string& hovered_plane);
void render_origin_planes_for_picker(SelectionMode selection_mode, const std::string& hovered_plane);

}  // namespace corvalen::ui
