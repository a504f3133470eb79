/*
 * Renders tool icons by key and checks the pictures against each other and against the tile given
 * for unknown keys. icon_image turns a key and a size into a comparable image, and the key list
 * and the groups of shared drawings say which images must be equal and which must differ. A new
 * key has to be entered in the list to be covered, and in a group too if it reuses a picture.
 * Contact sheets are saved along the way for looking at by eye.
 */
#include <map>
#include <set>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "ui/look/cad_icons.h"

namespace corvalen::ui {
namespace {

const QStringList kAllKeys{
    "sketch", "extrude", "box", "cylinder", "sphere", "fillet", "chamfer", "combine", "fit", "step", "stl",
    "rect", "line", "circle", "dim", "horiz", "vert", "project", "center_rect", "slot", "polygon", "ellipse",
    "arc", "revolve", "shell", "hole", "mirror", "offset_plane", "angle_plane", "midplane", "sweep", "loft",
    "rib", "emboss", "move", "scale", "text", "fillet_2d", "grid_pattern", "rect_pattern", "circular_pattern",
    "revolve_pattern", "linear_pattern", "save", "save_as", "open", "open_design", "import", "import_cad",
    "import_logo", "app_icon", "corvalen", "veltraven"};

// Keys that draw one shared picture.
const std::vector<std::set<QString>> kSharedDrawings{
    {"angle_plane", "midplane"},       {"grid_pattern", "rect_pattern"}, {"circular_pattern", "revolve_pattern"},
    {"open", "open_design"},           {"import", "import_cad"},         {"app_icon", "corvalen", "veltraven"}};

// Asks for the pixmap at the size the icon was created with, and converts it to one format so that
// == compares like with like.
QImage icon_image(const QString& key, int size) {
  const QIcon icon = create_cad_icon(key, size);
  return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int painted_pixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return count;
}

// True only when one group holds both keys; a key that stands in no group shares with nobody.
bool share_drawing(const QString& a, const QString& b) {
  for (const auto& group : kSharedDrawings)
    if (group.count(a) && group.count(b)) return true;
  return false;
}

void save_contact_sheet(int size) {
  const int columns = 9;
  const int cell = size + 8;
  // One cell is added for the fallback tile, and the division rounds up. With 53 keys that makes
  // 54 cells in 6 rows of 9; at 56 px a cell is 64 px, so the sheet is 576 x 384.
  QImage sheet(columns * cell, ((kAllKeys.size() + 1 + columns - 1) / columns) * cell, QImage::Format_ARGB32);
  sheet.fill(QColor(30, 30, 30));
  QPainter painter(&sheet);
  QStringList keys = kAllKeys;
  keys << "no-such-key";
  for (int i = 0; i < keys.size(); ++i)
    painter.drawImage(QPoint((i % columns) * cell + 4, (i / columns) * cell + 4), icon_image(keys[i], size));
  painter.end();
  test::save_artifact(sheet, QString("icons_%1px").arg(size));
}

TEST(ToolIcons, EveryKeyPaintsItsOwnPictureAtBothRibbonSizes) {
  for (const int size : {56, 32}) {
    const QImage fallback = icon_image("no-such-key", size);
    std::map<QString, QImage> images;
    for (const QString& key : kAllKeys) {
      const QImage image = icon_image(key, size);
      ASSERT_EQ(image.size(), QSize(size, size)) << key.toStdString();
      // The limit grows with the size, so a stray dot or an almost empty picture does not count as
      // drawn.
      EXPECT_GT(painted_pixels(image), size) << key.toStdString() << " at " << size;
      EXPECT_NE(image, fallback) << key.toStdString() << " at " << size;
      images[key] = image;
    }
    // The condition a < b takes each pair once and skips a key paired with itself. The check works
    // both ways: keys of one group must match exactly, and all other pairs must differ.
    for (const auto& [a, image_a] : images)
      for (const auto& [b, image_b] : images)
        if (a < b) {
          EXPECT_EQ(image_a == image_b, share_drawing(a, b)) << a.toStdString() << " vs " << b.toStdString();
        }
    save_contact_sheet(size);
  }
}

TEST(ToolIcons, UnknownEmptyAndWronglyCasedKeysGiveTheFallbackTile) {
  const QImage fallback = icon_image("no-such-key", 56);
  EXPECT_GT(painted_pixels(fallback), 0);
  // Keys are matched exactly: a null key, another case and a leading blank each miss, with no
  // trimming or folding.
  for (const QString& key : {QString(), QString("Sketch"), QString("EXTRUDE"), QString(" box")})
    EXPECT_EQ(icon_image(key, 56), fallback) << key.toStdString();
  // The tile's fill colour stands at its centre.
  EXPECT_EQ(QColor(fallback.pixel(28, 28)), QColor(40, 60, 80));
}

TEST(ToolIcons, DefaultSizeIs48) {
  const QIcon icon = create_cad_icon("box");
  ASSERT_EQ(icon.availableSizes().size(), 1);
  EXPECT_EQ(icon.availableSizes().front(), QSize(48, 48));
}

TEST(ToolIcons, OnlyTheOffsetPlaneOutlineIsDashed) {
  // Comparing the two whole images shows the outlines differ; the shared pixel below them, at (28,
  // 36), shows that the dash pattern does not carry over to the arrow.
  const QImage offset = icon_image("offset_plane", 56);
  const QImage angle = icon_image("angle_plane", 56);
  EXPECT_NE(offset, angle);
  // The arrow, drawn after the plane, is the same in both.
  const double p = 0.12 * 56, c = 28.0;
  EXPECT_EQ(offset.pixel(int(c), int(p + 30)), angle.pixel(int(c), int(p + 30)));
}

TEST(ToolIcons, FixedPixelOffsetsDoNotScaleWithTheSize) {
  // The line tool's end dot sits 6 px inside the drawing box at every size.
  for (const int size : {32, 56, 96}) {
    // The drawing box starts at p and is d wide. At 56 px the dot is read at (12, 43), at 96 px at
    // (17, 78). Were the 6 px scaled along from 56 to 96, they would become about 10 and the dot
    // would lie elsewhere.
    const double p = 0.12 * size, d = 0.76 * size;
    const QImage image = icon_image("line", size);
    const QColor dot(image.pixel(int(p + 6), int(p + d - 6)));
    EXPECT_GT(dot.red(), 200) << size;
    EXPECT_GT(dot.green(), 150) << size;
    EXPECT_LT(dot.blue(), 110) << size;
  }
}

}  // namespace
}  // namespace corvalen::ui
