/*
 * Sizes a text's box from its character count and font size alone, without measuring glyphs.
 */
#include "core/sketcher/text_box.h"

namespace corvalen {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
// once.
std::size_t character_count(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// Four characters at size 10 give 26 by 10; empty text gives zero width.
TextBox text_box(std::string_view text, double font_size, const UV& anchor) {
  const double width = static_cast<double>(character_count(text)) * font_size * 0.65;
  return {anchor, {anchor.u + width, anchor.v + font_size}};
}

}  // namespace corvalen
