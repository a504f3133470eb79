#pragma once
// How the active sketch plane meets the screen in the last frame: the viewport's projection of a
// plane point to logical widget pixels (y down) and its reverse, handed to the sketch picks and the
// dimension annotations so that they run without a GL context.
#include <functional>
#include <optional>

#include <QPointF>

#include "core/sketcher/sketch_entities.h"

namespace corvalen::ui {

struct SketchScreen {
  // plane_uv_to_screen: empty when the point cannot be projected.
  std::function<std::optional<QPointF>(const UV&)> to_screen;
  // screen_to_plane_coords.
  std::function<UV(const QPointF&)> to_plane;
};

}  // namespace corvalen::ui
