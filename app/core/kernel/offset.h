#pragma once
// Hollowing a solid inward into a wall of constant thickness.
#include <chrono>
#include <optional>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "core/kernel/bounded_run.h"

namespace corvalen::kernel {

// How long the kernel may take to hollow one solid: its offset loops without end on some bodies.
inline constexpr std::chrono::seconds kHollowTimeLimit{10};

// The solid hollowed inward by the thickness: with the opening face removed (an open shell), or
// closed (the outer skin plus the reversed inner offset skin around a void). A null shape on
// failure, and out_of_time when the kernel did not finish within kHollowTimeLimit.
BoundedShape hollow(const TopoDS_Shape& solid, double thickness, const std::optional<TopoDS_Face>& opening);

}  // namespace corvalen::kernel
