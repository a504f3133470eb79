/*
 * Paints an emblem of a house with signal arcs, optionally on a rounded badge, at any size. Nearly
 * every length is a fraction of s, the shorter side of the target rectangle, and many strokes have
 * a minimum width so that they survive at small sizes. One set of house measurements is computed
 * first and handed to the painting steps that need it, which keeps the parts aligned. The steps
 * run from back to front and each sets its own pen and brush, so their order decides what covers
 * what.
 */
#include "ui/look/emblem.h"

#include <algorithm>
#include <array>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace corvalen::ui {
namespace {

using Stops = std::initializer_list<std::pair<double, QColor>>;

// Works for linear and radial gradients alike. Stops does not own its colours: a braced list lives
// only until the end of the calling expression, so it is read here at once and must not be stored.
template <typename Gradient>
Gradient with_stops(Gradient gradient, Stops stops) {
  for (const auto& [position, colour] : stops) gradient.setColorAt(position, colour);
  return gradient;
}

QLinearGradient linear(QPointF from, QPointF to, Stops stops) { return with_stops(QLinearGradient(from, to), stops); }

QPen stroke(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::RoundCap,
            Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(brush, width, style, cap, Qt::RoundJoin);
  return pen;
}

void paint_badge(QPainter& painter, double s, QPointF centre, bool grid) {
  // Leaves a margin of 4 percent on each side: s = 100 gives a side of 92 and a corner radius of
  // 20.24.
  const double side = s - 2.0 * 0.04 * s;
  const QRectF badge(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
  const double radius = 0.22 * side;
  QPainterPath badge_path;
  badge_path.addRoundedRect(badge, radius, radius);

  painter.fillPath(badge_path, linear(badge.topLeft(), badge.bottomRight(),
                                      {{0.0, QColor(14, 24, 40)}, {0.55, QColor(9, 15, 26)}, {1.0, QColor(16, 32, 54)}}));
  // The glow sits a little below the centre and fades to full transparency at its radius, so it
  // shows no edge.
  painter.fillPath(badge_path, with_stops(QRadialGradient(QPointF(centre.x(), centre.y() + 0.04 * s), 0.45 * s),
                                          {{0.0, QColor(0, 195, 255, 65)},
                                           {0.6, QColor(0, 120, 255, 22)},
                                           {1.0, QColor(0, 0, 0, 0)}}));
  if (grid) {
    painter.save();
    // Keeps grid lines out of the rounded corners. The restore below also lifts this clip before
    // the rim is drawn; the rim's stroke is centred on the same path and would lose its outer
    // half.
    painter.setClipPath(badge_path);
    const double step = 0.11 * s;
    // The line width stays at 1 until s exceeds 250, where 0.004 s takes over.
    painter.setPen(QPen(QColor(0, 180, 255, 22), std::max(1.0, 0.004 * s)));
    for (double x = badge.left(); x < badge.right(); x += step)
      painter.drawLine(QPointF(x, badge.top()), QPointF(x, badge.bottom()));
    for (double y = badge.top(); y < badge.bottom(); y += step)
      painter.drawLine(QPointF(badge.left(), y), QPointF(badge.right(), y));
    painter.setPen(QPen(QColor(0, 210, 255, 40), std::max(1.0, 0.005 * s), Qt::DashLine));
    const double inset = 0.04 * s;
    painter.drawLine(QPointF(centre.x(), badge.top() + inset), QPointF(centre.x(), badge.bottom() - inset));
    const double y = centre.y() + 0.1 * s;
    painter.drawLine(QPointF(badge.left() + inset, y), QPointF(badge.right() - inset, y));
    painter.restore();
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(stroke(linear(badge.topLeft(), badge.bottomRight(),
                               {{0.0, QColor(0, 230, 255, 220)},
                                {0.5, QColor(0, 140, 255, 160)},
                                {1.0, QColor(255, 175, 40, 200)}}),
                        std::max(1.5, 0.022 * s), Qt::SquareCap));
  painter.drawPath(badge_path);
}

// Gives the house depth: a copy moved right and up, joined to the front by two faces and five
// dashed edges. For s = 100 the shift is (6.2, -4.6). It has to be painted before the front house,
// whose nearly opaque fill hides most of the overlap.
void paint_back_copy(QPainter& painter, double s, const HouseGeometry& house) {
  const double dx = 0.062 * s;
  const double dy = -0.046 * s;
  const double cx = house.cx;
  const double h = house.half_width;
  // The straight wall ends where the rounded bottom corner begins, so the side face and the lower
  // edges stop there too.
  const double wall_end = house.bottom_y - house.corner_radius;
  const QPointF shift(dx, dy);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 200, 255, 45));
  const QPointF peak(cx, house.peak_y), right_eave(cx + h, house.eave_y);
  // With a shift to the right and up, the right roof slope and the right wall are the sides that
  // show, so only these two faces are filled.
  painter.drawPolygon(QPolygonF({peak, peak + shift, right_eave + shift, right_eave}));
  painter.setBrush(QColor(0, 140, 255, 38));
  const QPointF right_foot(cx + h, wall_end);
  painter.drawPolygon(QPolygonF({right_eave, right_eave + shift, right_foot + shift, right_foot}));

  painter.setPen(stroke(QColor(0, 220, 255, 105), std::max(1.2, 0.016 * s)));
  painter.setBrush(QColor(0, 170, 255, 18));
  painter.drawPath(make_house_path(house, dx, dy));

  painter.setPen(stroke(QColor(0, 235, 255, 130), std::max(1.0, 0.013 * s), Qt::SquareCap, Qt::DashLine));
  const std::array<QPointF, 5> corners{peak, right_eave, QPointF(cx - h, house.eave_y), right_foot,
                                       QPointF(cx - h, wall_end)};
  for (const QPointF& corner : corners) painter.drawLine(corner, corner + shift);
}

// Three layers on one outline: the fill, a faint stroke 1.65 times as wide as a halo, and the
// bright stroke on top. The halo is seen only where it extends past the bright stroke.
void paint_front_house(QPainter& painter, double s, const HouseGeometry& house) {
  const double w = std::max(2.0, 0.056 * s);
  const QPainterPath outline = make_house_path(house, 0.0, 0.0);
  painter.fillPath(outline, linear(QPointF(house.cx, house.peak_y), QPointF(house.cx, house.bottom_y),
                                   {{0.0, QColor(18, 38, 66, 240)}, {1.0, QColor(10, 22, 40, 248)}}));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(stroke(QColor(0, 200, 255, 55), 1.65 * w));
  painter.drawPath(outline);
  painter.setPen(stroke(linear(QPointF(house.cx - house.half_width, house.peak_y),
                               QPointF(house.cx + house.half_width, house.bottom_y),
                               {{0.0, QColor(240, 252, 255)}, {0.45, QColor(0, 225, 255)}, {1.0, QColor(0, 140, 255)}}),
                        w));
  painter.drawPath(outline);
}

void paint_slots(QPainter& painter, double s, const HouseGeometry& house) {
  const double wall = house.bottom_y - house.eave_y;
  // The slots take the wall from 2 to 56 percent of its height below the eave. For s = 100 and a
  // centre at y = 50 that is about 62.2 to 74.5, which ends above the port's top at about 71.7
  // plus its sides.
  const double top = house.eave_y + 0.02 * wall;
  const double bottom = house.eave_y + 0.56 * wall;
  const double t = std::max(1.8, 0.026 * s);
  const double offset = 0.205 * 2.0 * house.half_width;
  for (const double x : {house.cx - offset, house.cx + offset}) {
    const QPointF from(x, top), to(x, bottom);
    painter.setPen(stroke(QColor(0, 225, 255, 70), 2.2 * t));
    painter.drawLine(from, to);
    painter.setPen(stroke(linear(from, to, {{0.0, QColor(255, 255, 255)}, {1.0, QColor(0, 225, 255)}}), t));
    painter.drawLine(from, to);
  }
}

void paint_port(QPainter& painter, double s, const HouseGeometry& house, bool orange) {
  // Same formula as the outline width in paint_front_house; the two have to change together.
  const double w = std::max(2.0, 0.056 * s);
  const double g = 0.21 * 2.0 * house.half_width;
  // The outline covers half of w inside the wall's bottom edge, so raising the base by 0.88 w
  // leaves a gap of 0.38 w between them.
  const double base = house.bottom_y - 0.88 * w;
  const double top = base - 0.85 * g;
  QPainterPath arch;
  arch.moveTo(house.cx - g / 2.0, base);
  arch.lineTo(house.cx - g / 2.0, top + g / 2.0);
  // A negative sweep runs clockwise, from the left end over the top to the right end. The box is a
  // square of side g, so the arch is a half circle, and the straight sides below it are 0.35 g
  // high.
  arch.arcTo(QRectF(house.cx - g / 2.0, top, g, g), 180.0, -180.0);
  arch.lineTo(house.cx + g / 2.0, base);
  arch.closeSubpath();
  if (orange)
    painter.fillPath(arch, linear(QPointF(house.cx, top), QPointF(house.cx, base),
                                  {{0.0, QColor(255, 205, 55)}, {1.0, QColor(255, 135, 0)}}));
  else
    painter.fillPath(arch, QColor(0, 225, 255));
}

// Three arcs share a centre just under the roof's peak, with radii 0.08 s apart: 10.5, 18.5 and
// 26.5 for s = 100. Each is drawn as a wide faint stroke and then a bright one.
void paint_signal_arcs(QPainter& painter, double s, const HouseGeometry& house, bool gold_outer) {
  const QPointF centre(house.cx, house.peak_y + 0.012 * s);
  const double a = std::max(2.0, 0.044 * s);
  const std::array<double, 3> radii{0.105 * s, 0.185 * s, 0.265 * s};
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < radii.size(); ++i) {
    const double r = radii[i];
    const QRectF arc_box(centre.x() - r, centre.y() - r, 2.0 * r, 2.0 * r);
    painter.setPen(stroke(QColor(0, 220, 255, 50), 1.65 * a, Qt::FlatCap));
    // Sixteenths of a degree again: from 45 to 135 degrees, the top quarter of the circle. Flat
    // caps end the stroke exactly at those angles, where round ones would lengthen it.
    painter.drawArc(arc_box, 45 * 16, 90 * 16);
    // Only the last and largest radius can turn gold.
    const bool gold = gold_outer && i + 1 == radii.size();
    const QColor rim = gold ? QColor(0, 230, 255) : QColor(0, 195, 255);
    const QColor middle = gold ? QColor(255, 210, 60) : QColor(240, 253, 255);
    // The gradient spans the full circle, but the arc covers only about 15 to 85 percent of that
    // width, so its ends show a blend and never the pure rim colour.
    painter.setPen(stroke(linear(QPointF(arc_box.left(), centre.y()), QPointF(arc_box.right(), centre.y()),
                                 {{0.0, rim}, {0.5, middle}, {1.0, rim}}),
                          a, Qt::FlatCap));
    painter.drawArc(arc_box, 45 * 16, 90 * 16);
  }
}

// Marks the peak and the two eaves. These points lie on the front outline, so the dots are painted
// last to stay on top of it.
void paint_vertex_dots(QPainter& painter, double s, const HouseGeometry& house) {
  const double radius = std::max(2.0, 0.024 * s);
  painter.setPen(QPen(QColor(15, 25, 40), std::max(1.0, 0.008 * s)));
  painter.setBrush(QColor(255, 200, 40));
  for (const QPointF& vertex : {QPointF(house.cx, house.peak_y), QPointF(house.cx - house.half_width, house.eave_y),
                                QPointF(house.cx + house.half_width, house.eave_y)})
    painter.drawEllipse(vertex, radius, radius);
}

}  // namespace

// For s = 100 and a centre of (50, 50) the half width is 22, the peak is at y = 41.5, the eaves at
// 61.74 and the bottom at 84.5. The house therefore sits low in the square, with the space above
// it left to the arcs.
HouseGeometry house_geometry(double s, double cx, double cy) {
  HouseGeometry house;
  house.cx = cx;
  house.half_width = 0.22 * s;
  house.peak_y = cy - 0.085 * s;
  house.eave_y = house.peak_y + 0.92 * house.half_width;
  house.bottom_y = cy + 0.345 * s;
  house.corner_radius = 0.055 * s;
  return house;
}

// Runs clockwise from the peak, and closing the path draws the left roof slope. The offsets move
// the whole outline, which is how the back copy gets the same shape as the front.
QPainterPath make_house_path(const HouseGeometry& house, double offset_x, double offset_y) {
  const double left = house.cx - house.half_width + offset_x;
  const double right = house.cx + house.half_width + offset_x;
  const double eave = house.eave_y + offset_y;
  const double bottom = house.bottom_y + offset_y;
  const double k = house.corner_radius;
  QPainterPath path;
  path.moveTo(house.cx + offset_x, house.peak_y + offset_y);
  path.lineTo(right, eave);
  path.lineTo(right, bottom - k);
  // The control point is the square corner, so the curve joins the wall and the floor smoothly;
  // the roof corners stay sharp.
  path.quadTo(QPointF(right, bottom), QPointF(right - k, bottom));
  path.lineTo(left + k, bottom);
  path.quadTo(QPointF(left, bottom), QPointF(left, bottom - k));
  path.lineTo(left, eave);
  path.closeSubpath();
  return path;
}

EmblemAccents emblem_accents(double s, bool show_cad_accents) {
  EmblemAccents accents;
  accents.back_copy = show_cad_accents;
  accents.orange_port = show_cad_accents;
  accents.gold_outer_arc = show_cad_accents;
  // Fine details appear only with enough room: at s = 44 the dots are drawn but the grid is not.
  // Without CAD accents every flag is false.
  accents.badge_grid = show_cad_accents && s >= 48.0;
  accents.vertex_dots = show_cad_accents && s >= 40.0;
  return accents;
}

void draw_veltraven_emblem(QPainter& painter, const QRectF& rect, bool show_badge, bool show_cad_accents) {
  // A rectangle of 200 by 100 gives s = 100, and the emblem is centred in it.
  const double s = std::min(rect.width(), rect.height());
  const QPointF centre = rect.center();
  const EmblemAccents accents = emblem_accents(s, show_cad_accents);
  const HouseGeometry house = house_geometry(s, centre.x(), centre.y());

  // Saved and restored around all steps, so the caller gets its pen, brush and render hints back.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (show_badge) paint_badge(painter, s, centre, accents.badge_grid);
  if (accents.back_copy) paint_back_copy(painter, s, house);
  paint_front_house(painter, s, house);
  paint_slots(painter, s, house);
  paint_port(painter, s, house, accents.orange_port);
  paint_signal_arcs(painter, s, house, accents.gold_outer_arc);
  if (accents.vertex_dots) paint_vertex_dots(painter, s, house);
  painter.restore();
}

}  // namespace corvalen::ui
