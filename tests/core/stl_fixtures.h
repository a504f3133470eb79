#pragma once
// Small STL files written by the tests: facets as corner triples, in the ASCII or the binary form.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvalen::testing {

using StlFacet = std::array<float, 9>;  // three corners, x y z each

// Binary STL with zero normals and attribute words, after a header that may begin with "solid".
inline std::string binary_stl(const std::string& header, const std::vector<StlFacet>& facets) {
  std::string bytes = header;
  bytes.resize(80, ' ');
  const auto put = [&bytes](std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
  };
  put(static_cast<std::uint32_t>(facets.size()));
  for (const StlFacet& corners : facets) {
    bytes.append(12, '\0');
    for (float value : corners) {
      std::uint32_t word;
      std::memcpy(&word, &value, sizeof word);
      put(word);
    }
    bytes.append(2, '\0');
  }
  return bytes;
}

// ASCII STL with the corners at six significant digits, as most writers print them.
inline std::string ascii_stl(const std::vector<StlFacet>& facets) {
  std::string text = "solid test\n";
  char number[32];
  for (const StlFacet& corners : facets) {
    text += "facet normal 0 0 0\nouter loop\n";
    for (int i = 0; i < 3; ++i) {
      text += "vertex";
      for (int k = 0; k < 3; ++k) {
        const auto end = std::to_chars(number, number + sizeof number, corners[static_cast<std::size_t>(3 * i + k)],
                                       std::chars_format::general, 6).ptr;
        text += " " + std::string(number, end);
      }
      text += "\n";
    }
    text += "endloop\nendfacet\n";
  }
  return text + "endsolid test\n";
}

// The twelve facets of the cube [x, x + size] x [0, size] x [0, size], facing outward.
inline std::vector<StlFacet> cube_facets(float size, float x = 0) {
  const float a = x, b = x + size, s = size;
  return {
      {a, 0, 0, a, s, 0, b, s, 0}, {a, 0, 0, b, s, 0, b, 0, 0},  // bottom, z = 0
      {a, 0, s, b, 0, s, b, s, s}, {a, 0, s, b, s, s, a, s, s},  // top, z = size
      {a, 0, 0, b, 0, 0, b, 0, s}, {a, 0, 0, b, 0, s, a, 0, s},  // front, y = 0
      {a, s, 0, a, s, s, b, s, s}, {a, s, 0, b, s, s, b, s, 0},  // back, y = size
      {a, 0, 0, a, 0, s, a, s, s}, {a, 0, 0, a, s, s, a, s, 0},  // left, x = a
      {b, 0, 0, b, s, 0, b, s, s}, {b, 0, 0, b, s, s, b, 0, s},  // right, x = b
  };
}

}  // namespace corvalen::testing
