/*
 * Gives the icon drawers a common geometry and a few ways to set pen and brush. A drawer receives
 * a painter and an IconBox, calls a style helper and then paints shapes in that style. The helpers
 * change the painter and do not restore it, so a style holds until the next change, and later
 * shapes cover earlier ones.
 */
#pragma once
// Shared measures and pen helpers of the tool icon pictograms (internal to the icon painter).
#include <QPainter>
#include <QPen>

namespace corvalen::ui::icons {

// Size s, padding p = 0.12 s, drawing box side d = 0.76 s, box centre coordinate c.
struct IconBox {
  // Full side of the square icon in pixels; the numbers below are for a side of 48.
  double s = 0.0;
  // 5.76 at size 48, the margin on each side.
  double p = 0.0;
  // s - 2p, which is 36.48 at size 48, so p + d is the right and bottom edge.
  double d = 0.0;
  // p + d / 2, which is 24 at size 48; it serves as both x and y because the box is square.
  double c = 0.0;
};

using IconDrawer = void (*)(QPainter&, const IconBox&);

inline QPen line_pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  return QPen(colour, width, style, Qt::SquareCap, Qt::BevelJoin);
}
inline QPen round_pen(const QColor& colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
inline void outline_and_fill(QPainter& painter, const QPen& pen, const QBrush& fill) {
  painter.setPen(pen);
  painter.setBrush(fill);
}
// Clearing the brush matters because drawEllipse and drawPath would otherwise fill with the colour
// left by an earlier shape.
inline void stroke_only(QPainter& painter, const QPen& pen) {
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
}
// Without a pen the shape has no rim, so its painted size is not widened by half a pen width.
inline void fill_only(QPainter& painter, const QBrush& fill) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
}

void draw_dot(QPainter& painter, QPointF centre, double radius);
void draw_cross(QPainter& painter, QPointF centre, double half);
void draw_rounded(QPainter& painter, const QRectF& rect, double radius);
// Text centred in `rect` in a bold font; a point size below 1 is raised to 1.
void draw_centred_text(QPainter& painter, const QRectF& rect, const QString& text, const QColor& colour,
                       const QString& family, int point_size);

// Pictograms of the solid-modelling commands.
void draw_extrude(QPainter&, const IconBox&);
void draw_box(QPainter&, const IconBox&);
void draw_cylinder(QPainter&, const IconBox&);
void draw_sphere(QPainter&, const IconBox&);
void draw_fillet(QPainter&, const IconBox&);
void draw_chamfer(QPainter&, const IconBox&);
void draw_combine(QPainter&, const IconBox&);
void draw_revolve(QPainter&, const IconBox&);
void draw_shell(QPainter&, const IconBox&);
void draw_hole(QPainter&, const IconBox&);
void draw_mirror(QPainter&, const IconBox&);
void draw_offset_plane(QPainter&, const IconBox&);
void draw_solid_plane(QPainter&, const IconBox&);
void draw_sweep(QPainter&, const IconBox&);
void draw_loft(QPainter&, const IconBox&);
void draw_rib(QPainter&, const IconBox&);
void draw_emboss(QPainter&, const IconBox&);
void draw_move(QPainter&, const IconBox&);
void draw_scale(QPainter&, const IconBox&);

// Pictograms of the sketch tools and sketch patterns.
void draw_sketch(QPainter&, const IconBox&);
void draw_rect(QPainter&, const IconBox&);
void draw_line(QPainter&, const IconBox&);
void draw_circle(QPainter&, const IconBox&);
void draw_dim(QPainter&, const IconBox&);
void draw_horiz(QPainter&, const IconBox&);
void draw_vert(QPainter&, const IconBox&);
void draw_project(QPainter&, const IconBox&);
void draw_center_rect(QPainter&, const IconBox&);
void draw_slot(QPainter&, const IconBox&);
void draw_polygon(QPainter&, const IconBox&);
void draw_ellipse(QPainter&, const IconBox&);
void draw_arc(QPainter&, const IconBox&);
void draw_text(QPainter&, const IconBox&);
void draw_fillet_2d(QPainter&, const IconBox&);
void draw_grid_pattern(QPainter&, const IconBox&);
void draw_circular_pattern(QPainter&, const IconBox&);
void draw_linear_pattern(QPainter&, const IconBox&);

// Pictograms of the view and file commands.
void draw_fit(QPainter&, const IconBox&);
void draw_step(QPainter&, const IconBox&);
void draw_stl(QPainter&, const IconBox&);
void draw_save(QPainter&, const IconBox&);
void draw_save_as(QPainter&, const IconBox&);
void draw_open(QPainter&, const IconBox&);
void draw_import(QPainter&, const IconBox&);
void draw_import_logo(QPainter&, const IconBox&);

}  // namespace corvalen::ui::icons
