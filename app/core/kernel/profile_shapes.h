#pragma once
// Queries on profiles (faces, wires or edges) that the profile features build from.
#include <optional>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

namespace corvalen::kernel {

// A null shape, or a compound without any sub-shape.
bool is_null_or_empty(const TopoDS_Shape& shape);

bool has_faces(const TopoDS_Shape& shape);

// The curve a sweep follows: the first face's outer wire, else the first wire, else the first
// edge as a wire; nullopt when the shape holds no curve.
std::optional<TopoDS_Wire> first_curve(const TopoDS_Shape& shape);

// What a loft passes through for one profile: the curve of first_curve, else the first vertex;
// a null shape when there is neither.
TopoDS_Shape loft_section(const TopoDS_Shape& profile);

}  // namespace corvalen::kernel
