/*
 * Turns sketch dimensions into screen geometry and paints them. For each dimension,
 * annotate_dimension first tries the layout for parallel lines and falls back to the general one;
 * both pick points in plane coordinates, map them through SketchScreen and do the rest in screen
 * units, so gaps, arrows and labels keep their size at any zoom. _paint_single_dimension draws the
 * result, and _paint_sketch_dimensions runs it over the sketch and then over the placement
 * preview.
 */
#include "ui/viewport/dimension_annotations.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_shape_parts.h"
#include "ui/look/ui_fonts.h"
#include "ui/viewport/overlay_box.h"

namespace corvalen::ui {
namespace {

double length_of(const QPointF& p) { return std::hypot(p.x(), p.y()); }
double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }
// A quarter turn that keeps the length, so a unit vector gives a unit normal.
QPointF normal_of(const QPointF& u) { return {-u.y(), u.x()}; }

// The line's point nearest near_pos; the midpoint of a line of (nearly) no length.
UV line_measure_point(const SketchLine& line, const UV& near_pos) {
  const UV a = line.p1->pos(), b = line.p2->pos();
  const std::optional<double> t = nearest_segment_parameter(near_pos, a, b, 1e-6);
  return t ? point_on_segment(a, b, *t) : line_midpoint(line);
}

// Leaves 8 units beside the text on either side: an advance of 40 gives a pill 56 wide and 22
// high.
QRectF pill_at(const QPointF& centre, double text_advance) {
  const double w = text_advance + 16.0;
  return {centre.x() - w / 2.0, centre.y() - 11.0, w, 22.0};
}

// Two lines that run parallel (or anti-parallel): the dimension line joins the feet of the label
// position on both, measured along the first line's direction.
std::optional<DimensionAnnotation> parallel_annotation(const SketchDimension& dim, const SketchScreen& screen,
                                                       double text_advance) {
  const LinePtr a = entity_as<SketchLine>(dim.entity1);
  const LinePtr b = entity_as<SketchLine>(dim.entity2);
  // Each empty return here makes annotate_dimension try general_annotation instead. Lines of
  // almost no length are refused because they have no usable direction.
  if (!a || !b || a->length() <= 0.0001 || b->length() <= 0.0001) return std::nullopt;
  const LineFrame fa = line_frame(*a);
  const LineFrame fb = line_frame(*b);
  // For unit directions the cross product is the sine of the angle between them, so 0.08 accepts
  // lines up to about 4.6 degrees apart; its absolute value lets opposite directions pass too.
  if (std::abs(fa.direction.u * fb.direction.v - fa.direction.v * fb.direction.u) >= 0.08) return std::nullopt;
  const UV l = fa.direction;
  const auto feet = [&](const SketchLine& line) {
    const UV start = line.p1->pos();
    // Both feet use the same direction l, so they share the label's coordinate along it and the
    // dimension line stands square to the first line in the plane.
    const double t = (dim.pos.u - start.u) * l.u + (dim.pos.v - start.v) * l.v;
    const double clamped = std::clamp(t, 0.0, line.length());
    return std::pair<UV, UV>{{start.u + t * l.u, start.v + t * l.v}, {start.u + clamped * l.u, start.v + clamped * l.v}};
  };
  const auto [f1_uv, e1_uv] = feet(*a);
  const auto [f2_uv, e2_uv] = feet(*b);
  const auto f1 = screen.to_screen(f1_uv);
  const auto f2 = screen.to_screen(f2_uv);
  const auto e1 = screen.to_screen(e1_uv);
  const auto e2 = screen.to_screen(e2_uv);
  // Feet this close, as on collinear lines, give no reliable direction, and a zero length would
  // divide by zero below.
  if (!f1 || !f2 || !e1 || !e2 || length_of(*f2 - *f1) < 2.0) return std::nullopt;
  const QPointF u = (*f2 - *f1) / length_of(*f2 - *f1);
  const auto extension_end = [&u](const QPointF& e, const QPointF& f) {
    const QPointF along = f - e;
    const double len = length_of(along);
    // Runs 7 units past the dimension line. When the foot coincides with the start there is no
    // direction to follow, so the extension becomes a short tick square to the dimension line.
    return f + 7.0 * (len <= 0.001 ? normal_of(u) : along / len);
  };
  return DimensionAnnotation{*e1, extension_end(*e1, *f1), *e2, extension_end(*e2, *f2), *f1, *f2,
                             pill_at((*f1 + *f2) / 2.0, text_advance)};
}

// The two measured points of the general case.
std::pair<UV, UV> measured_points(const SketchDimension& dim) {
  // With two entities, the label position decides which point of each is measured. With one, the
  // entity's own size is shown: a line's ends, a rectangle's width or height through its centre,
  // or a circle's horizontal diameter.
  if (!is_empty(dim.entity2))
    return {_get_entity_measure_point(dim.entity1, dim.pos),
            _get_entity_measure_point(dim.entity2, dim.pos)};
  if (const LinePtr line = entity_as<SketchLine>(dim.entity1)) return {line->p1->pos(), line->p2->pos()};
  if (const RectShape rect(dim.entity1); rect) {
    const UV c = rect.center();
    if (dim.dim_type == "rect_h") return {{c.u, c.v - rect.height() / 2}, {c.u, c.v + rect.height() / 2}};
    return {{c.u - rect.width() / 2, c.v}, {c.u + rect.width() / 2, c.v}};
  }
  if (const CirclePtr circle = entity_as<SketchCircle>(dim.entity1))
    return {{circle->center->u - circle->radius, circle->center->v},
            {circle->center->u + circle->radius, circle->center->v}};
  // Other entities get a stand-by span of 30 plane units centred on the label position.
  return {{dim.pos.u - 15, dim.pos.v}, {dim.pos.u + 15, dim.pos.v}};
}

std::optional<DimensionAnnotation> general_annotation(const SketchDimension& dim,
                                                      const SketchScreen& screen, double text_advance) {
  const auto [m1, m2] = measured_points(dim);
  const auto s1 = screen.to_screen(m1);
  const auto s2 = screen.to_screen(m2);
  if (!s1 || !s2 || length_of(*s2 - *s1) < 2.0) return std::nullopt;
  // A label position that does not map to the screen is replaced by a point 30 units above the
  // middle of the measured points.
  const QPointF label = screen.to_screen(dim.pos).value_or((*s1 + *s2) / 2.0 - QPointF(0, 30));
  const QPointF u = (*s2 - *s1) / length_of(*s2 - *s1);
  const QPointF n = normal_of(u);
  // Signed distance of the label from the measured line. Only this part of the label position
  // shapes the result; the pill itself is centred on the dimension line.
  double o = dot(label - *s1, n);
  // Keeps the dimension line clear of the geometry while staying on the label's side: 10 becomes
  // 24, -5 becomes -24, and 20 stays as it is.
  if (std::abs(o) < 18.0) o = o >= 0.0 ? 24.0 : -24.0;
  const QPointF d1 = *s1 + o * n;
  const QPointF d2 = *s2 + o * n;
  // Has the sign of o, so the extension lines overshoot the dimension line by 6 units on the side
  // away from the geometry.
  const QPointF beyond = (o >= 0.0 ? 6.0 : -6.0) * n;
  return DimensionAnnotation{*s1, d1 + beyond, *s2, d2 + beyond, d1, d2, pill_at((d1 + d2) / 2.0, text_advance)};
}

// towards_base must be a unit vector pointing from the tip into the dimension line; the head is
// then 8.5 long and 7 wide.
void paint_arrowhead(QPainter& painter, const QPointF& tip, const QPointF& towards_base) {
  const QPointF base = tip + 8.5 * towards_base;
  const QPointF side = 3.5 * normal_of(towards_base);
  painter.drawPolygon(QPolygonF({tip, base + side, base - side}));
}

}  // namespace

UV _get_entity_measure_point(const SketchEntity& entity, const UV& near_pos) {
  if (const PointPtr point = entity_as<SketchPoint>(entity)) return point->pos();
  if (const CirclePtr circle = entity_as<SketchCircle>(entity)) return circle->center->pos();
  if (const LinePtr line = entity_as<SketchLine>(entity)) return line_measure_point(*line, near_pos);
  // Each edge offers its own measure point and the nearest to near_pos wins; on a tie the earlier
  // edge stays. Without edges the centre is used.
  if (const RectShape rect(entity); rect) {
    std::optional<UV> best;
    for (const LinePtr& edge : rect.lines()) {
      const UV candidate = line_measure_point(*edge, near_pos);
      if (!best || distance(candidate, near_pos) < distance(*best, near_pos)) best = candidate;
    }
    return best.value_or(rect.center());
  }
  // Entities that have no centre point either are measured at near_pos itself.
  return _get_entity_center_point(entity).value_or(near_pos);
}

std::optional<DimensionAnnotation> annotate_dimension(const SketchDimension& dimension,
                                                      const SketchScreen& screen, double label_text_advance,
                                                      const QRectF& label_area) {
  if (is_empty(dimension.entity1)) return std::nullopt;
  std::optional<DimensionAnnotation> shape = parallel_annotation(dimension, screen, label_text_advance);
  if (!shape) shape = general_annotation(dimension, screen, label_text_advance);
  // Only the label moves; the dimension line and arrows stay put, so a label near the border may
  // leave its line.
  if (shape && label_area.isValid()) shape->label = kept_inside(shape->label, label_area);
  return shape;
}

QFont dimension_label_font() { return ui_font(9.0, QFont::Bold); }

std::optional<DimensionAnnotation> annotate_dimension(const SketchDimension& dimension,
                                                      const SketchScreen& screen, const QRectF& label_area) {
  const QString text = QString::fromStdString(dimension.get_display_text());
  // Measured in the same font that _paint_single_dimension draws with; if the two differed, the
  // pill would no longer fit its text.
  return annotate_dimension(dimension, screen, QFontMetricsF(dimension_label_font()).horizontalAdvance(text),
                            label_area);
}

void _paint_single_dimension(QPainter& painter, const SketchScreen& screen,
                             const SketchDimension& dimension, bool is_preview, const QRectF& label_area) {
  const std::optional<DimensionAnnotation> shape = annotate_dimension(dimension, screen, label_area);
  // Returns before painter.save(), so saves and restores stay paired.
  if (!shape) return;
  const int a = is_preview ? 150 : 240;
  // Hover takes precedence over the driven grey, and a preview is more transparent than a placed
  // dimension.
  const QColor colour = dimension.is_hovered  ? QColor(255, 200, 50, a)
                        : dimension.is_driven ? QColor(165, 172, 182, a)
                                              : QColor(0, 220, 255, a);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);

  const int extension_alpha = is_preview ? 140 : 180;
  QPen extension(dimension.is_driven ? QColor(135, 142, 150, extension_alpha)
                                     : QColor(120, 150, 180, extension_alpha),
                 1.2, dimension.is_driven ? Qt::DashLine : Qt::SolidLine);
  painter.setPen(extension);
  painter.drawLine(QLineF(shape->extension1_from, shape->extension1_to));
  painter.drawLine(QLineF(shape->extension2_from, shape->extension2_to));

  painter.setPen(QPen(colour, dimension.is_hovered ? 2.2 : 1.4));
  painter.drawLine(QLineF(shape->line_from, shape->line_to));
  const QPointF along = shape->line_to - shape->line_from;
  // Never divides by zero: both layouts refuse a dimension line shorter than 2 units.
  const QPointF u = along / length_of(along);
  // Without a pen the arrowheads are plain fills, so the line width does not enlarge them.
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // The directions are opposite because each head extends from its tip inwards along the line.
  paint_arrowhead(painter, shape->line_from, u);
  paint_arrowhead(painter, shape->line_to, -u);

  // The pill comes after the line and covers its middle, which keeps the value readable.
  painter.setPen(QPen(colour, dimension.is_hovered ? 2.4 : 1.4));
  painter.setBrush(QColor(18, 22, 28, is_preview ? 170 : 235));
  painter.drawRoundedRect(shape->label, 4.0, 4.0);
  painter.setFont(dimension_label_font());
  painter.setPen(colour);
  painter.drawText(shape->label, Qt::AlignCenter, QString::fromStdString(dimension.get_display_text()));
  painter.restore();
}

void _paint_sketch_dimensions(QPainter& painter, const SketchManager& sketch, const SketchScreen& screen,
                              const DimensionPlacement& placement, const QRectF& label_area) {
  for (const DimensionPtr& dim : sketch.dimensions) _paint_single_dimension(painter, screen, *dim, false, label_area);
  // The preview needs both picks to be held by the sketch, so nothing is measured against an
  // entity it does not hold.
  if (!placement.active || !sketch.holds(placement.first) || !sketch.holds(placement.second)) return;
  // A temporary for this one paint: it is not added to sketch.dimensions, and its distance is
  // computed afresh on each call. Painted last, it lies over the placed dimensions.
  const SketchDimension preview(placement.first, placement.second,
                                sketch.calc_distance_between(placement.first, placement.second),
                                !sketch.can_be_driving(placement.first, placement.second), "distance",
                                placement.snapped_uv);
  _paint_single_dimension(painter, screen, preview, true, label_area);
}

}  // namespace corvalen::ui
