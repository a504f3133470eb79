#pragma once
// The view cube's face names: only on faces turned toward the viewer (not those seen edge-on), each
// laid on its face as drawn, upright as far as the face allows and sized to fit inside it.
#include <vector>

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "ui/viewport/view_cube.h"

class QPainter;

namespace corvalen::ui {

struct CubeLabel {
  QString name;
  QFont font;
  QRectF text_rect;      // where the text goes in the face's own square, before `on_face`
  QTransform on_face;    // the face's square onto the face as drawn
  // The text's box on the widget.
  QPolygonF box() const { return on_face.map(QPolygonF(text_rect)); }
};

// A face seen at less than this share of its full area is too close to edge-on to carry a name.
inline constexpr double kLabelledFaceMinFacing = 0.3;

// Labels for the faces (as view_cube_faces gives them) that carry one, in the faces' order.
std::vector<CubeLabel> view_cube_labels(const std::vector<CubeFace>& faces);

void paint_view_cube_label(QPainter& painter, const CubeLabel& label);

}  // namespace corvalen::ui
