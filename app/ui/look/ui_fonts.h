#pragma once
// The one place that decides the UI's fonts. The window's style sheet, widgets' own sheets and QPainter text all
// take their family list from here, so a size a widget asks for is the size drawn.
#include <QFont>
#include <QString>
#include <QStringList>

namespace corvalen::ui {

// Families in order, as a style-sheet value. Qt looks each glyph up along the list: the first three are the
// design's faces where installed; Debian gives the text face (fonts-dejavu-core), colour emoji
// (fonts-noto-color-emoji) and the remaining symbols such as "⛙" and "⌖" (fonts-symbola).
inline constexpr char UI_FONT_FAMILY_CSS[] =
    R"("Ubuntu", "Segoe UI", "Cantarell", "DejaVu Sans", "Noto Color Emoji", "Symbola", sans-serif)";

// Families for symbols that must keep the text colour (no colour-emoji forms), as a style-sheet value.
inline constexpr char UI_MONOCHROME_SYMBOL_CSS[] = R"("DejaVu Sans", "Symbola", sans-serif)";

// The size of every widget's text unless a rule sets another.
inline constexpr double UI_BASE_POINT_SIZE = 11.0;

// The families of a style-sheet family value, as the sheet gives them to a widget's font.
QStringList font_families_of(const char* css_value);

// The UI font at `point_size`; for painters and for widgets outside the window's sheet.
QFont ui_font(double point_size, int weight = QFont::Normal);

// "font-family: …; font-size: …pt; font-weight: …;" for a widget's own style sheet, which wins over the window's.
QString ui_font_rule(double point_size, int weight = QFont::Normal);

}  // namespace corvalen::ui
