#pragma once
// The sketch's context menus: on a dimension toggle driving / driven, or delete; elsewhere the constraints.
#include <QMenu>

#include "core/sketcher/sketch_manager.h"

namespace corvalen::ui {

// A driving dimension may always become driven; a driven one may drive only when its entities can
// move (never a dimension on fixed reference geometry such as a projected line).
bool dimension_toggle_enabled(const SketchManager& sketch_manager, const SketchDimension& dimension);

struct DimensionMenuActions {
  QAction* toggle = nullptr;
  QAction* remove = nullptr;
};

// Fills and styles `menu` for the dimension; the caller runs it.
DimensionMenuActions build_dimension_context_menu(QMenu& menu, const SketchManager& sketch_manager,
                                                  const SketchDimension& dimension);

struct SketchMenuActions {
  QAction* horizontal = nullptr;
  QAction* vertical = nullptr;
};

// Fills and styles `menu` with the constraint commands; the caller runs it.
SketchMenuActions build_sketch_context_menu(QMenu& menu);

}  // namespace corvalen::ui
