// Pictograms of the view, export and file commands.
#include "ui/look/cad_icon_painting.h"

namespace corvalen::ui::icons {
namespace {

const QColor kDiskFill(24, 44, 72);

// A rounded tile holding a file-format word.
void draw_format_tile(QPainter& painter, const IconBox& box, const QColor& rim, const QColor& fill,
                      const QString& word, const QColor& ink) {
  const QRectF tile(box.p + 2, box.p + 2, box.d - 4, box.d - 4);
  outline_and_fill(painter, line_pen(rim, 1.5), fill);
  draw_rounded(painter, tile, 4);
  // The point size is cut to a whole number: at icon size 48, 0.28 x 36.48 = 10.21 becomes 10.
  draw_centred_text(painter, tile, word, ink, QStringLiteral("Ubuntu"), static_cast<int>(0.28 * box.d));
}

void draw_shutter(QPainter& painter, const QRectF& rect) {
  outline_and_fill(painter, line_pen(QColor(180, 200, 220), 1.2), QColor(160, 185, 210, 230));
  painter.drawRect(rect);
}

void draw_disk(QPainter& painter, const QRectF& rect, double radius) {
  outline_and_fill(painter, line_pen(QColor(0, 160, 240), 1.8), kDiskFill);
  draw_rounded(painter, rect, radius);
}

// A downward arrow at x = c from `top` to the tip at `tip`, head strokes from `head_y`, `half` px to each side.
void draw_down_arrow(QPainter& painter, const QPen& pen, double c, double top, double tip, double head_y, double half) {
  stroke_only(painter, pen);
  // Both head strokes end at the tip, so head_y must be smaller than `tip` for the arrow to point
  // down, as y grows downwards.
  painter.drawLine(QPointF(c, top), QPointF(c, tip));
  painter.drawLine(QPointF(c - half, head_y), QPointF(c, tip));
  painter.drawLine(QPointF(c + half, head_y), QPointF(c, tip));
}

}  // namespace

void draw_fit(QPainter& painter, const IconBox& box) {
  const double lo = box.p + 4, hi = box.p + box.d - 4, leg = 6, c = box.c;
  stroke_only(painter, line_pen(QColor(0, 200, 255), 2.0));
  for (const QPointF& corner : {QPointF(lo, lo), QPointF(hi, lo), QPointF(lo, hi), QPointF(hi, hi)}) {
    // Exact comparison of doubles works here because the corners are copies of lo and hi. Each leg
    // points inwards: the corner at (lo, lo) gets +6 in x and y, the one at (hi, hi) gets -6.
    const double sx = corner.x() == lo ? leg : -leg;
    const double sy = corner.y() == lo ? leg : -leg;
    painter.drawLine(corner, corner + QPointF(sx, 0));
    painter.drawLine(corner, corner + QPointF(0, sy));
  }
  const QPointF lens(c - 2, c - 2);
  outline_and_fill(painter, line_pen(Qt::white, 1.8), QColor(0, 160, 240, 120));
  draw_dot(painter, lens, 7);
  stroke_only(painter, QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at (5, 5) from the lens centre, 7.07 px away, so it begins just at the rim
  // of the 7 px lens.
  painter.drawLine(lens + QPointF(5, 5), lens + QPointF(11, 11));
}

void draw_step(QPainter& painter, const IconBox& box) {
  draw_format_tile(painter, box, QColor(0, 160, 230), QColor(20, 30, 42, 230), QStringLiteral("STEP"),
                   QColor(0, 220, 255));
  stroke_only(painter, line_pen(QColor(255, 180, 0), 1.6));
  painter.drawLine(QPointF(box.p + 6, box.p + 8), QPointF(box.p + 12, box.p + 8));
}

void draw_stl(QPainter& painter, const IconBox& box) {
  draw_format_tile(painter, box, QColor(255, 120, 50), QColor(42, 25, 20, 230), QStringLiteral("STL"),
                   QColor(255, 150, 70));
  const double c = box.c, p = box.p;
  outline_and_fill(painter, line_pen(QColor(255, 200, 50), 1.0), QColor(255, 160, 0, 120));
  painter.drawPolygon(QPolygonF({QPointF(c, p + 6), QPointF(c - 6, p + 12), QPointF(c + 6, p + 12)}));
}

void draw_save(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  draw_disk(painter, QRectF(p + 4, p + 4, d - 8, d - 8), 4);
  // At size 48 the shutter ends at y = 24.53 and the label painted below starts at 24.73, so their
  // areas nearly touch but do not overlap.
  draw_shutter(painter, QRectF(p + 8, p + 6, d - 16, 0.35 * d));
  // Only the brush changes, so the slot keeps the grey rim pen set by draw_shutter.
  painter.setBrush(kDiskFill);
  painter.drawRect(QRectF(p + 12, p + 8, 6, 0.22 * d));
  outline_and_fill(painter, line_pen(QColor(255, 200, 0), 1.0), QColor(240, 245, 250));
  draw_rounded(painter, QRectF(p + 8, p + 0.52 * d, d - 16, 0.36 * d), 2);
}

void draw_save_as(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  draw_disk(painter, QRectF(p + 2, p + 2, d - 10, d - 10), 3);
  draw_shutter(painter, QRectF(p + 6, p + 4, d - 18, 0.32 * d));
  // The badge ends at the box edge p + d. Its centre, p + d - 8, falls on the lower right corner
  // of the disk, since 2 + (d - 10) = d - 8.
  const QRectF badge(p + d - 16, p + d - 16, 16, 16);
  outline_and_fill(painter, line_pen(QColor(255, 200, 0), 1.5), QColor(255, 150, 0));
  painter.drawEllipse(badge);
  stroke_only(painter, line_pen(Qt::white, 2.0));
  draw_cross(painter, badge.center(), 4);
}

void draw_open(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  outline_and_fill(painter, line_pen(QColor(255, 180, 0), 1.8), QColor(180, 120, 20));
  draw_rounded(painter, QRectF(p + 2, p + 8, d - 4, d - 12), 4);
  // The tab spans p + 4 to p + 12 in height and overlaps the body, which starts at p + 8, so no
  // gap shows between them.
  draw_rounded(painter, QRectF(p + 2, p + 4, 0.45 * d, 8), 2);
  // The front flap is painted last, over the body, and keeps the pen of the other two shapes; its
  // top edge is shifted 4 px to the right of its bottom edge.
  painter.setBrush(QColor(255, 195, 40));
  painter.drawPolygon(QPolygonF({QPointF(p + 2, p + d - 4), QPointF(p + 6, p + 14), QPointF(p + d - 2, p + 14),
                                 QPointF(p + d - 6, p + d - 4)}));
}

void draw_import(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.8), QColor(20, 45, 75));
  draw_rounded(painter, QRectF(p + 4, p + 12, d - 8, d - 16), 4);
  // At size 48 the tray's top is at 17.76 and the arrow tip at 26.92, so the arrow ends inside the
  // tray and must be painted after it.
  draw_down_arrow(painter, QPen(QColor(0, 230, 118), 3.0, Qt::SolidLine, Qt::RoundCap), box.c, p + 2, p + 0.58 * d,
                  p + 0.45 * d, 5);
}

void draw_import_logo(QPainter& painter, const IconBox& box) {
  const double p = box.p, d = box.d;
  outline_and_fill(painter, line_pen(QColor(0, 200, 255), 1.5), QColor(25, 45, 70, 220));
  draw_rounded(painter, QRectF(p + 4, p + 10, d - 8, d - 14), 4);
  // The head rises 0.1 d, 3.65 px at size 48, and spreads 4 px to each side.
  draw_down_arrow(painter, line_pen(QColor(255, 200, 0), 2.2), box.c, p + 4, p + 0.55 * d, p + 0.45 * d, 4);
}

}  // namespace corvalen::ui::icons
