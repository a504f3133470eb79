#pragma once
// The validity check of a shape made from a valid one, paid only for what the operation changed.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// True when `after` passes the checks that a full validity check makes on what differs from
// `before`, which must itself have passed the full check. Faces kept from `before` are not checked
// again. A changed face that took the place of a face of `before` on the same surface is checked
// on its new wires and the old wires near them, the old wires having been checked against one
// another already; any other changed face is checked whole. Shells and solids are checked whole.
// A false answer may be a false alarm: confirm it with the full check.
bool passes_change_check(const TopoDS_Shape& before, const TopoDS_Shape& after);

}  // namespace corvalen::kernel
