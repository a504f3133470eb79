/*
 * Turns an icon key into a painted QIcon. create_cad_icon prepares a transparent pixmap and an
 * antialiased painter, works out the measures in an IconBox and looks the key up in a table of
 * drawing functions. The shape helpers at the top rely on the pen and brush their caller has set,
 * except for the text helper, which sets its own font and pen.
 */
#include "ui/look/cad_icons.h"

#include <algorithm>

#include <QHash>
#include <QPixmap>

#include "ui/look/cad_icon_painting.h"
#include "ui/look/emblem.h"

namespace corvalen::ui {
namespace icons {

void draw_dot(QPainter& painter, QPointF centre, double radius) { painter.drawEllipse(centre, radius, radius); }

void draw_cross(QPainter& painter, QPointF centre, double half) {
  painter.drawLine(centre - QPointF(half, 0.0), centre + QPointF(half, 0.0));
  painter.drawLine(centre - QPointF(0.0, half), centre + QPointF(0.0, half));
}

void draw_rounded(QPainter& painter, const QRectF& rect, double radius) { painter.drawRoundedRect(rect, radius, radius); }

void draw_centred_text(QPainter& painter, const QRectF& rect, const QString& text, const QColor& colour,
                       const QString& family, int point_size) {
  QFont font(family);
  font.setBold(true);
  // Qt rejects point sizes of 0 or less, and a size computed for a tiny icon can truncate to 0.
  font.setPointSize(std::max(1, point_size));
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(rect, Qt::AlignCenter, text);
}

namespace {

void draw_emblem(QPainter& painter, const IconBox& box) {
  // Covers the whole square, ignoring the padding p.
  draw_veltraven_emblem(painter, QRectF(0.0, 0.0, box.s, box.s), true, true);
}

void draw_fallback(QPainter& painter, const IconBox& box) {
  outline_and_fill(painter, line_pen(QColor(0, 180, 255), 1.5), QColor(40, 60, 80));
  // At size 48 the tile starts at 9.76 and is 28.48 wide; d must exceed 8 for it to have a
  // positive size.
  draw_rounded(painter, QRectF(box.p + 4, box.p + 4, box.d - 8, box.d - 8), 4);
}

const QHash<QString, IconDrawer>& drawers() {
  // Built on the first call and reused afterwards. Keys may share a drawer, as open and
  // open_design do; matching is exact and case-sensitive.
  static const QHash<QString, IconDrawer> table{
      {"sketch", draw_sketch},
      {"extrude", draw_extrude},
      {"box", draw_box},
      {"cylinder", draw_cylinder},
      {"sphere", draw_sphere},
      {"fillet", draw_fillet},
      {"chamfer", draw_chamfer},
      {"combine", draw_combine},
      {"fit", draw_fit},
      {"step", draw_step},
      {"stl", draw_stl},
      {"rect", draw_rect},
      {"line", draw_line},
      {"circle", draw_circle},
      {"dim", draw_dim},
      {"horiz", draw_horiz},
      {"vert", draw_vert},
      {"project", draw_project},
      {"center_rect", draw_center_rect},
      {"slot", draw_slot},
      {"polygon", draw_polygon},
      {"ellipse", draw_ellipse},
      {"arc", draw_arc},
      {"revolve", draw_revolve},
      {"shell", draw_shell},
      {"hole", draw_hole},
      {"mirror", draw_mirror},
      {"offset_plane", draw_offset_plane},
      {"angle_plane", draw_solid_plane},
      {"midplane", draw_solid_plane},
      {"sweep", draw_sweep},
      {"loft", draw_loft},
      {"rib", draw_rib},
      {"emboss", draw_emboss},
      {"move", draw_move},
      {"scale", draw_scale},
      {"text", draw_text},
      {"fillet_2d", draw_fillet_2d},
      {"grid_pattern", draw_grid_pattern},
      {"rect_pattern", draw_grid_pattern},
      {"circular_pattern", draw_circular_pattern},
      {"revolve_pattern", draw_circular_pattern},
      {"linear_pattern", draw_linear_pattern},
      {"save", draw_save},
      {"save_as", draw_save_as},
      {"open", draw_open},
      {"open_design", draw_open},
      {"import", draw_import},
      {"import_cad", draw_import},
      {"import_logo", draw_import_logo},
      {"app_icon", draw_emblem},
      {"corvalen", draw_emblem},
      {"veltraven", draw_emblem},
  };
  return table;
}

}  // namespace
}  // namespace icons

QIcon create_cad_icon(const QString& key, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  icons::IconBox box;
  box.s = size;
  // Size 48 gives p = 5.76, d = 48 - 11.52 = 36.48 and c = 5.76 + 18.24 = 24, the middle of the
  // pixmap.
  box.p = 0.12 * box.s;
  box.d = box.s - 2.0 * box.p;
  box.c = box.p + box.d / 2.0;
  // value() returns draw_fallback for a missing key, so the pointer called here is not null.
  icons::drawers().value(key, icons::draw_fallback)(painter, box);

  // The painter has to let go of the pixmap before the icon takes a copy.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace corvalen::ui
