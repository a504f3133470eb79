#pragma once
// Whether a modelling step left faces or edges that the same-domain clean-up would merge.
#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// False only when nothing that `after` does not share with `before` could be merged: no face new
// to `after` borders a face that may lie on the same surface, and no vertex of such a face joins
// exactly two edges that may lie on the same curve. When `before` itself holds nothing to merge, a
// false answer means the clean-up would leave `after` as it is.
bool may_merge_after_change(const TopoDS_Shape& before, const TopoDS_Shape& after);

}  // namespace corvalen::kernel
