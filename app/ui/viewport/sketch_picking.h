#pragma once
// What lies under the mouse in the sketch being edited, in logical screen pixels through the last
// frame's projection, so that the reach does not change with the zoom.
#include <QPointF>

#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/sketch_screen.h"

namespace corvalen::ui {

// Points (within 0.85 x tol), then lines, circles by their rim and arcs by 16 samples (within tol):
// the first kind with a hit gives its nearest candidate, the earlier one on equal distances. Else the
// sketch manager's plane pick at the mouse position truncated to whole pixels.
SketchEntity pick_sketch_entity_at_screen(const SketchManager& sketch, const SketchScreen& screen, const QPointF& pos,
                                          double tol_px = 14.0);

// The newest dimension whose label position lies within tol of the mouse, or whose drawn value label
// is under it.
DimensionPtr pick_dimension_at_screen(const SketchManager& sketch, const SketchScreen& screen, const QPointF& pos,
                                      double tol_px = 16.0);

}  // namespace corvalen::ui
