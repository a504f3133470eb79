#pragma once
// A dimension that would over-constrain the sketch: the question whether to make it driven instead,
// and the driven single-entity dimension made after a yes.
#include "core/sketcher/sketch_manager.h"

class QWidget;

namespace corvalen::ui {

// The modal question through the dialog seam; true only for "Create Driven Dimension".
bool prompt_over_constrained_dimension(QWidget* parent);

// A driven dimension of the entity's own size (a rectangle's width, a line's length, a circle's
// diameter, an arc's radius; a distance of 0 for other kinds) with its label at label_pos.
void _create_single_entity_driven_dimension(const SketchEntity& entity, SketchManager& sketch, const UV& label_pos);

}  // namespace corvalen::ui
