#pragma once
// STL meshes, ASCII or binary, parsed from the file's bytes. Corners closer than the welding tolerance
// share one node; facets without area and repeated facets are dropped.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::kernel {

struct StlMesh {
  std::vector<std::array<double, 3>> nodes;
  std::vector<std::array<int, 3>> triangles;  // node indices; no triangle repeats a node or another triangle
};

// Whether the facet's area is negligible beside its longest edge (collinear or repeated corners), at
// every model size.
bool facet_without_area(const std::array<double, 3>& a, const std::array<double, 3>& b,
                        const std::array<double, 3>& c);

struct StlParse {
  std::optional<StlMesh> mesh;
  std::string failure;  // without a mesh: one sentence saying why the bytes are not STL
};

// The mesh, or none when the bytes are neither well-formed ASCII nor binary STL or a coordinate is not
// finite. A well-formed file whose facets all lack area gives a mesh without triangles.
StlParse parse_stl(std::string_view bytes);

}  // namespace corvalen::kernel
