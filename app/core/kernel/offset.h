#pragma once
// Hollowing a solid inward into a wall of constant thickness.
#include <optional>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// The solid hollowed inward by the thickness: with the opening face removed (an open shell), or
// closed (the outer skin plus the reversed inner offset skin around a void). Null on failure.
TopoDS_Shape hollow(const TopoDS_Shape& solid, double thickness, const std::optional<TopoDS_Face>& opening);

}  // namespace corvalen::kernel
