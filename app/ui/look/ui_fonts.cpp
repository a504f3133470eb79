/*
 * Builds fonts and style-sheet rules from one CSS family list, so both name the same families.
 * Sizes are written in the C locale because CSS takes only a dot as decimal separator.
 */
#include "ui/look/ui_fonts.h"

#include <QLocale>

namespace corvalen::ui {

QStringList font_families_of(const char* css_value) {
  QStringList families;
  for (const QString& part : QString::fromUtf8(css_value).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QString name = part.trimmed();
    // Strips the quotes of a quoted name; a bare one such as sans-serif stays as it is.
    if (name.size() > 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
      name = name.mid(1, name.size() - 2);
    families.append(name);
  }
  return families;
}

QFont ui_font(double point_size, int weight) {
  QFont font;
  font.setFamilies(font_families_of(UI_FONT_FAMILY_CSS));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(point_size);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

QString ui_font_rule(double point_size, int weight) {
  return QStringLiteral("font-family: %1; font-size: %2pt; font-weight: %3;")
      .arg(QString::fromUtf8(UI_FONT_FAMILY_CSS), QLocale::c().toString(point_size), QString::number(weight));
}

}  // namespace corvalen::ui
