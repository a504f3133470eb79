/*
 * Asks whether a dimension that would over-constrain the sketch should become a driven one, and
 * separately creates such a dimension for a single entity. The two functions do not call each
 * other: the caller asks first and creates only after a yes.
 */
#include "ui/viewport/driven_dimension_prompt.h"

#include "core/sketcher/sketch_shape_parts.h"
#include "ui/dialogs.h"

namespace corvalen::ui {
namespace {

constexpr const char* question_style =
    "QMessageBox { background-color: #24272c; color: #e0e6ed; }"
    "QLabel { color: #e0e6ed; font-size: 10pt; }"
    "QPushButton { background-color: #3b4252; color: white; font-weight: bold; border: 1px solid #4c566a;"
    " border-radius: 4px; padding: 6px 14px; }"
    "QPushButton:hover { background-color: #434c5e; }";

}  // namespace

bool prompt_over_constrained_dimension(QWidget* parent) {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = "Over-Constrained Sketch";
  request.text = "Adding this dimension will over-constrain the sketch.\n\nDo you want to create a driven dimension?";
  request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
  request.default_button = QMessageBox::Ok;
  request.button_texts = {{QMessageBox::Ok, "Create Driven Dimension"}, {QMessageBox::Cancel, "Cancel"}};
  request.style_sheet = question_style;
  // Any result other than Ok counts as a no.
  return dialogs().message(parent, request) == QMessageBox::Ok;
}

void _create_single_entity_driven_dimension(const SketchEntity& entity, SketchManager& sketch, const UV& label_pos) {
  std::string kind = "distance";
  double value = 0.0;
  // Measures the entity as it is, so a circle of radius 4 gets "circle_d" with 8. An entity that
  // matches no branch keeps "distance" and 0.
  if (const RectShape rect(entity); rect) {
    kind = "rect_w";
    value = rect.width();
  } else if (const LinePtr line = entity_as<SketchLine>(entity)) {
    kind = "line_l";
    value = line->length();
  } else if (const CirclePtr circle = entity_as<SketchCircle>(entity)) {
    kind = "circle_d";
    value = 2.0 * circle->radius;
  } else if (const ArcPtr arc = entity_as<SketchArc>(entity)) {
    kind = "arc_r";
    value = arc->radius();
  }
  // The empty second entity makes it a single-entity dimension, and true makes it driven.
  sketch.add_dimension(entity, {}, value, true, kind, label_pos);
  sketch.recalculate_driven_dimensions();
}

}  // namespace corvalen::ui
