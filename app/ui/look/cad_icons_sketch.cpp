// Pictograms of the sketch tools, constraints and sketch patterns.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainterPath>

#include "ui/look/cad_icon_painting.h"

namespace corvalen::ui::icons {
namespace {

const QColor kVertexYellow(255, 200, 0);
// Alpha 35 of 255 tints the inside of a shape and lets the background show through.
const QColor kShapeFill(0, 150, 255, 35);

// Yellow vertex marker with a thin white rim.
void draw_vertex(QPainter& painter, QPointF centre, double radius) {
  // Changes both pen and brush, so a caller that goes on drawing has to set its style again.
  outline_and_fill(painter, line_pen(Qt::white, 1.0), kVertexYellow);
  draw_dot(painter, centre, radius);
}

// The rectangle shared by the two rectangle tools.
QRectF tool_rect(const IconBox& box) { return QRectF(box.p + 4, box.p + 8, box.d - 8, box.d - 16); }

void draw_constraint_tile(QPainter& painter, const QRectF& tile, QPointF from, QPointF to) {
  outline_and_fill(painter, line_pen(QColor(0, 180, 255), 1.5), QColor(15, 30, 45, 200));
  draw_rounded(painter, tile, 3);
  stroke_only(painter, round_pen(kVertexYellow, 2.5));
  painter.drawLine(from, to);
}

// A pattern element: the seed in yellow, the copies in cyan.
void set_pattern_pen(QPainter& painter, bool seed, double seed_width, int seed_fill_alpha, double copy_width,
                     int copy_fill_alpha) {
  // `seed` selects which width and alpha count; the other pair is ignored.
  if (seed)
    outline_and_fill(painter, line_pen(QColor(255, 210, 50), seed_width), QColor(255, 180, 0, seed_fill_alpha));
  else
    outline_and_fill(painter, line_pen(QColor(0, 225, 255), copy_width), QColor(0, 170, 255, copy_fill_alpha));
}

QPointF on_circle(QPointF centre, double radius, double qt_degrees) {
  // Angles follow Qt's arc convention, counterclockwise from three o'clock. Screen y grows
  // downwards, hence the minus sign: 90 degrees gives (0, -radius), straight above the centre.
  const double a = qt_degrees * std::numbers::pi / 180.0;
  return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

}  // namespace

void draw_sketch(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  outline_and_fill(painter, line_pen(QColor(0, 150, 255, 200), 1.5), QColor(15, 35, 65, 220));
  draw_rounded(painter, QRectF(p, p, d, d), 4);
  stroke_only(painter, line_pen(QColor(0, 180, 255, 100), 1.0));
  painter.drawLine(QPointF(p + 2, c), QPointF(p + d - 2, c));
  painter.drawLine(QPointF(c, p + 2), QPointF(c, p + d - 2));
  painter.setPen(QPen(QColor(255, 200, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(p + 6, p + d - 6), QPointF(p + d - 6, p + 6));
  // The triangle is painted after the yellow stroke and covers its upper end, which lies at tip +
  // (-2, 2), inside the triangle.
  const QPointF tip(p + d - 4, p + 4);
  outline_and_fill(painter, line_pen(QColor(255, 120, 0), 1.5), QColor(255, 220, 50));
  painter.drawPolygon(QPolygonF({tip, tip + QPointF(-8, 2), tip + QPointF(-2, 8)}));
}

void draw_rect(QPainter& painter, const IconBox& box) {
  const QRectF rect = tool_rect(box);
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 2.0), QColor(0, 150, 255, 40));
  painter.drawRect(rect);
  outline_and_fill(painter, line_pen(Qt::white, 1.0), QColor(0, 230, 255));
  // The 2.5 px offset centres each 5 px handle on its corner; painted after the rectangle, it
  // covers the outline there.
  for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
    painter.drawRect(QRectF(corner.x() - 2.5, corner.y() - 2.5, 5, 5));
}

void draw_line(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  const QPointF from(p + 6, p + d - 6), to(p + d - 6, p + 6);
  stroke_only(painter, QPen(QColor(0, 220, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from, to);
  draw_vertex(painter, from, 3.5);
  draw_vertex(painter, to, 3.5);
}

void draw_circle(QPainter& painter, const IconBox& box) {
  const QPointF centre(box.c, box.c);
  outline_and_fill(painter, line_pen(QColor(0, 220, 255), 2.0), kShapeFill);
  draw_dot(painter, centre, 0.4 * box.d);
  stroke_only(painter, line_pen(kVertexYellow, 1.5));
  draw_cross(painter, centre, 4);
}

void draw_dim(QPainter& painter, const IconBox& box) {
  const double y = box.c, x1 = box.p + 4, x2 = box.p + box.d - 4;
  stroke_only(painter, line_pen(QColor(0, 200, 255), 1.5));
  painter.drawLine(QPointF(x1, y - 8), QPointF(x1, y + 8));
  painter.drawLine(QPointF(x2, y - 8), QPointF(x2, y + 8));
  painter.setPen(line_pen(kVertexYellow, 2.0));
  // The dimension line stops 1 px short of each extension line, at the same points as the arrow
  // tips.
  painter.drawLine(QPointF(x1 + 1, y), QPointF(x2 - 1, y));
  // Without a pen the arrowheads keep their exact 6 by 8 px size.
  fill_only(painter, kVertexYellow);
  painter.drawPolygon(QPolygonF({QPointF(x1 + 1, y), QPointF(x1 + 7, y - 4), QPointF(x1 + 7, y + 4)}));
  painter.drawPolygon(QPolygonF({QPointF(x2 - 1, y), QPointF(x2 - 7, y - 4), QPointF(x2 - 7, y + 4)}));
}

void draw_horiz(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  // The tile is 16 px high around c, and the stroke starts and stops 6 px inside its ends;
  // draw_vert is the same with x and y exchanged.
  draw_constraint_tile(painter, QRectF(p + 2, c - 8, d - 4, 16), QPointF(p + 8, c), QPointF(p + d - 8, c));
}

void draw_vert(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  draw_constraint_tile(painter, QRectF(c - 8, p + 2, 16, d - 4), QPointF(c, p + 8), QPointF(c, p + d - 8));
}

void draw_project(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  // `top` is the source edge and `low` the projected one; at size 48 they lie at 11.76 and 34.24.
  const double x1 = p + 6, x2 = p + d - 6, top = p + 6, low = p + d - 8;
  stroke_only(painter, line_pen(QColor(0, 220, 255), 2.5));
  painter.drawLine(QPointF(x1, top), QPointF(x2, top));
  fill_only(painter, QColor(0, 220, 255));
  draw_dot(painter, QPointF(x1, top), 3);
  draw_dot(painter, QPointF(x2, top), 3);
  stroke_only(painter, line_pen(QColor(255, 180, 50, 160), 1.2, Qt::DashLine));
  painter.drawLine(QPointF(x1, top), QPointF(x1, low));
  painter.drawLine(QPointF(x2, top), QPointF(x2, low));
  painter.setPen(line_pen(QColor(255, 180, 0), 2.5, Qt::DashLine));
  painter.drawLine(QPointF(x1, low), QPointF(x2, low));
  fill_only(painter, kVertexYellow);
  painter.drawRect(QRectF(x1 - 2.5, low - 2.5, 5, 5));
  painter.drawRect(QRectF(x2 - 2.5, low - 2.5, 5, 5));
  stroke_only(painter, line_pen(QColor(255, 200, 50), 1.5));
  // The shaft ends 1 px above the arrow tip, so its square cap, 0.75 px long, does not stick out
  // below. The tip itself stays 3 px above the projected edge.
  painter.drawLine(QPointF(c, p + 10), QPointF(c, p + d - 12));
  painter.setBrush(QColor(255, 200, 50));
  painter.drawPolygon(QPolygonF({QPointF(c, p + d - 11), QPointF(c - 3.5, p + d - 16), QPointF(c + 3.5, p + d - 16)}));
}

void draw_center_rect(QPainter& painter, const IconBox& box) {
  const QRectF rect = tool_rect(box);
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 2.0), kShapeFill);
  painter.drawRect(rect);
  stroke_only(painter, line_pen(QColor(0, 180, 255, 120), 1.0, Qt::DashLine));
  // Both diagonals cross at rect.center(), where the marker is painted last, on top of them.
  painter.drawLine(rect.topLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomLeft());
  draw_vertex(painter, rect.center(), 3.5);
}

void draw_slot(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c, r = 0.22 * d;
  outline_and_fill(painter, line_pen(QColor(0, 210, 255), 2.0), kShapeFill);
  // The corner radius r is half the height 2r, which turns the ends into semicircles; at size 48 r
  // is 8.03. The markers sit at the centres of these semicircles.
  draw_rounded(painter, QRectF(p + 4, c - r, d - 8, 2 * r), r);
  draw_vertex(painter, QPointF(p + 4 + r, c), 3);
  draw_vertex(painter, QPointF(p + d - 4 - r, c), 3);
}

void draw_polygon(QPainter& painter, const IconBox& box) {
  const QPointF centre(box.c, box.c);
  QPolygonF hexagon;
  // The corners lie 0.38 d from the centre, 13.86 px at size 48. Starting at 0 degrees puts
  // corners at the far right and left, so the top and bottom sides are horizontal.
  for (int k = 0; k < 6; ++k) hexagon << on_circle(centre, 0.95 * 0.4 * box.d, 60.0 * k);
  outline_and_fill(painter, line_pen(QColor(0, 220, 255), 2.0), kShapeFill);
  painter.drawPolygon(hexagon);
  draw_vertex(painter, centre, 3);
}

void draw_ellipse(QPainter& painter, const IconBox& box) {
  const QPointF centre(box.c, box.c);
  outline_and_fill(painter, line_pen(QColor(0, 220, 255), 2.0), kShapeFill);
  painter.drawEllipse(centre, 0.42 * box.d, 0.26 * box.d);
  stroke_only(painter, line_pen(kVertexYellow, 1.2));
  draw_cross(painter, centre, 4);
}

void draw_arc(QPainter& painter, const IconBox& box) {
  const QPointF centre(box.c, box.c + 4);
  const double r = 0.38 * box.d;
  stroke_only(painter, QPen(QColor(0, 220, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
  // drawArc counts in sixteenths of a degree: it starts at 480, which is 30 degrees, and spans
  // 1920, which is 120 degrees counterclockwise. The arc therefore ends at 150 degrees, and the
  // markers below use the same angles.
  painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
  for (const double angle : {30.0, 90.0, 150.0}) draw_vertex(painter, on_circle(centre, r, angle), 3);
}

void draw_text(QPainter& painter, const IconBox& box) {
  // At size 48 the point size is 0.52 x 48 = 24.96, cut to 24. It scales with the full side s, not
  // with d.
  draw_centred_text(painter, QRectF(box.p, box.p, box.d, box.d), QStringLiteral("T"), QColor(0, 220, 255),
                    QStringLiteral("Ubuntu"), static_cast<int>(0.52 * box.s));
}

void draw_fillet_2d(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  QPainterPath path;
  path.moveTo(p + 6, p + 6);
  path.lineTo(p + 6, p + d - 16);
  path.arcTo(QRectF(p + 6, p + d - 26, 20, 20), 180, -90);
  path.lineTo(p + d - 6, p + d - 6);
  // The empty brush matters, since drawPath would fill an open path as if its ends were joined.
  stroke_only(painter, line_pen(QColor(0, 220, 255), 2.4));
  painter.drawPath(path);
  painter.setPen(QColor(255, 200, 0));
  painter.drawText(QRectF(p + 16, p + d - 24, 20, 14), Qt::AlignCenter, QStringLiteral("R"));
}

void draw_grid_pattern(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  // Two cells and one gap make 0.7 d, so the grid ends at p + 0.82 d across and p + 0.84 d down.
  // At size 48 a cell is 10.21 px and a gap 5.11.
  const double cell = 0.28 * d, gap = 0.14 * d, x0 = p + 0.12 * d, y0 = p + 0.14 * d;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      // Row 1 is the lower one, so the seed is at the bottom left. Among the copies only the one
      // above it is solid; the right column is dashed.
      const bool seed = column == 0 && row == 1;
      const bool solid = column == 0;
      if (seed)
        outline_and_fill(painter, line_pen(QColor(255, 200, 40), 2.0), QColor(255, 180, 0, 75));
      else
        outline_and_fill(painter, line_pen(QColor(0, 220, 255), 1.8, solid ? Qt::SolidLine : Qt::DashLine),
                         QColor(0, 170, 255, 45));
      draw_rounded(painter, QRectF(x0 + column * (cell + gap), y0 + row * (cell + gap), cell, cell), 2);
    }
  }
  stroke_only(painter, line_pen(QColor(255, 200, 40), 1.6));
  // At size 48 this line is at y = 39.24, below the cells, which end at 36.40.
  painter.drawLine(QPointF(x0, p + d - 3), QPointF(p + d - 4, p + d - 3));
  painter.drawLine(QPointF(p + 3, y0 + 2 * cell + gap), QPointF(p + 3, y0));
}

void draw_circular_pattern(QPainter& painter, const IconBox& box) {
  const QPointF centre(box.c, box.c);
  const double orbit = 0.33 * box.d;
  stroke_only(painter, line_pen(QColor(0, 190, 255, 130), 1.3, Qt::DashLine));
  // With no brush set this draws the orbit as a ring, not a disc.
  draw_dot(painter, centre, orbit);
  painter.setPen(line_pen(QColor(255, 200, 40), 1.8));
  draw_cross(painter, centre, 4);
  // The floor of 3 px applies to small icons: 0.085 d is 3.10 at size 48 but only 1.55 at size 24.
  const double node = std::max(3.0, 0.085 * box.d);
  for (int k = 0; k < 6; ++k) {
    // Screen angles: k x 60 degrees - 90 starts at the top and turns clockwise.
    const double a = (60.0 * k - 90.0) * std::numbers::pi / 180.0;
    set_pattern_pen(painter, k == 0, 2.0, 120, 1.6, 65);
    draw_dot(painter, centre + QPointF(orbit * std::cos(a), orbit * std::sin(a)), node);
  }
}

void draw_linear_pattern(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  const QPointF from(p + 7, p + d - 7), to(p + d - 7, p + 7);
  stroke_only(painter, line_pen(QColor(255, 195, 40, 180), 1.5, Qt::DashLine));
  painter.drawLine(from, to);
  // The ends mirror each other about the icon's centre, so the midpoint is (24, 24) at size 48.
  const QPointF middle = (from + to) / 2.0;
  int index = 0;
  for (const QPointF& centre : {from, middle, to}) {
    // The post-increment makes only the first element, `from` at the lower left, the seed.
    set_pattern_pen(painter, index++ == 0, 2.0, 100, 1.8, 60);
    draw_rounded(painter, QRectF(centre.x() - 5, centre.y() - 5, 10, 10), 2);
  }
}

}  // namespace corvalen::ui::icons
