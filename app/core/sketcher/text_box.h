#pragma once
// Where a line of sketch text sits: the box the canvas draws for it and the sketch feature fits its
// glyph outlines into.
#include <string_view>

#include "core/sketcher/sketch_entities.h"

namespace corvalen {

struct TextBox {
  UV min;  // lower-left corner: the text's anchor point
  UV max;
};

// The box with its lower-left corner at the anchor, 0.65 font sizes wide per character (UTF-8 code
// point) and one font size high.
TextBox text_box(std::string_view text, double font_size, const UV& anchor);

}  // namespace corvalen
