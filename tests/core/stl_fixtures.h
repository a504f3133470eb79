#pragma once
// Small STL files written by the tests: facets as corner triples, in the ASCII or the binary form.
#include <array>
#include <charconv>
#include <cmath>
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

// ASCII STL with the corners at six significant digits, as most writers print them. Each facet's
// normal is zero, or its winding's unit normal times `normal_sign` (-1 for a writer whose normals
// disagree with its winding).
inline std::string ascii_stl(const std::vector<StlFacet>& facets, float normal_sign = 0) {
  std::string text = "solid test\n";
  char number[32];
  for (const StlFacet& corners : facets) {
    const auto c = [&corners](int i) { return static_cast<double>(corners[static_cast<std::size_t>(i)]); };
    const std::array<double, 3> u{c(3) - c(0), c(4) - c(1), c(5) - c(2)}, v{c(6) - c(0), c(7) - c(1), c(8) - c(2)};
    std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    text += "facet normal";
    for (double& k : n) text += " " + std::to_string(length > 0 ? normal_sign * k / length : 0.0);
    text += "\nouter loop\n";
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
