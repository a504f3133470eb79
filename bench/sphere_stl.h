/*
 * Writes a sphere as binary STL: an 80-byte header, a 4-byte facet count, then 50 bytes a facet,
 * with coordinates computed in double and narrowed to float. The file name carries both sizes, so
 * a later call with the same sizes finds the earlier file.
 */
#pragma once
// A binary STL of a UV sphere for the import benchmarks, written to the temp folder once.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace corvalen::bench {

inline void put_float(std::ofstream& out, double value) {
  const float f = static_cast<float>(value);
  out.write(reinterpret_cast<const char*>(&f), sizeof f);
}

// A sphere of radius 50 mm in `slices` around and `stacks` from pole to pole: 2 * slices * (stacks - 1)
// facets, facing outward.
inline std::string sphere_stl(int slices, int stacks) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("corvalen-sphere-" + std::to_string(slices) + "x" +
                                                     std::to_string(stacks) + ".stl");
  // An existing file is returned unread, so after a change to the code below the old one must be
  // deleted.
  if (fs::exists(path)) return path.string();
  const auto at = [&](int stack, int slice) {
    const double theta = std::numbers::pi * stack / stacks, phi = 2 * std::numbers::pi * slice / slices;
    return std::array<double, 3>{50 * std::sin(theta) * std::cos(phi), 50 * std::sin(theta) * std::sin(phi),
                                 50 * std::cos(theta)};
  };
  std::ofstream out(path, std::ios::binary);
  // Spaces keep the header from starting with "solid", the mark of a text STL.
  const std::string header(80, ' ');
  out.write(header.data(), 80);
  // Must equal the number of facets the loop writes: 250 slices and 201 stacks give 2 * 250 * 200
  // = 100000.
  const auto count = static_cast<std::uint32_t>(2 * slices * (stacks - 1));
  out.write(reinterpret_cast<const char*>(&count), 4);
  const auto facet = [&](const std::array<double, 3>& a, const std::array<double, 3>& b,
                         const std::array<double, 3>& c) {
    for (int k = 0; k < 3; ++k) put_float(out, 0.0);
    for (const auto& p : {a, b, c})
      for (double v : p) put_float(out, v);
    out.write("\0\0", 2);
  };
  for (int stack = 0; stack < stacks; ++stack)
    for (int slice = 0; slice < slices; ++slice) {
      const auto p00 = at(stack, slice), p01 = at(stack, slice + 1);
      const auto p10 = at(stack + 1, slice), p11 = at(stack + 1, slice + 1);
      // In the first stack p00 and p01 are both the pole, in the last p10 and p11 are; the
      // triangle that would collapse is left out.
      if (stack > 0) facet(p00, p10, p01);
      if (stack < stacks - 1) facet(p01, p10, p11);
    }
  return path.string();
}

}  // namespace corvalen::bench
