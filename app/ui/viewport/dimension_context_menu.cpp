/*
 * Styles a menu supplied by the caller and fills it with the sketch commands, returning the
 * created actions so that the caller can tell which one was picked.
 */
#include "ui/viewport/dimension_context_menu.h"

namespace corvalen::ui {
namespace {

void style_sketch_menu(QMenu& menu) {
  menu.setStyleSheet(
      "QMenu { background-color: #22252a; color: white; border: 1px solid #3c4048; border-radius: 4px; "
      "padding: 4px; }"
      "QMenu::item { padding: 4px 18px; }"
      "QMenu::item:selected { background-color: #007acc; }");
}

}  // namespace

bool dimension_toggle_enabled(const SketchManager& sketch_manager, const SketchDimension& dimension) {
  // The flag is tested first, so the sketch manager is asked only about a driven dimension.
  return !dimension.is_driven || sketch_manager.can_be_driving(dimension.entity1, dimension.entity2);
}

DimensionMenuActions build_dimension_context_menu(QMenu& menu, const SketchManager& sketch_manager,
                                                  const SketchDimension& dimension) {
  style_sketch_menu(menu);
  DimensionMenuActions actions;
  actions.toggle = menu.addAction("Toggle Driving / Driven");
  actions.toggle->setEnabled(dimension_toggle_enabled(sketch_manager, dimension));
  actions.remove = menu.addAction("Delete Dimension");
  // The menu owns both actions, so these pointers are valid only while the menu lives.
  return actions;
}

SketchMenuActions build_sketch_context_menu(QMenu& menu) {
  style_sketch_menu(menu);
  // Braces evaluate left to right, which fixes the order of the two entries in the menu.
  return {menu.addAction("Horizontal Constraint"), menu.addAction("Vertical Constraint")};
}

}  // namespace corvalen::ui
