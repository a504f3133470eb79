// Arbitrary bytes as SVG artwork: a reader error is fine, anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kernel/artwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)corvalen::kernel::parse_svg_artwork(text, "fuzz.svg");
  } catch (const corvalen::kernel::ArtworkError&) {
  }
  return 0;
}
