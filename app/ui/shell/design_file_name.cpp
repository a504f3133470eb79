#include "ui/shell/design_file_name.h"

namespace corvalen::ui {

QString suggested_design_file_name(const QString& design_name) {
  QString stem;
  for (const QChar c : design_name.toLower()) {
    if (c == u' ') stem += u'_';
    else if (c.category() != QChar::Other_Control && !QStringLiteral("/\\:*?\"<>|").contains(c)) stem += c;
  }
  while (stem.startsWith(u'.')) stem.remove(0, 1);
  if (stem.isEmpty()) stem = QStringLiteral("untitled");
  return stem + QStringLiteral(".cvln");
}

}  // namespace corvalen::ui
