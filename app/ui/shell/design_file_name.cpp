#include "ui/shell/design_file_name.h"

#include "core/design_formats.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// Within the 255 bytes of a file name with the extension, however many bytes each character takes.
constexpr qsizetype MAX_STEM_CHARACTERS = 80;

}  // namespace

QString suggested_design_file_name(const QString& design_name) {
  QString stem;
  for (const QChar c : design_name.left(MAX_STEM_CHARACTERS * 4).toLower()) {
    if (stem.size() >= MAX_STEM_CHARACTERS) break;
    if (c == u' ') stem += u'_';
    else if (c.category() != QChar::Other_Control && !QStringLiteral("/\\:*?\"<>|").contains(c)) stem += c;
  }
  if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
  while (stem.startsWith(u'.')) stem.remove(0, 1);
  if (stem.isEmpty()) stem = QStringLiteral("untitled");
  return stem + qt_text(project_extensions().front());
}

}  // namespace corvalen::ui
