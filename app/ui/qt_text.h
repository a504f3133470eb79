#pragma once
// Texts the program holds as UTF-8 views (names, captions, messages), as Qt shows them.
#include <string_view>

#include <QString>

namespace corvalen::ui {

inline QString qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The most characters of a text from a file (a design's or feature's name, a note, a message naming
// them) that reach a widget; a longer one is cut there and ends with "…", so that no label, tree or
// status line lays out megabytes of text.
inline constexpr qsizetype SHOWN_TEXT_LIMIT = 1000;

// The text as qt_text() gives it, cut to SHOWN_TEXT_LIMIT characters; only that much is converted.
QString shown_text(std::string_view text);
QString shown_text(const QString& text);

}  // namespace corvalen::ui
