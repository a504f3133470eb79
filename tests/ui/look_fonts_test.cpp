// The one font decision: the window's sheet, widgets' own sizes and painters all draw in the UI's families, at
// the sizes the panels ask for, and every symbol the program shows has a glyph in them.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "core/document/document.h"
#include "core/features/primitive_features.h"
#include "ui/command_table.h"
#include "ui/look/dark_theme.h"
#include "ui/look/ui_fonts.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_history_handle.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

TEST(UiFonts, FamilyListNamesTheDesignFacesThenDebians) {
  const QStringList families = font_families_of(UI_FONT_FAMILY_CSS);
  EXPECT_EQ(families, (QStringList{"Ubuntu", "Segoe UI", "Cantarell", "DejaVu Sans", "Noto Color Emoji", "Symbola",
                                   "sans-serif"}));
  EXPECT_EQ(ui_font(8.5).families(), families);
  EXPECT_DOUBLE_EQ(ui_font(8.5).pointSizeF(), 8.5);
  EXPECT_EQ(ui_font_rule(9.5, QFont::Bold),
            QStringLiteral("font-family: %1; font-size: 9.5pt; font-weight: 700;").arg(UI_FONT_FAMILY_CSS));
}

TEST(UiFonts, TheWindowSheetDrawsPlainWidgetsInTheUiFont) {
  QMainWindow window;
  window.setStyleSheet(DARK_THEME_QSS);
  auto* label = new QLabel(QStringLiteral("Plain"));
  window.setCentralWidget(label);
  label->ensurePolished();
  EXPECT_EQ(label->font().families(), font_families_of(UI_FONT_FAMILY_CSS));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), UI_BASE_POINT_SIZE);
}

// The window's sheet sets every widget's size; the tiles' and the marker's own sizes must still be drawn.
TEST(UiFonts, TimelineTilesAndMarkerKeepTheirSizesUnderTheWindowSheet) {
  Document document("Fonts");
  BoxParams box;
  document.add_feature(std::make_unique<BoxFeature>("A Long Box Feature Name", box));
  QMainWindow window;
  window.setStyleSheet(DARK_THEME_QSS);
  auto* bar = new TimelineBar(document, &window);
  window.setCentralWidget(bar);
  window.resize(700, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  auto* name = bar->findChild<QLabel*>(QStringLiteral("TileName"));
  auto* icon = bar->findChild<QLabel*>(QStringLiteral("TileIcon"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 8.0);
  EXPECT_EQ(name->font().weight(), QFont::Medium);
  EXPECT_DOUBLE_EQ(icon->font().pointSizeF(), 11.0);
  // A name wider than the tile is cut with an ellipsis in the middle, keeping its end, and whole in the tool tip.
  EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->contentsRect().width());
  EXPECT_TRUE(name->text().contains(QChar(0x2026)) && name->text().endsWith(QStringLiteral("Name")))
      << name->text().toStdString();
  EXPECT_EQ(name->toolTip(), QStringLiteral("A Long Box Feature Name"));

  QLabel* grip = nullptr;
  for (QLabel* label : bar->history_handle->findChildren<QLabel*>())
    if (label->text() == QStringLiteral("◀▶")) grip = label;
  ASSERT_NE(grip, nullptr);
  EXPECT_DOUBLE_EQ(grip->font().pointSizeF(), 6.0);
  EXPECT_TRUE(grip->font().bold());
  EXPECT_LE(QFontMetrics(grip->font()).horizontalAdvance(grip->text()), grip->width());

  // The four roll buttons: room for their glyphs, and four different pictures.
  QList<QImage> pictures;
  for (QPushButton* button : bar->findChildren<QPushButton*>()) {
    if (button->size() != QSize(26, 32)) continue;
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 4);
    pictures << button->grab().toImage();
  }
  ASSERT_EQ(pictures.size(), 4);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
}

TEST(UiFonts, EverySymbolShownHasAGlyph) {
  QStringList texts;
  for (const PaletteCommand& command : palette_commands(standard_commands(), Listed::always))
    texts << command.description;
  texts << QStringLiteral("◈ ⌖ ⬡ ⚡ ✔ ✖ ⚠ ▼ ▾ ▸ ◀▶ ✕ • — ° Ø ⌀ ➕ 📂 🎓 📦 🖱 🎯 👁 ✨ 🔄 🐚 🕳 🪞 〰 🌪 🦴 🔤 ✥ ⤢ ⚙");
  const QFontMetrics metrics(ui_font(11));
  for (const QString& text : texts)
    for (const char32_t code : text.toUcs4()) {
      if (code <= 0x7f || code == 0xfe0f) continue;
      EXPECT_TRUE(metrics.inFontUcs4(code)) << QString::fromUcs4(&code, 1).toStdString() << " U+" << std::hex
                                            << static_cast<unsigned>(code);
    }

  QFont monochrome;
  monochrome.setFamilies(font_families_of(UI_MONOCHROME_SYMBOL_CSS));
  for (const char32_t code : QStringLiteral("⏮⏪⏩⏭").toUcs4())
    EXPECT_TRUE(QFontMetrics(monochrome).inFontUcs4(code)) << std::hex << static_cast<unsigned>(code);
}

}  // namespace
}  // namespace corvalen::ui
