#pragma once
// The view cube's face names: upright, in the cube's 8 pt bold font, centred on faces turned toward the
// viewer; a face with too little room for its whole name carries none.
#include <vector>

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "ui/viewport/view_cube.h"

class QPainter;

namespace corvalen::ui {

inline constexpr double kViewCubeLabelPoints = 8.0;

struct CubeLabel {
  QString name;
  QFont font;
  QRectF box;       // the text's ink on the widget
  QPointF baseline; // where the text is drawn from
};

// Labels for the faces (as view_cube_faces gives them) whose drawn polygon holds the name's ink with a
// small margin all round, in the faces' order.
std::vector<CubeLabel> view_cube_labels(const std::vector<CubeFace>& faces);

void paint_view_cube_label(QPainter& painter, const CubeLabel& label);

}  // namespace corvalen::ui
