#pragma once
// A polyline in model space (millimetres), as display meshes and edge projections carry it.
#include <array>
#include <vector>

namespace corvalen {

using Polyline = std::vector<std::array<float, 3>>;

}  // namespace corvalen
