#pragma once
// A cut near a few of many holes: the kernel cuts the body with the holes far from the tool set
// aside, and they are put back into the result. The kernel's cut costs what the faces it reads
// hold, so a plate's thousandth hole then costs about what its tenth did.
#include <optional>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// body - tool for a one-shell solid whose flat faces hold many inner wires, when at least a few
// of them bound holes that lie well away from the tool. nullopt when that does not apply, or when
// the kernel's cut or the result put together fails a check: the caller then cuts the whole body.
std::optional<TopoDS_Shape> cut_away_from_holes(const TopoDS_Shape& body, const TopoDS_Shape& tool);

}  // namespace corvalen::kernel
