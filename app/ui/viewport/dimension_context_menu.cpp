#include "ui/viewport/dimension_context_menu.h"

namespace corvalen::ui {

bool dimension_toggle_enabled(const SketchManager& sketch_manager, const SketchDimension& dimension) {
  return !dimension.is_driven || sketch_manager.can_be_driving(dimension.entity1, dimension.entity2);
}

DimensionMenuActions build_dimension_context_menu(QMenu& menu, const SketchManager& sketch_manager,
                                                  const SketchDimension& dimension) {
  menu.setStyleSheet(
      "QMenu { background-color: #22252a; color: white; border: 1px solid #3c4048; border-radius: 4px; "
      "padding: 4px; }"
      "QMenu::item { padding: 4px 18px; }"
      "QMenu::item:selected { background-color: #007acc; }");
  DimensionMenuActions actions;
  actions.toggle = menu.addAction("Toggle Driving / Driven");
  actions.toggle->setEnabled(dimension_toggle_enabled(sketch_manager, dimension));
  actions.remove = menu.addAction("Delete Dimension");
  return actions;
}

}  // namespace corvalen::ui
