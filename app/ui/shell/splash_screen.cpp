/*
 * Paints the splash picture in code and shows it in a frameless window kept centred on a screen.
 * render_splash_pixmap builds the whole picture from a size, a progress and a status text, calling
 * the paint helpers from back to front on one shared painter, whose pen, brush and font carry over
 * between them. The constructor shows a first picture at 0.15, and set_stage stores the new
 * values, renders everything again and repaints. Progress is clamped to 0 to 1 wherever it is
 * turned into text or a bar.
 */
#include "ui/shell/splash_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include "ui/look/emblem.h"
#include "ui/look/ui_fonts.h"
#include "ui/shell/screen_placement.h"

namespace corvalen::ui {
namespace {

// Many positions below are fixed pixels chosen within this size, such as the text column at x 304
// and the rows from y 222, so a change here means checking them too.
constexpr int SPLASH_WIDTH = 760;
constexpr int SPLASH_HEIGHT = 440;

struct FeatureRow {
  const char* title;
  const char* description;
};

// Four rows are what the height holds: they start at 222 and step by 37, so the last ends at 365,
// above the footer's top at 380. A fifth would run from 370 to 402 and be partly covered.
constexpr std::array<FeatureRow, 4> FEATURE_ROWS{{
    {"◈  OpenCASCADE B-Rep Kernel", "Precision STEP / STL Solid Boolean Engine"},
    {"⌖  SolveSpace 2D Constraint Solver", "Ironclad Driving & Reference Dimensions"},
    {"⬡  Hardware OpenGL 3D Viewport", "Interactive Face Picking & Push-Pull Gizmos"},
    {"⚡  Veltraven Native CAD Workflow", "Parametric History Timeline & Instant Recompute"},
}};

QFont splash_font(int point_size, bool bold) { return ui_font(point_size, bold ? QFont::Bold : QFont::Normal); }

QPen gradient_pen(const QGradient& gradient, double width) { return QPen(QBrush(gradient), width); }

// Taking the QGradient base by reference lets the same helper fill linear and radial gradients.
void fill_gradient_stops(QGradient& gradient, std::initializer_list<std::pair<double, QColor>> stops) {
  for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
}

void paint_background(QPainter& p, const QRectF& card, double w, double h) {
  QLinearGradient base(card.topLeft(), card.bottomRight());
  fill_gradient_stops(base, {{0.0, QColor(11, 18, 30)}, {0.5, QColor(15, 25, 42)}, {1.0, QColor(8, 13, 22)}});
  p.fillRect(card, base);

  // The last stop is fully transparent and a gradient continues its last colour outwards, so
  // filling the whole card tints only the circle. At width 760 its radius is 273.6.
  QRadialGradient left(QPointF(0.23 * w, 0.45 * h), 0.36 * w);
  fill_gradient_stops(left, {{0.0, QColor(0, 210, 255, 52)}, {0.55, QColor(0, 120, 255, 18)}, {1.0, QColor(0, 0, 0, 0)}});
  p.fillRect(card, left);

  QRadialGradient right(QPointF(0.78 * w, 0.28 * h), 0.32 * w);
  fill_gradient_stops(right, {{0.0, QColor(255, 180, 40, 26)}, {0.6, QColor(0, 160, 255, 10)}, {1.0, QColor(0, 0, 0, 0)}});
  p.fillRect(card, right);
}

void paint_grids(QPainter& p, const QRectF& card) {
  p.setPen(QPen(QColor(0, 195, 255, 16), 1.0));
  for (double x = card.left(); x < card.right(); x += 32) p.drawLine(QPointF(x, card.top()), QPointF(x, card.bottom()));
  for (double y = card.top(); y < card.bottom(); y += 32) p.drawLine(QPointF(card.left(), y), QPointF(card.right(), y));

  p.setPen(QPen(QColor(0, 210, 255, 28), 1.1));
  // Strong lines fall on each fourth faint one, as 128 is 4 times 32. At full size the fifth is at
  // x 646 and a sixth would miss the card, which ends at 754; the edge test drops lines that a
  // smaller card cannot hold.
  for (int m = 1; m <= 5; ++m) {
    const double x = card.left() + 128 * m;
    if (x < card.right()) p.drawLine(QPointF(x, card.top()), QPointF(x, card.bottom()));
  }
  for (int m = 1; m <= 3; ++m) {
    const double y = card.top() + 128 * m;
    if (y < card.bottom()) p.drawLine(QPointF(card.left(), y), QPointF(card.right(), y));
  }
}

void paint_orbits_and_legend(QPainter& p, double w, double h) {
  p.setBrush(Qt::NoBrush);
  const QPointF centre(0.84 * w, 0.34 * h);
  p.setPen(QPen(QColor(0, 215, 255, 32), 1.2, Qt::DashLine));
  p.drawEllipse(centre, 115, 115);
  p.setPen(QPen(QColor(0, 215, 255, 22), 1.0));
  // At full size this circle reaches x 788, past the card's edge at 754, and relies on the
  // caller's clip path to be cut off.
  p.drawEllipse(centre, 150, 150);

  const double y = 44;
  const double x1 = 0.46 * w;
  const double x2 = 0.92 * w;
  p.setPen(QPen(QColor(0, 210, 255, 65), 1.1));
  p.drawLine(QPointF(x1, y - 6), QPointF(x1, y + 10));
  p.drawLine(QPointF(x2, y - 6), QPointF(x2, y + 10));
  p.drawLine(QPointF(x1, y), QPointF(x2, y));
  p.setFont(splash_font(8, true));
  p.setPen(QColor(0, 215, 255, 110));
  // The text box ends at y 42, two pixels above the dimension line, so the line does not cross the
  // letters.
  p.drawText(QRectF(x1, y - 18, x2 - x1, 16), Qt::AlignCenter,
             QStringLiteral("⟵  150.00 mm  •  (DRIVEN REF)  ⟶"));
}

void paint_emblem_ring(QPainter& p, const QRectF& emblem) {
  const QPointF centre = emblem.center();
  // For the 220 wide emblem this gives 123.2, which leaves about 13 pixels between the emblem's
  // square and the ring at the sides. The ticks reach 4 pixels to either side of the ring.
  const double r = 0.56 * emblem.width();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 210, 255, 55), 1.4, Qt::DotLine));
  p.drawEllipse(centre, r, r);
  p.setPen(QPen(QColor(0, 220, 255, 80), 1.4));
  for (int k = 0; k < 12; ++k) {
    const double angle = k * 30.0 * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(angle), std::sin(angle));  // y grows downwards: clockwise on screen
    p.drawLine(centre + direction * (r - 4), centre + direction * (r + 4));
  }
}

void paint_titles(QPainter& p, double w) {
  QFont brand = splash_font(10, true);
  brand.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
  p.setFont(brand);
  p.setPen(QColor(0, 220, 255));
  p.drawText(QPointF(304, 96), QStringLiteral("VELTRAVEN  •  ENGINEERING SUITE"));

  p.setFont(splash_font(40, true));
  // A faint copy, two pixels to the right and down, is drawn first so that the title lies over it
  // as over a glow.
  p.setPen(QColor(0, 195, 255, 60));
  p.drawText(QPointF(306, 154), QStringLiteral("Corvalen"));
  QLinearGradient title_brush(QPointF(304, 110), QPointF(614, 158));
  fill_gradient_stops(title_brush,
                      {{0.0, QColor(255, 255, 255)}, {0.65, QColor(215, 245, 255)}, {1.0, QColor(0, 215, 255)}});
  // drawText paints with the pen, so the gradient has to be carried by the pen's brush.
  p.setPen(gradient_pen(title_brush, 1.0));
  p.drawText(QPointF(304, 152), QStringLiteral("Corvalen"));

  const QRectF badge(596, 120, 96, 26);
  p.setPen(QPen(QColor(255, 190, 40, 210), 1.4));
  p.setBrush(QColor(45, 35, 15, 200));
  p.drawRoundedRect(badge, 6, 6);
  p.setFont(splash_font(8, true));
  p.setPen(QColor(255, 210, 75));
  p.drawText(badge, Qt::AlignCenter, QStringLiteral("PRO STUDIO"));

  p.setFont(splash_font(11, false));
  p.setPen(QColor(175, 196, 218));
  p.drawText(QPointF(304, 184), QStringLiteral("Parametric 3D B-Rep Solid Modeling & Constraint Sketcher"));

  QLinearGradient divider(QPointF(304, 204), QPointF(w - 48, 204));
  fill_gradient_stops(divider, {{0.0, QColor(0, 220, 255, 200)}, {0.5, QColor(0, 150, 255, 100)},
                                {1.0, QColor(0, 150, 255, 0)}});
  p.setPen(gradient_pen(divider, 1.8));
  p.drawLine(QPointF(304, 204), QPointF(w - 48, 204));
  // Without this the dot would be outlined with the divider's gradient pen.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 40));
  p.drawEllipse(QPointF(304, 204), 3.5, 3.5);
}

void paint_feature_rows(QPainter& p, double w) {
  double y = 222;
  for (const FeatureRow& row : FEATURE_ROWS) {
    p.setPen(QPen(QColor(0, 190, 255, 45), 1.0));
    p.setBrush(QColor(16, 30, 50, 165));
    p.drawRoundedRect(QRectF(304, y, w - 304 - 42, 32), 6, 6);
    p.setFont(splash_font(9, true));
    p.setPen(QColor(225, 245, 255));
    // Given a point, drawText puts the text's baseline there, so 14 and 27 place two lines inside
    // the 32 high box.
    p.drawText(QPointF(316, y + 14), QString::fromUtf8(row.title));
    p.setFont(splash_font(8, false));
    p.setPen(QColor(135, 162, 190));
    p.drawText(QPointF(332, y + 27), QString::fromUtf8(row.description));
    y += 37;
  }
}

void paint_footer(QPainter& p, const QRectF& card, double w, double progress, const QString& status_text) {
  const double bottom = card.bottom();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(7, 12, 20, 230));
  // The strip is a plain rectangle; the clip path set by the caller rounds its lower corners to
  // the card's shape.
  p.drawRect(QRectF(card.left(), bottom - 54, card.width(), 54));

  p.setFont(splash_font(9, true));
  p.setPen(QColor(0, 215, 255));
  p.drawText(QPointF(32, bottom - 28), status_text);
  p.setPen(QColor(255, 205, 55));
  p.drawText(QRectF(w - 110, bottom - 42, 78, 20), Qt::AlignRight | Qt::AlignVCenter, splash_percent_text(progress));

  const QRectF track(32, bottom - 18, card.width() - 64, 7);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(24, 38, 58));
  p.drawRoundedRect(track, 3.5, 3.5);
  if (const auto bar_width = splash_bar_width(track.width(), progress)) {
    const QRectF bar(track.left(), track.top(), *bar_width, track.height());
    // The gradient spans the filled bar and not the track, so the gold end stays at the tip at any
    // progress.
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill_gradient_stops(fill, {{0.0, QColor(0, 160, 255)}, {0.75, QColor(0, 235, 255)}, {1.0, QColor(255, 205, 55)}});
    p.setBrush(fill);
    p.drawRoundedRect(bar, 3.5, 3.5);
  }
}

void paint_border(QPainter& p, const QRectF& card) {
  QLinearGradient border(card.topLeft(), card.bottomRight());
  fill_gradient_stops(border, {{0.0, QColor(0, 225, 255, 210)}, {0.5, QColor(0, 130, 255, 140)},
                               {1.0, QColor(255, 185, 45, 200)}});
  p.setBrush(Qt::NoBrush);
  p.setPen(gradient_pen(border, 2.2));
  p.drawRoundedRect(card, 18, 18);
}

}  // namespace

double clamp_splash_progress(double progress) { return std::clamp(progress, 0.0, 1.0); }

QString splash_percent_text(double progress) {
  // nearbyint rounds halves to the even number in the default rounding mode: 0.125 gives 12.5 and
  // shows 12%, while 0.375 gives 37.5 and shows 38%.
  return QString::number(static_cast<int>(std::nearbyint(clamp_splash_progress(progress) * 100.0))) + u'%';
}

std::optional<double> splash_bar_width(double track_width, double progress) {
  const double clamped = clamp_splash_progress(progress);
  if (clamped <= 0.01) return std::nullopt;
  // The minimum of 8 is wider than two corner radii of 3.5, so a short bar keeps its round ends.
  // On the 684 wide track, 0.011 would give about 7.5 and is raised to 8, while 0.5 gives 342.
  return std::max(8.0, track_width * clamped);
}

QPixmap render_splash_pixmap(int width, int height, double progress, const QString& status_text) {
  QPixmap pixmap(width, height);
  // A new pixmap's contents are undefined, and the margin and corners outside the card must stay
  // see-through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const double w = width;
  const double h = height;
  const QRectF card(6, 6, w - 12, h - 12);

  QPainterPath outline;
  outline.addRoundedRect(card, 18, 18);
  p.setClipPath(outline);
  paint_background(p, card, w, h);
  paint_grids(p, card);
  paint_orbits_and_legend(p, w, h);
  // The square is centred in the height left above 56 pixels at the bottom, then lowered by 8: at
  // 440 high it starts at y 90. It ends at x 266, and the ring's ticks at about 283, clear of the
  // text column at 304.
  const QRectF emblem(46, (h - 56 - 220) * 0.5 + 8, 220, 220);
  paint_emblem_ring(p, emblem);
  draw_veltraven_emblem(p, emblem, true, true);
  paint_titles(p, w);
  paint_feature_rows(p, w);
  paint_footer(p, card, w, progress, status_text);
  // The border's stroke is centred on the card's edge, so with the clip still on, its outer half
  // would be cut away. The 6 pixel margin gives it room.
  p.setClipping(false);
  paint_border(p, card);
  return pixmap;
}

CorvalenSplashScreen::CorvalenSplashScreen()
    : QSplashScreen(render_splash_pixmap(SPLASH_WIDTH, SPLASH_HEIGHT, 0.15, QStringLiteral("Initializing Corvalen Core...")),
                    Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::SplashScreen) {
  // Lets the desktop show through the picture's transparent margin and corners.
  setAttribute(Qt::WA_TranslucentBackground);
  resize(pixmap().size());
  center_on_screen();
}

void CorvalenSplashScreen::center_on_screen() {
  // The screen under the cursor is preferred, then the primary one; with no screen at all the
  // window stays where it is.
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // A side that is still zero falls back to the splash size, so the centring does not work on an
  // empty window.
  const int w = width() ? width() : SPLASH_WIDTH;
  const int h = height() ? height() : SPLASH_HEIGHT;
  const QPoint top_left = centred_top_left(screen->availableGeometry(), QSize(w, h));
  setGeometry(top_left.x(), top_left.y(), w, h);
  move(top_left);
}

void CorvalenSplashScreen::set_stage(double progress, const QString& status_text) {
  _progress = clamp_splash_progress(progress);
  _status = status_text;
  // The window takes its size from the pixmap, so centring has to follow this call.
  setPixmap(render_splash_pixmap(SPLASH_WIDTH, SPLASH_HEIGHT, _progress, _status));
  center_on_screen();
  // repaint draws at once, where update would wait for the event loop, so a new stage shows even
  // while start-up work keeps that loop from running.
  if (isVisible()) repaint();
}

void CorvalenSplashScreen::showEvent(QShowEvent* event) {
  QSplashScreen::showEvent(event);
  // The cursor may have moved to another screen since construction, so the place is worked out
  // again on showing.
  center_on_screen();
}

}  // namespace corvalen::ui
