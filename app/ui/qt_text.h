#pragma once
// Texts the program holds as UTF-8 views (names, captions, messages), as Qt shows them.
#include <string_view>

#include <QString>

namespace corvalen::ui {

inline QString qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace corvalen::ui
