/*
 * Lays out and paints the text boxes shown over the viewport. overlay_items turns the state into
 * an ordered list for one mode, and each layer function places its boxes through a Placement,
 * which remembers every box so that later ones keep clear of it. paint_overlay then paints the
 * list in order and passes the dimensions item to a callback, clipped off the boxes painted before
 * it. Order therefore counts twice: placing order decides which box gives way, list order which is
 * painted on top.
 */
#include "ui/viewport/overlay_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/sketcher/sketch_manager.h"
#include "ui/look/ui_fonts.h"
#include "ui/viewport/overlay_box.h"

namespace corvalen::ui {
namespace {

const QColor kCyanText(0, 230, 255), kCyanBorder(0, 180, 255);
const QColor kGoldText(255, 205, 50);

QString one_decimal(double value) { return QString::number(value, 'f', 1); }

// "+12.5", "-3.0": the sign always written.
QString signed_one_decimal(double value) { return QString::fromStdString(format_signed(value, 1)); }

constexpr qreal kEdgeGap = 10;  // every box stays this far inside the viewport
constexpr qreal kPadX = 10, kPadY = 4;  // between a box's text and its sides

// Where a box grown for its text stays: banners, hints and the pill centred on the box of their
// layout, badges next to the mouse at its top-left corner.
enum class Anchor { centre, top_left };

// The layout's box grown to hold the text in the font drawn (wrapped when the area is too narrow for
// one line), then moved inside `area`.
QRectF fitted_box(const QRectF& layout, const QString& text, int point_size, Anchor anchor, const QRectF& area) {
  // Measured with the font and text flags that paint_overlay uses, so the text wraps in the box as
  // it was measured.
  const QFontMetricsF metrics(overlay_font(point_size));
  // At least 21, so the text keeps a width of 1 or more even in an area narrower than the padding.
  const qreal widest = std::max(area.width(), 2 * kPadX + 1);
  // The height of 1e5 is in effect unlimited, so only the width makes the text wrap.
  const QRectF text_box = metrics.boundingRect(QRectF(0, 0, widest - 2 * kPadX, 1e5), kOverlayTextFlags, text);
  // The box grows but never shrinks below its layout unless the area is narrower: for a layout of
  // 340, a text 351.3 wide gives 352 + 20 = 372, while one up to 320 wide leaves 340.
  const qreal w = std::min(std::max(layout.width(), std::ceil(text_box.width()) + 2 * kPadX), widest);
  const qreal h = std::max(layout.height(), std::ceil(text_box.height()) + 2 * kPadY);
  // A centred box grows equally to both sides: one at x = 100 and 340 wide has its centre at 270,
  // and grown to 372 it starts at 84. The top stays put, so extra height goes downwards.
  const qreal x = anchor == Anchor::centre ? layout.center().x() - w / 2 : layout.x();
  return kept_inside(QRectF(x, layout.y(), w, h), area);
}

QRectF inside_viewport(const QSize& size) {
  return QRectF(0, 0, size.width(), size.height()).adjusted(kEdgeGap, kEdgeGap, -kEdgeGap, -kEdgeGap);
}

constexpr qreal kClearance = 4;       // between a box and what it keeps clear of
constexpr qreal kNarrowestBar = 160;  // a bar squeezed beside the view cube wraps into no narrower room

// The bar (banner, hint) fitted to its text, centred; where that covers something taken (the view cube),
// fitted again in the wider room beside it, or below it when neither side leaves kNarrowestBar.
QRectF fitted_bar(const QRectF& layout, const QString& text, int point_size, const QRectF& area,
                  const std::vector<QRectF>& taken) {
  QRectF box = fitted_box(layout, text, point_size, Anchor::centre, area);
  // A move off one taken box can land on another, so the test is repeated. After the third move
  // the bar stays where it is, whatever it covers.
  for (int tries = 0; tries < 3; ++tries) {
    const auto in_way = std::find_if(taken.begin(), taken.end(), [&](const QRectF& t) { return overlaps_any(box, {t}); });
    if (in_way == taken.end()) break;
    // In an area from x = 10 to 790, a taken box from 680 to 780 leaves 666 on its left, from 10
    // to 676, and 6 on its right, from 784 to 790.
    const QRectF left(area.left(), area.top(), in_way->left() - kClearance - area.left(), area.height());
    const QRectF right(in_way->right() + kClearance, area.top(), area.right() - in_way->right() - kClearance,
                       area.height());
    // The wider side is used, and the left one when both are equal.
    const QRectF& room = left.width() >= right.width() ? left : right;
    // The bar is fitted again from its layout, not from the last box, so its text wraps anew to
    // the room's width. Below the taken box it has the whole width of the area again.
    if (room.width() >= kNarrowestBar)
      box = fitted_box(layout, text, point_size, Anchor::centre, room);
    else
      box = fitted_box(QRectF(layout.x(), in_way->bottom() + kClearance, layout.width(), layout.height()), text,
                       point_size, Anchor::centre, area);
  }
  return box;
}

// The boxes of one layer: each placed clear of the frames over the view and of the boxes before it.
struct Placement {
  QRectF area;
  std::vector<QRectF> taken;

  OverlayBadge place(const QRectF& rect, qreal radius, std::optional<QColor> border, qreal border_width, QColor fill,
                     QString text, QColor text_colour, int point_size) {
    // Both bar and box end here, so each box is recorded before the next one is placed.
    taken.push_back(rect);
    return OverlayBadge{rect, radius, border, border_width, fill, std::move(text), text_colour, point_size};
  }
  // A banner or hint across the top.
  OverlayBadge bar(const QRectF& layout, qreal radius, std::optional<QColor> border, qreal border_width, QColor fill,
                   QString text, QColor text_colour, int point_size) {
    const QRectF rect = fitted_bar(layout, text, point_size, area, taken);
    return place(rect, radius, border, border_width, fill, std::move(text), text_colour, point_size);
  }
  // A badge or pill: where its layout puts it, or the nearest place clear of the rest; `within` when it
  // keeps to a smaller area than the layer's.
  OverlayBadge box(const QRectF& layout, Anchor anchor, qreal radius, std::optional<QColor> border,
                   qreal border_width, QColor fill, QString text, QColor text_colour, int point_size,
                   std::optional<QRectF> within = std::nullopt) {
    const QRectF inside = within.value_or(area);
    // Fitted first, because the size with its text decides what the box overlaps; kept_clear then
    // moves it without resizing.
    const QRectF rect = kept_clear(fitted_box(layout, text, point_size, anchor, inside), taken, inside, kClearance);
    return place(rect, radius, border, border_width, fill, std::move(text), text_colour, point_size);
  }
};

// The covered frames are copied, so boxes recorded during layout do not change the state.
Placement placement_for(const OverlayState& s) { return {inside_viewport(s.size), s.covered}; }

struct HoverLook {
  QString text;
  QColor text_colour;
  QColor border;
};

QString line_badge(const SketchManager* sketch, const LinePtr& line) {
  const QString length = one_decimal(line->length());
  // Tested before the container, so a projected line is never described as a rectangle edge.
  if (line->is_projected) return QStringLiteral("✨ Projected Edge (L: %1 mm)").arg(length);
  if (sketch && !is_empty(sketch->get_parent_container(line))) {
    // Compared in plane coordinates: from (0, 0) to (3, 4) the v span of 4 exceeds the u span of
    // 3, so the edge is vertical. Equal spans count as horizontal.
    const bool vertical = std::fabs(line->p2->v - line->p1->v) > std::fabs(line->p2->u - line->p1->u);
    return QStringLiteral("─ Rectangle Edge [%1] (%2 mm)").arg(vertical ? "Vertical" : "Horizontal", length);
  }
  return QStringLiteral("─ Line Edge (%1 mm)").arg(length);
}

QString rect_badge(double width, double height) {
  return QStringLiteral("▭ Rectangle (%1 × %2 mm)").arg(one_decimal(width), one_decimal(height));
}

// The first match wins: a body edge, then a dimension, then the sketch entity. With none of them
// the result is empty and no badge is shown.
std::optional<HoverLook> hover_look(const OverlayState& s) {
  const QColor gold_border(255, 180, 0);
  if (!s.hovered_edge_body.empty())
    return HoverLook{QStringLiteral("✨ 3D Body Edge [%1]").arg(QString::fromStdString(s.hovered_edge_body)),
                     kGoldText, gold_border};
  if (s.dimension_hovered)
    return HoverLook{QStringLiteral("↔ Dimension (%1) • Double-Click to Edit")
                         .arg(QString::fromStdString(s.dimension_hovered->value_text())),
                     QColor(255, 215, 60), gold_border};
  const SketchEntity& e = s.hovered_entity;
  if (auto point = entity_as<SketchPoint>(e))
    return HoverLook{QStringLiteral("● Vertex (%1, %2)").arg(signed_one_decimal(point->u), signed_one_decimal(point->v)),
                     kCyanText, kCyanBorder};
  if (auto line = entity_as<SketchLine>(e)) {
    if (line->is_projected) return HoverLook{line_badge(s.sketch, line), kGoldText, QColor(255, 170, 0)};
    return HoverLook{line_badge(s.sketch, line), kCyanText, kCyanBorder};
  }
  if (auto circle = entity_as<SketchCircle>(e))
    return HoverLook{QStringLiteral("○ Circle (Ø %1 mm)").arg(one_decimal(2 * circle->radius)), kCyanText, kCyanBorder};
  if (auto arc = entity_as<SketchArc>(e))
    return HoverLook{QStringLiteral("⌒ Arc / Fillet (R %1 mm)").arg(one_decimal(arc->radius())), kCyanText, kCyanBorder};
  if (auto rect = entity_as<SketchRect>(e)) return HoverLook{rect_badge(rect->width(), rect->height()), kCyanText, kCyanBorder};
  if (auto crect = entity_as<SketchCenterRect>(e))
    return HoverLook{rect_badge(crect->width(), crect->height()), kCyanText, kCyanBorder};
  return std::nullopt;
}

// Boxes are placed in the order banner, hint, size badge, hover badge, so the badges that follow
// the mouse give way to the bars. The labels get the room left below the bars.
void add_sketch_layer(std::vector<OverlayItem>& out, const OverlayState& s) {
  const double w = s.size.width(), h = s.size.height();
  Placement layer = placement_for(s);
  const SketchToolRow* tool = s.sketch ? &sketch_tool_row(s.sketch->active_tool) : nullptr;
  const OverlayBadge banner = layer.bar(QRectF(w / 2 - 170, 10, 340, 32), 6, QColor(0, 150, 255), 1.2,
                                        QColor(22, 24, 28, 220),
                                        tool ? tool->banner(s.plane_name) : sketch_banner_text(s.plane_name, {}),
                                        QColor(255, 255, 255), 9);
  out.push_back(banner);
  // Read from the fitted banner, since wrapping or moving off a covered frame can push its bottom
  // below the layout's 42.
  qreal top_bars_bottom = banner.rect.bottom();

  const std::optional<ToolHint> hint =
      tool && tool->hint ? std::optional(tool->hint({s.dimension_placement_active, s.dimension_first_entity}))
                         : std::nullopt;
  // The hint is placed before the size badge, which moves off it, and painted after it.
  std::optional<OverlayBadge> hint_bar;
  if (hint) {
    // A banner in its layout ends at 42, which puts the hint at 46; one wrapped down to 60 puts it
    // at 64.
    const qreal y = std::max(46.0, top_bars_bottom + 4);
    hint_bar = layer.bar(QRectF(w / 2 - hint->width / 2, y, hint->width, 24), 4, std::nullopt, 1.0,
                         QColor(22, 24, 28, 200), hint->text, QColor(255, 180, 50), 8);
    top_bars_bottom = hint_bar->rect.bottom();
  }

  // True only with a sketch, and with a sketch the tool is set, so the readout test can use the
  // tool without checking it again.
  const bool pending = s.sketch && s.sketch->temp_start_point;
  if (pending && tool->readout) {
    const QString size = tool->readout(s.sketch->temp_start_point->pos(), s.snapped_uv);
    // A readout may return no text, and then no empty box is drawn.
    if (!size.isEmpty())
      out.push_back(layer.box(QRectF(s.mouse.x() + 15, s.mouse.y() - 25, 130, 24), Anchor::top_left, 4, std::nullopt,
                              1.0, QColor(20, 20, 22, 220), size, QColor(0, 220, 255), 9));
  }
  if (hint_bar) out.push_back(*hint_bar);

  // With a view 600 high and the bars ending at 70, the labels get 74 to 596. In a view too low
  // for that the height stops at 0.
  const qreal labels_top = top_bars_bottom + 4;
  // Its place in the list matters: the labels are clipped off the banner, size badge and hint
  // before it, while the hover badge after it is painted over them.
  out.push_back(SketchDimensionsLayer{QRectF(4, labels_top, w - 8, std::max(0.0, h - labels_top - 4))});

  const std::optional<HoverLook> look = hover_look(s);
  // The hover badge stays away while a dimension is being placed or typed and while a shape has
  // its first point set.
  if (!look || s.dimension_placement_active || pending || s.dimension_entry_open) return;
  // The hover badge keeps lower than the other boxes, from y = 30 instead of 10, and the height is
  // reduced to match, so the bottom limit stays the same.
  const QRectF hover_area(layer.area.left(), 30, layer.area.width(), std::max(0.0, layer.area.bottom() - 30));
  // The layout's width of 0 lets the text alone decide how wide the badge is.
  out.push_back(layer.box(QRectF(s.mouse.x() + 15, s.mouse.y() - 30, 0, 24), Anchor::top_left, 4, look->border, 1.2,
                          QColor(18, 22, 28, 235), look->text, look->text_colour, 8, hover_area));
}

// The instruction bar is placed first and always shown; the badge at the mouse then keeps clear of
// it and appears only over something that can be picked.
void add_plane_picker_layer(std::vector<OverlayItem>& out, const OverlayState& s) {
  const double w = s.size.width();
  Placement layer = placement_for(s);
  out.push_back(layer.bar(QRectF(w / 2 - 220, 12, 440, 34), 6, QColor(0, 200, 255), 1.4, QColor(16, 24, 36, 230),
                          QStringLiteral("🖱  CLICK ANY ORIGIN PLANE OR SURFACE TO SKETCH  •  ESC TO CANCEL"),
                          QColor(0, 230, 255), 9));
  QString text;
  QColor colour(255, 255, 255);
  // One target is named even if several are hovered: an origin plane goes before a construction
  // plane, and that before a face.
  if (!s.hovered_origin_plane.empty()) {
    text = QStringLiteral("🌐 Click to Sketch on %1").arg(QString::fromStdString(s.hovered_origin_plane));
    colour = kCyanText;
  } else if (!s.hovered_construction_plane.empty()) {
    text = QStringLiteral("✨ Click to Sketch on %1").arg(QString::fromStdString(s.hovered_construction_plane));
  } else if (s.face_hovered) {
    // A face without a plane record or with an empty description still gets a general name.
    std::string desc = s.hovered_face_plane ? get_string(*s.hovered_face_plane, "desc") : std::string();
    if (desc.empty()) desc = "Planar Surface";
    text = QStringLiteral("✨ Click to Sketch on %1").arg(QString::fromStdString(desc));
  }
  if (text.isEmpty()) return;
  out.push_back(layer.box(QRectF(s.mouse.x() + 15, s.mouse.y() - 32, 260, 26), Anchor::top_left, 4,
                          QColor(0, 220, 255), 1.2, QColor(20, 25, 32, 235), text, colour, 8));
}

void add_edge_picker_layer(std::vector<OverlayItem>& out, const OverlayState& s) {
  const double w = s.size.width();
  Placement layer = placement_for(s);
  out.push_back(layer.bar(
      QRectF(w / 2 - 240, 12, 480, 34), 6, QColor(255, 180, 0), 1.4, QColor(32, 26, 16, 235),
      QStringLiteral("🖱  SELECT EDGES: %1 SELECTED  •  CLICK TO TOGGLE  •  ENTER/OK").arg(s.selected_edge_count),
      QColor(255, 200, 50), 9));
  // The bar with its count stays up whatever is hovered. The badge tells which way a click would
  // toggle the edge under the mouse.
  if (!s.edge_hovered) return;
  out.push_back(layer.box(QRectF(s.mouse.x() + 15, s.mouse.y() - 30, 150, 24), Anchor::top_left, 4,
                          QColor(255, 180, 0), 1.0, QColor(20, 20, 22, 230),
                          s.hovered_edge_selected ? QStringLiteral("✨ Click to Remove edge")
                                                  : QStringLiteral("✨ Click to Add edge"),
                          QColor(255, 220, 100), 8));
}

void add_extrude_pill(std::vector<OverlayItem>& out, const OverlayState& s) {
  // The pill starts 70 above the bottom edge, so in a view 600 high it spans 530 to 568 before
  // fitting.
  const QRectF layout(s.size.width() / 2.0 - 130, s.size.height() - 70, 260, 38);
  Placement layer = placement_for(s);
  const QString text = extrude_pill_text(s.extrude_distance);
  // The same sign test as in extrude_pill_text, so the red colours and the [CUT] label go
  // together; a distance of 0 counts as a join.
  if (s.extrude_distance < 0)
    out.push_back(layer.box(layout, Anchor::centre, 6, QColor(230, 50, 50), 1.6, QColor(36, 18, 18, 235), text,
                            QColor(255, 90, 90), 10));
  else
    out.push_back(layer.box(layout, Anchor::centre, 6, QColor(0, 150, 255), 1.6, QColor(20, 26, 34, 235), text,
                            QColor(255, 255, 255), 10));
}

}  // namespace

QFont overlay_font(int point_size) { return ui_font(point_size, QFont::Bold); }

QRectF overlay_text_rect(const OverlayBadge& badge) {
  // Takes off the padding that fitted_box added, so a box of 340 by 32 leaves 320 by 24 for the
  // text.
  return badge.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
}

// Gives the hover text even in states where add_sketch_layer holds the badge back, such as while a
// dimension is being typed.
QString hover_badge_text(const OverlayState& state) {
  const std::optional<HoverLook> look = hover_look(state);
  return look ? look->text : QString();
}

QString extrude_pill_text(double d) {
  // A negative number brings its own minus sign, so only the other branch writes a sign: -3 reads
  // "-3.0" and 12.5 reads "+12.5".
  if (d < 0) return QStringLiteral("Extrude: %1 mm  •  [CUT]").arg(one_decimal(d));
  return QStringLiteral("Extrude: +%1 mm  •  [JOIN]").arg(one_decimal(d));
}

// At most one layer is built. Sketch mode goes before the pickers, and the extrude pill appears
// only when none of those is active.
std::vector<OverlayItem> overlay_items(const OverlayState& state) {
  std::vector<OverlayItem> out;
  if (state.is_sketch_mode)
    add_sketch_layer(out, state);
  else if (state.selection_mode == SelectionMode::plane_picker)
    add_plane_picker_layer(out, state);
  else if (state.selection_mode == SelectionMode::edge_picker)
    add_edge_picker_layer(out, state);
  else if (state.extrude_visible)
    add_extrude_pill(out, state);
  return out;
}

void paint_overlay(QPainter& painter, const std::vector<OverlayItem>& items,
                   const std::function<void(QPainter&, const SketchDimensionsLayer&)>& paint_dimensions) {
  // Collects the boxes painted so far, which is why the dimensions item must come after the boxes
  // its labels may not cross.
  QRegion painted_boxes;
  for (const OverlayItem& item : items) {
    if (const auto* layer = std::get_if<SketchDimensionsLayer>(&item)) {
      if (!paint_dimensions) continue;
      // Saved and restored around the callback so that the clip and any painter settings changed
      // there do not reach the boxes painted later.
      painter.save();
      painter.setClipRegion(QRegion(painter.window()).subtracted(painted_boxes));
      paint_dimensions(painter, *layer);
      painter.restore();
      continue;
    }
    const OverlayBadge& b = std::get<OverlayBadge>(item);
    painter.setPen(b.border ? QPen(*b.border, b.border_width) : QPen(Qt::NoPen));
    painter.setBrush(b.fill);
    painter.drawRoundedRect(b.rect, b.radius, b.radius);
    painter.setPen(b.text_colour);
    painter.setFont(overlay_font(b.point_size));
    painter.drawText(overlay_text_rect(b), kOverlayTextFlags, b.text);
    // The clip region holds whole pixels, so the box is rounded outwards: one from x = 10.4 to
    // 110.7 blocks 10 to 111, and no label shows through a partly covered column.
    painted_boxes += b.rect.toAlignedRect();
  }
}

}  // namespace corvalen::ui
