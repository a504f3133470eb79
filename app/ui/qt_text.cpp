#include "ui/qt_text.h"

#include <algorithm>
#include <cstddef>

namespace corvalen::ui {
namespace {

constexpr std::size_t MAX_UTF8_BYTES_PER_CHARACTER = 4;

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The text's start, within the limit with the "…" that ends it.
QString cut(QString text) {
  qsizetype kept = std::min(text.size(), SHOWN_TEXT_LIMIT - 1);
  if (kept > 0 && kept < text.size() && text.at(kept - 1).isHighSurrogate()) --kept;  // never half a character
  text.truncate(kept);
  return text + u'…';
}

}  // namespace

QString shown_text(std::string_view text) {
  std::size_t bytes = static_cast<std::size_t>(SHOWN_TEXT_LIMIT) * MAX_UTF8_BYTES_PER_CHARACTER;
  if (text.size() <= bytes) return shown_text(qt_text(text));
  while (bytes > 0 && is_continuation_byte(text[bytes])) --bytes;  // whole characters only
  return cut(qt_text(text.substr(0, bytes)));
}

QString shown_text(const QString& text) { return text.size() <= SHOWN_TEXT_LIMIT ? text : cut(text); }

}  // namespace corvalen::ui
