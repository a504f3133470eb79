#pragma once
// How often closed outlines cross or touch each other, counted cheaply before the kernel cuts the
// plane along them: that cut costs far more than linearly in the crossings.
#include <cstddef>
#include <vector>

#include <TopoDS_Edge.hxx>

namespace corvalen::kernel {

// The crossings of the outlines' edges (curves taken as short chords; neighbouring chords, which
// share an end, do not count), counted up to `limit` + 1: more than `limit` is all the answer says.
std::size_t count_crossings(const std::vector<std::vector<TopoDS_Edge>>& outlines, std::size_t limit);

}  // namespace corvalen::kernel
