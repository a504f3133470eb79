#pragma once
// The solids of a shape read from a STEP or BREP file, which is all that becomes the body: a closed
// shell outside any solid becomes a solid; open shells, loose faces, edges and vertices, and solids
// whose shells do not close are left out with a note, or refused when nothing else is there.
// A body that fails the kernel's validity check is kept as it is, with a note that says so.
#include <functional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/kernel/shape_io.h"

namespace corvalen::kernel {

// The shape when it holds only solids that face outward (as it was read); else one solid or a
// compound of the solids, each turned to face outward. `format` names the file's kind ("STEP");
// `beside_check` (shape_io.h) runs on the shape kept as read, beside the solids' classification and
// the validity check, when `read_copy` gives a detached copy of `shape` (a new one at each call) for
// them to run on; without it the work is left undone. Kernel work: run it guarded.
ShapeRead solids_only(const TopoDS_Shape& shape, const std::string& format, const std::string& path,
                      const ShapeWork& beside_check, const std::function<TopoDS_Shape()>& read_copy = {});

}  // namespace corvalen::kernel
