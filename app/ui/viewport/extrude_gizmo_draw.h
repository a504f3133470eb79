#pragma once
// What the extrude arrow draws: glow and shaft lines, halo cone, cone and rim outline.
#include <vector>

#include "ui/viewport/extrude_gizmo.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

// In drawing order; the glow and the halo only while the arrow is hovered or dragged. Colours by
// state: red for a negative distance (a cut), then amber while dragged, cyan while hovered, else blue.
std::vector<Primitive3D> extrude_arrow_primitives(const ExtrudeArrowGizmo& gizmo);

}  // namespace corvalen::ui
