#include "ui/shell/design_file_name.h"

#include "core/design_formats.h"
#include "ui/qt_text.h"

namespace corvalen::ui {

QString suggested_design_file_name(const QString& design_name) {
  QString stem;
  for (const QChar c : design_name.toLower()) {
    if (c == u' ') stem += u'_';
    else if (c.category() != QChar::Other_Control && !QStringLiteral("/\\:*?\"<>|").contains(c)) stem += c;
  }
  while (stem.startsWith(u'.')) stem.remove(0, 1);
  if (stem.isEmpty()) stem = QStringLiteral("untitled");
  return stem + qt_text(project_extensions().front());
}

}  // namespace corvalen::ui
