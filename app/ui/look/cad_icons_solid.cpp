// Pictograms of the solid-modelling commands.
#include <QLinearGradient>
#include <QPainterPath>

#include "ui/look/cad_icon_painting.h"

namespace corvalen::ui::icons {
namespace {

// Top rhombus of an isometric block about (c, c) with size r.
QPolygonF iso_top(double c, double r) {
  // The points run back, right, front, left, with 0.86 and 0.5 standing near the cosine and sine
  // of 30 degrees. For c = 20 and r = 10 they are (20, 10), (28.6, 15), (20, 20) and (11.4, 15).
  // The front corner falls on (c, c), and draw_box and draw_shell start their side walls from that
  // point, so a change to these factors has to be made there too.
  return QPolygonF({QPointF(c, c - r), QPointF(c + 0.86 * r, c - 0.5 * r), QPointF(c, c), QPointF(c - 0.86 * r, c - 0.5 * r)});
}

// The dashed sharp corner under the fillet and chamfer drawings, in the square (b0, b0) of side b.
void draw_sharp_corner(QPainter& painter, double b0, double b) {
  // Both callers draw this before their own outline, whose ends lie on the same two edges. The
  // coloured stroke then covers the dashes along the edges and leaves them visible only around the
  // cut-off corner.
  stroke_only(painter, line_pen(QColor(120, 120, 120, 140), 1.2, Qt::DashLine));
  painter.drawPolyline(QPolygonF({QPointF(b0 + b, b0 + 4), QPointF(b0 + b, b0 + b), QPointF(b0 + 4, b0 + b)}));
}

// Shared body of the two plane pictograms, which differ only in the pen style of the outline.
void draw_plane(QPainter& painter, const IconBox& box, Qt::PenStyle outline) {
  const double p = box.p, d = box.d, c = box.c;
  outline_and_fill(painter, line_pen(QColor(0, 220, 255, 220), 1.5, outline), QColor(10, 80, 140, 160));
  // Top and bottom edges are both d - 18 long and the top one is shifted 8 to the right, which
  // makes the shape a parallelogram, a plane seen at a slant.
  painter.drawPolygon(QPolygonF({QPointF(p + 4, p + d - 8), QPointF(p + d - 14, p + d - 8), QPointF(p + d - 6, p + 12),
                                 QPointF(p + 12, p + 12)}));
  stroke_only(painter, line_pen(QColor(255, 200, 0), 2.0));
  // Painter y grows downwards, so p + 18 is the upper end of the shaft and the tip where the two
  // head strokes meet.
  painter.drawLine(QPointF(c, p + d - 14), QPointF(c, p + 18));
  painter.drawLine(QPointF(c - 4, p + 24), QPointF(c, p + 18));
  painter.drawLine(QPointF(c + 4, p + 24), QPointF(c, p + 18));
}

}  // namespace

// Draws a block from three faces that share corners, then an arrow pointing up at its right. The
// front edge runs from p + 24 down to p + d - 10, so the block has height only when d is above 34;
// d = 48 gives 14.
void draw_extrude(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  const double bx = p + 4, bw = d - 12, by = p + d - 10;
  painter.setPen(line_pen(QColor(0, 180, 255), 1.2));
  painter.setBrush(QColor(60, 140, 220));
  painter.drawPolygon(QPolygonF({QPointF(bx + 0.4 * bw, p + 8), QPointF(bx + bw, p + 14), QPointF(bx + 0.6 * bw, p + 24),
                                 QPointF(bx, p + 18)}));
  painter.setBrush(QColor(40, 100, 180));
  // The lower edge drops by the same 6 as the upper one, from by - 6 to by, which keeps the two
  // parallel. The right face does the same with 10.
  painter.drawPolygon(QPolygonF({QPointF(bx, p + 18), QPointF(bx + 0.6 * bw, p + 24), QPointF(bx + 0.6 * bw, by),
                                 QPointF(bx, by - 6)}));
  painter.setBrush(QColor(30, 80, 150));
  painter.drawPolygon(QPolygonF({QPointF(bx + 0.6 * bw, p + 24), QPointF(bx + bw, p + 14), QPointF(bx + bw, by - 10),
                                 QPointF(bx + 0.6 * bw, by)}));
  // The block ends at p + d - 8. For d = 48 that is p + 40, while the arrow stands at p + 40.8,
  // just past the edge.
  const double x = p + 0.85 * d;
  stroke_only(painter, round_pen(QColor(0, 255, 230), 2.5));
  painter.drawLine(QPointF(x, p + d - 4), QPointF(x, p + 6));
  painter.drawPolyline(QPolygonF({QPointF(x - 5, p + 12), QPointF(x, p + 6), QPointF(x + 5, p + 12)}));
}

// Three faces meet at (c, c), and each vertical edge is r long. The fill darkens from the top to
// the left to the right face, as if lit from the upper left; one pen serves all three.
void draw_box(QPainter& painter, const IconBox& box) {
  const double c = box.c, r = 0.44 * box.d;
  painter.setPen(line_pen(QColor(0, 200, 255), 1.2));
  painter.setBrush(QColor(110, 160, 220));
  painter.drawPolygon(iso_top(c, r));
  painter.setBrush(QColor(70, 115, 175));
  painter.drawPolygon(QPolygonF({QPointF(c - 0.86 * r, c - 0.5 * r), QPointF(c, c), QPointF(c, c + r),
                                 QPointF(c - 0.86 * r, c + 0.5 * r)}));
  painter.setBrush(QColor(50, 90, 145));
  painter.drawPolygon(QPolygonF({QPointF(c, c), QPointF(c + 0.86 * r, c - 0.5 * r), QPointF(c + 0.86 * r, c + 0.5 * r),
                                 QPointF(c, c + r)}));
}

// The body is one closed path with a curved bottom, and the lid is an ellipse drawn over it.
void draw_cylinder(QPainter& painter, const IconBox& box) {
  const double c = box.c, rw = 0.38 * box.d, rh = 0.16 * box.d;
  const double top = box.p + 10, bottom = box.p + box.d - 10;
  QPainterPath body;
  body.moveTo(c - rw, top);
  body.lineTo(c - rw, bottom);
  // The arc's box is centred on (c, bottom). Angles count counter-clockwise from three o'clock, so
  // 180 plus 180 runs from the left end through the lowest point to the right end. It starts where
  // the line before it stopped, so no extra segment is added.
  body.arcTo(QRectF(c - rw, bottom - rh, 2 * rw, 2 * rh), 180, 180);
  body.lineTo(c + rw, top);
  body.closeSubpath();
  outline_and_fill(painter, line_pen(QColor(0, 180, 255), 1.2), QColor(60, 120, 190));
  painter.drawPath(body);
  painter.setBrush(QColor(100, 170, 240));
  // Drawn after the body to hide the straight edge that closeSubpath leaves across the top.
  painter.drawEllipse(QPointF(c, top), rw, rh);
}

void draw_sphere(QPainter& painter, const IconBox& box) {
  const double c = box.c, radius = 0.42 * box.d;
  // The gradient starts inside the circle, halfway to the upper left. Anything before that start
  // keeps the first, lightest colour, which gives the highlight some area.
  QLinearGradient shading(QPointF(c - 0.5 * radius, c - 0.5 * radius), QPointF(c + radius, c + radius));
  shading.setColorAt(0.0, QColor(140, 210, 255));
  shading.setColorAt(0.35, QColor(50, 130, 210));
  shading.setColorAt(1.0, QColor(15, 45, 90));
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.2), shading);
  painter.drawEllipse(QPointF(c, c), radius, radius);
  stroke_only(painter, line_pen(QColor(0, 230, 255, 120), 1.0));
  // The same width with 0.35 of the height reads as an equator seen from slightly above.
  painter.drawEllipse(QPointF(c, c), radius, 0.35 * radius);
}

// The dashed sharp corner goes down first, then the rounded outline over it, then a thin arc
// inside. For p = 0 and d = 48, b0 is 4 and b is 40, so the outline runs (44, 8), (44, 22), curves
// to (22, 44) and ends at (8, 44).
void draw_fillet(QPainter& painter, const IconBox& box) {
  const double b0 = box.p + 4, b = box.d - 8;
  draw_sharp_corner(painter, b0, b);
  QPainterPath rounded;
  rounded.moveTo(b0 + b, b0 + 4);
  rounded.lineTo(b0 + b, b0 + 0.45 * b);
  // The control point is the sharp corner itself, so the curve leaves and meets the two straight
  // edges without a kink.
  rounded.quadTo(QPointF(b0 + b, b0 + b), QPointF(b0 + 0.45 * b, b0 + b));
  rounded.lineTo(b0 + 4, b0 + b);
  stroke_only(painter, round_pen(QColor(255, 180, 0), 3.0));
  painter.drawPath(rounded);
  painter.setPen(line_pen(QColor(0, 230, 255), 1.5));
  // drawArc counts in sixteenths of a degree, hence the factor 16. The quarter runs from three
  // o'clock up to twelve o'clock, so it bulges to the upper right.
  painter.drawArc(QRectF(b0 + 0.35 * b, b0 + 0.35 * b, 0.45 * b, 0.45 * b), 0, 90 * 16);
}

// Same layering as draw_fillet, with a straight cut in place of the curve. For b0 = 4 and b = 40
// the cut goes from (44, 20) to (20, 44).
void draw_chamfer(QPainter& painter, const IconBox& box) {
  const double b0 = box.p + 4, b = box.d - 8;
  draw_sharp_corner(painter, b0, b);
  stroke_only(painter, round_pen(QColor(0, 230, 150), 3.0));
  painter.drawPolyline(QPolygonF({QPointF(b0 + b, b0 + 4), QPointF(b0 + b, b0 + 0.4 * b), QPointF(b0 + 0.4 * b, b0 + b),
                                  QPointF(b0 + 4, b0 + b)}));
  painter.setPen(line_pen(QColor(255, 200, 50), 1.5));
  // The tick starts at the middle of the cut, since 0.7 is the mean of 1 and 0.4, and points
  // towards the removed corner.
  painter.drawLine(QPointF(b0 + 0.7 * b, b0 + 0.7 * b), QPointF(b0 + 0.85 * b, b0 + 0.85 * b));
}

// A circle and a rounded square overlap, and their translucent fills let the overlap show both.
// With p = 0 and d = 50 the circle reaches x = 33 while the square starts at 19.8.
void draw_combine(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, r = 0.28 * d;
  outline_and_fill(painter, line_pen(QColor(0, 180, 255), 1.5), QColor(0, 120, 220, 180));
  draw_dot(painter, QPointF(p + 0.38 * d, p + 0.45 * d), r);
  const double side = 1.6 * r;
  outline_and_fill(painter, line_pen(QColor(200, 100, 255), 1.5), QColor(160, 60, 220, 180));
  draw_rounded(painter, QRectF(p + 0.62 * d - side / 2, p + 0.55 * d - side / 2, side, side), 3);
}

void draw_revolve(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  stroke_only(painter, line_pen(QColor(255, 180, 0), 1.8, Qt::DashLine));
  painter.drawLine(QPointF(c, p + 2), QPointF(c, p + d - 2));
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.5), QColor(50, 130, 210, 180));
  // The profile begins 4 to the right of the dashed axis, so the axis stays visible beside it.
  draw_rounded(painter, QRectF(c + 4, c - 12, 0.32 * d, 24), 3);
  stroke_only(painter, round_pen(QColor(0, 255, 230), 2.2));
  // The arc spans 20 to 160 degrees, the upper part of an ellipse centred on the axis, so it
  // reaches equally far to both sides.
  painter.drawArc(QRectF(c - 14, c + 2, 28, 16), 20 * 16, 140 * 16);
}

// Layers a block's top, a dark opening in it and the two walls, in that order.
void draw_shell(QPainter& painter, const IconBox& box) {
  const double c = box.c, r = 0.4 * box.d;
  painter.setPen(line_pen(QColor(0, 200, 255), 1.2));
  painter.setBrush(QColor(100, 150, 210));
  const QPolygonF top = iso_top(c, r);
  painter.drawPolygon(top);
  const QPointF centre(c, c - 0.5 * r);
  QPolygonF opening;
  // Each corner is pulled to 65 percent of its distance from the middle of the top, then raised by
  // 2. For c = 25 and r = 20 this leaves a rim of 1.5 at the back corner and 5.5 at the front one.
  for (const QPointF& corner : top) opening << centre + 0.65 * (corner - centre) + QPointF(0, -2);
  painter.setBrush(QColor(20, 30, 45, 230));
  painter.drawPolygon(opening);
  painter.setBrush(QColor(50, 95, 155));
  // Both walls are a single polygon, so no edge is drawn between them. Its upper V follows the
  // front edges of the top face.
  painter.drawPolygon(QPolygonF({QPointF(c - 0.86 * r, c - 0.5 * r), QPointF(c, c), QPointF(c + 0.86 * r, c - 0.5 * r),
                                 QPointF(c + 0.86 * r, c + 0.4 * r), QPointF(c, c + 0.9 * r),
                                 QPointF(c - 0.86 * r, c + 0.4 * r)}));
}

// Painted from back to front: plate, dark disc, then the centre mark. The mark is given a size 4
// larger than the disc's radius so that it stands out past the rim.
void draw_hole(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c, r = 0.24 * d;
  outline_and_fill(painter, line_pen(QColor(0, 180, 255), 1.5), QColor(55, 95, 145));
  draw_rounded(painter, QRectF(p + 4, p + 4, d - 8, d - 8), 4);
  outline_and_fill(painter, line_pen(QColor(0, 230, 255), 1.8), QColor(18, 22, 28, 240));
  draw_dot(painter, QPointF(c, c), r);
  stroke_only(painter, line_pen(QColor(255, 200, 0), 1.4));
  draw_cross(painter, QPointF(c, c), r + 4);
}

void draw_mirror(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  stroke_only(painter, line_pen(QColor(255, 200, 0), 1.8, Qt::DashLine));
  painter.drawLine(QPointF(c, p + 2), QPointF(c, p + d - 2));
  const QPolygonF left({QPointF(c - 6, p + 8), QPointF(c - 18, p + 14), QPointF(c - 12, p + d - 10),
                        QPointF(c - 6, p + d - 14)});
  QPolygonF right;
  // Reflects x about the axis and keeps y: with c = 24, a corner at 6 lands on 42. Deriving this
  // side from the left one keeps the halves symmetric when the left shape is edited.
  for (const QPointF& corner : left) right << QPointF(2 * c - corner.x(), corner.y());
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.4), QColor(50, 130, 220, 180));
  painter.drawPolygon(left);
  painter.setBrush(QColor(0, 220, 255, 180));
  painter.drawPolygon(right);
}

void draw_offset_plane(QPainter& painter, const IconBox& box) { draw_plane(painter, box, Qt::DashLine); }
void draw_solid_plane(QPainter& painter, const IconBox& box) { draw_plane(painter, box, Qt::SolidLine); }

// One path is stroked twice, a wide band and then a thin line on top, which gives a tube with its
// guide curve. Swapping the strokes would hide the line.
void draw_sweep(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  QPainterPath path;
  path.moveTo(p + 6, p + d - 8);
  // Each control point is level with its own end, so the curve starts and finishes horizontally.
  path.cubicTo(QPointF(p + 0.4 * d, p + d - 8), QPointF(p + 0.5 * d, p + 8), QPointF(p + d - 6, p + 8));
  stroke_only(painter, QPen(QColor(0, 200, 255), 7.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(path);
  painter.setPen(QPen(QColor(255, 200, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(path);
}

void draw_loft(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.5), QColor(40, 110, 180, 200));
  painter.drawPolygon(QPolygonF({QPointF(p + 6, p + d - 6), QPointF(p + d - 6, p + d - 6), QPointF(p + 0.7 * d, p + 8),
                                 QPointF(p + 0.3 * d, p + 8)}));
  outline_and_fill(painter, line_pen(QColor(255, 200, 0), 1.6), QColor(20, 60, 100, 220));
  // The ellipse is centred on y = p + 8 and spans 0.3 d to 0.7 d, exactly the top edge of the
  // trapezoid, and covers that edge.
  painter.drawEllipse(QRectF(p + 0.3 * d, p + 4, 0.4 * d, 8));
}

void draw_rib(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  outline_and_fill(painter, line_pen(QColor(0, 220, 255), 1.8), QColor(30, 90, 160, 180));
  painter.drawPolygon(QPolygonF({QPointF(p + 8, p + 8), QPointF(p + 8, p + d - 8), QPointF(p + d - 8, p + d - 8)}));
  stroke_only(painter, line_pen(QColor(255, 200, 0), 1.2));
  // Each hatch line cuts equal lengths off both legs, 8 here and 16 on the next, so both run
  // parallel to the sloping side.
  painter.drawLine(QPointF(p + 16, p + d - 8), QPointF(p + 8, p + d - 16));
  painter.drawLine(QPointF(p + 24, p + d - 8), QPointF(p + 8, p + d - 24));
}

void draw_emboss(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  const QRectF tile(p + 4, p + 4, d - 8, d - 8);
  outline_and_fill(painter, line_pen(QColor(0, 160, 220), 1.4), QColor(30, 50, 75));
  draw_rounded(painter, tile, 4);
  // The letter's size comes from box.s rather than d and is cut to a whole number: s = 48 gives
  // 20.16, so 20.
  draw_centred_text(painter, tile, QStringLiteral("A"), QColor(255, 200, 0), QStringLiteral("Arial"),
                    static_cast<int>(0.42 * box.s));
}

void draw_move(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d, c = box.c;
  stroke_only(painter, line_pen(QColor(0, 220, 255), 2.2));
  painter.drawLine(QPointF(p + 6, c), QPointF(p + d - 6, c));
  painter.drawLine(QPointF(c, p + 6), QPointF(c, p + d - 6));
  painter.setBrush(QColor(0, 220, 255));
  // The dots reach from 1.5 to 6.5 in from the edge of the drawing square and so cover the line
  // ends, which stop at 6.
  for (const QPointF& end : {QPointF(p + 4, c), QPointF(p + d - 4, c), QPointF(c, p + 4), QPointF(c, p + d - 4)})
    draw_dot(painter, end, 2.5);
}

void draw_scale(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  stroke_only(painter, line_pen(QColor(0, 160, 220), 1.2, Qt::DashLine));
  painter.drawRect(QRectF(p + 8, p + 8, 0.4 * d, 0.4 * d));
  // Only the pen changes from here on. A fill set now would make this larger rectangle paint over
  // the dashed one.
  painter.setPen(line_pen(QColor(0, 230, 255), 1.6));
  painter.drawRect(QRectF(p + 4, p + 4, d - 8, d - 8));
  painter.setPen(line_pen(QColor(255, 200, 0), 2.0));
  // Starts inside the small rectangle and stops 2 short of the large one's corner in both
  // directions.
  painter.drawLine(QPointF(p + 0.35 * d, p + 0.35 * d), QPointF(p + d - 6, p + d - 6));
}

}  // namespace corvalen::ui::icons
