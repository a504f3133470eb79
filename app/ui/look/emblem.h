#pragma once
// The brand emblem, painted in code into any rectangle, and the multi-size application icon built from it.
#include <QIcon>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace corvalen::ui {

// Paints the emblem centred in `rect`, scaled to the shorter side; the painter's state is left as found.
void draw_veltraven_emblem(QPainter& painter, const QRectF& rect, bool show_badge = true, bool show_cad_accents = true);

// Measures of the house outline for an emblem of side `s` centred on (cx, cy).
struct HouseGeometry {
  double cx = 0.0;
  double half_width = 0.0;
  double peak_y = 0.0;
  double eave_y = 0.0;
  double bottom_y = 0.0;
  double corner_radius = 0.0;
};
HouseGeometry house_geometry(double s, double cx, double cy);

// The closed house outline, shifted by (offset_x, offset_y).
QPainterPath make_house_path(const HouseGeometry& house, double offset_x, double offset_y);

// Which accents an emblem of side `s` shows.
struct EmblemAccents {
  bool back_copy = false;
  bool badge_grid = false;
  bool orange_port = false;
  bool gold_outer_arc = false;
  bool vertex_dots = false;
};
EmblemAccents emblem_accents(double s, bool show_cad_accents);

// The application icon: the emblem at 16, 24, 32, 48, 64, 128 and 256 px, accents from 32 px up.
QIcon create_corvalen_icon();

}  // namespace corvalen::ui
