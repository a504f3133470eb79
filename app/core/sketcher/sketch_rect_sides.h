#pragma once
// Moving one side of a rectangle, and setting its width or height with pinned sides kept.
#include <set>
#include <string>

#include "core/sketcher/sketch_shape_parts.h"

namespace corvalen {

// Moves the side ("left", "right", "bottom" or "top") by delta across itself: the points on that side
// move; a centre rectangle's centre follows by half.
void move_rect_side(const RectShape& shape, const std::string& side, double delta);

// Sets the width (or height) to target: with only one side of that axis pinned the other side moves,
// else the shape is resized as update_dimensions does.
void set_rect_span(const RectShape& shape, bool width_axis, double target, const std::set<std::string>& pins);

}  // namespace corvalen
