#pragma once
// STL meshes, ASCII or binary, parsed from the file's bytes. Coincident corners share one node.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace corvalen::kernel {

struct StlMesh {
  std::vector<std::array<double, 3>> nodes;
  std::vector<std::array<int, 3>> triangles;  // node indices; no triangle repeats a node
};

// The mesh, or nullopt when the bytes are neither well-formed ASCII nor binary STL, a coordinate
// is not finite, or no triangle is left.
std::optional<StlMesh> parse_stl(std::string_view bytes);

}  // namespace corvalen::kernel
