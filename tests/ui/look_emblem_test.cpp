/*
 * Draws the emblem and the application icon into off-screen images and judges them from their
 * pixels. Most tests go through emblem_image, which renders one square emblem on a transparent
 * ground, and then read single pixels or compare whole images drawn with different flags. The
 * positions to read come from house_geometry, so they follow the emblem's proportions at each
 * size. Size limits are checked twice: as plain flags from emblem_accents, and as visible marks in
 * the drawing just below and at the limit. The icon is held against the same renderings, which
 * ties its sizes to the emblem's drawing code.
 */
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "ui/look/emblem.h"

namespace corvalen::ui {
namespace {

// The transparent fill makes alpha 0 mean that nothing was painted there. The painter is ended
// before the pixmap is read, and the fixed ARGB32 format lets results be compared with == and
// asked for their alpha.
QImage emblem_image(int size, bool show_badge = true, bool accents = true) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  draw_veltraven_emblem(painter, QRectF(0, 0, size, size), show_badge, accents);
  painter.end();
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Wide channel limits instead of exact colours, so that smoothed edges and small shade changes
// still pass. The two ranges cannot overlap: one needs red above 220, the other red below 80.
bool is_orange(const QColor& colour) { return colour.red() > 220 && colour.green() > 110 && colour.blue() < 90; }
bool is_cyan(const QColor& colour) { return colour.red() < 80 && colour.green() > 180 && colour.blue() > 200; }

// Each property is given a value of its own before the drawing, because a painter left at its
// defaults would look restored even if the emblem had merely reset it.
TEST(Emblem, RestoresThePaintersState) {
  QImage image(120, 120, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing, false);
  painter.setRenderHints(QPainter::SmoothPixmapTransform, true);
  const QPen pen(QColor(200, 10, 10), 3.5, Qt::DotLine);
  const QBrush brush(QColor(10, 200, 10), Qt::Dense3Pattern);
  painter.setPen(pen);
  painter.setBrush(brush);
  painter.translate(7, 9);
  painter.setClipRect(QRect(0, 0, 90, 90));
  // Read back from the painter after the set-up, so that the comparison is with what the painter
  // really held just before the call.
  const QFont font = painter.font();
  const QPainter::RenderHints hints = painter.renderHints();
  const QTransform transform = painter.transform();
  const QRegion clip = painter.clipRegion();

  draw_veltraven_emblem(painter, QRectF(0, 0, 100, 100));

  EXPECT_EQ(painter.pen(), pen);
  EXPECT_EQ(painter.brush(), brush);
  EXPECT_EQ(painter.renderHints(), hints);
  EXPECT_EQ(painter.transform(), transform);
  EXPECT_TRUE(painter.hasClipping());
  EXPECT_EQ(painter.clipRegion(), clip);
  EXPECT_EQ(painter.font(), font);
}

TEST(Emblem, PaintsOnlyInsideTheCentredSquareOfAWideRectangle) {
  QImage image(200, 120, QImage::Format_ARGB32);
  const QColor ground(90, 20, 90);
  image.fill(ground);
  QPainter painter(&image);
  draw_veltraven_emblem(painter, QRectF(50, 20, 100, 80));  // s = 80, square from (60, 20) to (140, 100)
  painter.end();
  test::save_artifact(image, "emblem_in_wide_rect");

  int changed_inside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The bounds are half open: columns 60 to 139 and rows 20 to 99 belong to the square, 80 of
      // each.
      const bool inside = x >= 60 && x < 140 && y >= 20 && y < 100;
      const bool changed = QColor(image.pixel(x, y)) != ground;
      if (inside)
        changed_inside += changed ? 1 : 0;
      else
        ASSERT_FALSE(changed) << "pixel " << x << "," << y;
    }
  }
  // Guards against an emblem that paints nothing, which would pass the check outside the square;
  // more than 3200 of the 6400 pixels must have changed.
  EXPECT_GT(changed_inside, 80 * 80 / 2);
}

TEST(Emblem, WithoutBadgeTheGroundStaysUntouchedAroundTheHouse) {
  const QImage with_badge = emblem_image(128, true);
  const QImage without_badge = emblem_image(128, false);
  // A point inside the badge's corner, away from house and arcs.
  EXPECT_EQ(qAlpha(without_badge.pixel(20, 110)), 0);
  EXPECT_EQ(qAlpha(with_badge.pixel(20, 110)), 255);
  // The house is painted in both.
  EXPECT_GT(qAlpha(without_badge.pixel(64, 80)), 200);
}

TEST(Emblem, AccentsFollowTheSizeThresholds) {
  struct Case {
    double s;
    bool accents;
    bool grid;
    bool dots;
  };
  // The pairs 39.9 and 40, and 47.9 and 48, pin both limits as inclusive: dots start at 40 and the
  // grid at 48. The last case shows that switching accents off wins over a size of 256.
  for (const Case& c : {Case{16, true, false, false}, Case{32, true, false, false}, Case{39.9, true, false, false},
                        Case{40, true, false, true}, Case{47.9, true, false, true}, Case{48, true, true, true},
                        Case{256, true, true, true}, Case{256, false, false, false}}) {
    const EmblemAccents accents = emblem_accents(c.s, c.accents);
    EXPECT_EQ(accents.back_copy, c.accents) << c.s;
    EXPECT_EQ(accents.orange_port, c.accents) << c.s;
    EXPECT_EQ(accents.gold_outer_arc, c.accents) << c.s;
    EXPECT_EQ(accents.badge_grid, c.grid) << c.s;
    EXPECT_EQ(accents.vertex_dots, c.dots) << c.s;
  }
}

TEST(Emblem, PortIsOrangeWithAccentsAndCyanWithout) {
  const int s = 128;
  // The sampled point is derived from the house's own measures. For s = 128, w is 7.168, so the
  // point lies on the middle column, 6.3 px plus 0.3 g above the house's bottom edge.
  const HouseGeometry house = house_geometry(s, s / 2.0, s / 2.0);
  const double w = 0.056 * s;
  const double g = 0.21 * 2 * house.half_width;
  const QPoint port(s / 2, int(house.bottom_y - 0.88 * w - 0.3 * g));
  EXPECT_TRUE(is_orange(QColor(emblem_image(s, true, true).pixel(port))));
  EXPECT_TRUE(is_cyan(QColor(emblem_image(s, true, false).pixel(port))));
}

TEST(Emblem, VertexDotsAppearFrom40Px) {
  for (const int s : {39, 40, 64}) {
    const HouseGeometry house = house_geometry(s, s / 2.0, s / 2.0);
    // Samples the house's peak, where a dot shows as yellow; 39 and 40 sit on either side of the
    // limit.
    const QColor peak(emblem_image(s).pixel(int(house.cx), int(house.peak_y + 0.5)));
    const bool yellow = peak.red() > 200 && peak.green() > 150 && peak.blue() < 120;
    EXPECT_EQ(yellow, s >= 40) << s << " px: " << peak.name().toStdString();
  }
}

TEST(Emblem, BadgeGridAppearsFrom48Px) {
  // Left of the house only the badge and its grid are painted; accents off shows the bare badge.
  for (const int s : {47, 48, 96}) {
    const QImage accented = emblem_image(s, true, true);
    const QImage plain = emblem_image(s, true, false);
    // The strip is 10 px wide at sizes 47 and 48, and 21 px at 96. Staying this far left keeps the
    // other accents out of the comparison, so a difference can only come from the grid.
    const int strip = int(0.22 * s);
    bool differs = false;
    for (int y = 0; y < s && !differs; ++y)
      for (int x = 0; x < strip && !differs; ++x) differs = accented.pixel(x, y) != plain.pixel(x, y);
    EXPECT_EQ(differs, s >= 48) << s;
  }
}

TEST(ApplicationIcon, HoldsSevenSizesWithAccentsFrom32Px) {
  const QIcon icon = create_corvalen_icon();
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_EQ(sizes.size(), 7);
  int index = 0;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_EQ(sizes[index++], QSize(size, size));
    const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image, emblem_image(size, true, size >= 32)) << size;
    // The opposite flag has to give another picture; otherwise the equality above would hold
    // whichever way the icon was drawn. The switch falls between 24, without accents, and 32, with
    // them.
    EXPECT_NE(image, emblem_image(size, true, size < 32)) << size;
    test::save_artifact(image, QString("app_icon_%1px").arg(size));
  }
}

}  // namespace
}  // namespace corvalen::ui
