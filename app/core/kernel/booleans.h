#pragma once
// Boolean operations on solids, with the clean-up of coplanar faces that every feature expects.
#include <vector>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

enum class BooleanOp { Fuse, Cut, Common };

// a (op) b, same-domain faces and edges merged. Throws Standard_Failure when the kernel fails.
TopoDS_Shape boolean(BooleanOp op, const TopoDS_Shape& a, const TopoDS_Shape& b);

// The union of all the shapes in one operation, same-domain faces and edges merged; the shape
// itself for one. Throws Standard_Failure when the kernel fails.
TopoDS_Shape fuse_all(const std::vector<TopoDS_Shape>& shapes);

// Merges coplanar faces and collinear edges left by a modelling step.
TopoDS_Shape clean(const TopoDS_Shape& shape);

// True when the shape holds no solid with volume, or fails the validity check.
bool is_empty_or_invalid(const TopoDS_Shape& shape);
// The same for a shape an operation made from `source`: only what it changed is checked again.
bool is_empty_or_invalid(const TopoDS_Shape& shape, const TopoDS_Shape& source);

// Number of solids in the shape.
int solid_count(const TopoDS_Shape& shape);

}  // namespace corvalen::kernel
