#pragma once
// Sketch dimensions drawn in screen space: where the measured points, extension lines, dimension line
// and value label of a dimension go, and painting them with a QPainter over the GL frame.
#include <optional>

#include <QFont>
#include <QPointF>
#include <QRectF>

#include "core/sketcher/sketch_manager.h"
#include "ui/viewport/sketch_screen.h"

class QPainter;

namespace corvalen::ui {

// The point of the entity from which a distance to near_pos is drawn.
UV _get_entity_measure_point(const SketchEntity& entity, const UV& near_pos);

struct DimensionAnnotation {
  QPointF extension1_from, extension1_to;
  QPointF extension2_from, extension2_to;
  QPointF line_from, line_to;  // the dimension line; the arrow tips sit on its ends
  QRectF label;                // the value pill, centred on the dimension line
};

// Empty when the dimension has no first entity or its measured points cannot be shown apart on the
// screen. label_text_advance is the width of the value text in the label font. A valid label_area
// keeps the label inside it (the viewport below its top bars).
std::optional<DimensionAnnotation> annotate_dimension(const SketchDimension& dimension,
                                                      const SketchScreen& screen, double label_text_advance,
                                                      const QRectF& label_area = QRectF());

// The UI font, 9 pt bold.
QFont dimension_label_font();
// annotate_dimension with the advance of the dimension's display text in the label font.
std::optional<DimensionAnnotation> annotate_dimension(const SketchDimension& dimension,
                                                      const SketchScreen& screen,
                                                      const QRectF& label_area = QRectF());

void _paint_single_dimension(QPainter& painter, const SketchScreen& screen,
                             const SketchDimension& dimension, bool is_preview = false,
                             const QRectF& label_area = QRectF());

// The dimension tool's placement: while active with both picks held, a preview distance follows the
// snapped mouse point.
struct DimensionPlacement {
  SketchEntity first;
  SketchEntity second;
  bool active = false;
  UV snapped_uv;
};

// Every dimension of the sketch in order, then the placement preview.
void _paint_sketch_dimensions(QPainter& painter, const SketchManager& sketch, const SketchScreen& screen,
                              const DimensionPlacement& placement, const QRectF& label_area = QRectF());

}  // namespace corvalen::ui
