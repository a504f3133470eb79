#pragma once
// The planes the sketch command offers: the origin planes, the construction planes and the planar
// body faces, each as a plane record.
#include <cstddef>
#include <ostream>
#include <vector>

#include "core/document/document.h"
#include "core/value.h"

namespace corvalen::ui {

inline constexpr std::size_t kMaxFaceOptionsPerBody = 200;

// Origin planes, then the document's construction planes in order, then each body's planar faces in
// the kernel's face order, at most kMaxFaceOptionsPerBody of a body (a body made from a mesh has a
// face per facet; those past the first are picked on the model). Face options carry no body name,
// face index or boundary, so a sketch started from one projects no edges. A body whose faces cannot
// be listed keeps the options it gave so far and writes one line to `log`.
std::vector<Value> sketch_plane_options(const Document& document, std::ostream& log);

}  // namespace corvalen::ui
