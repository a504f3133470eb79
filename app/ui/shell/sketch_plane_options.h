#pragma once
// The planes the sketch command offers: the origin planes, the construction planes and every
// planar body face, each as a plane record.
#include <ostream>
#include <vector>

#include "core/document/document.h"
#include "core/value.h"

namespace corvalen::ui {

// Origin planes, then the document's construction planes in order, then each body's planar faces in
// the kernel's face order. Face options carry no body name, face index or boundary, so a sketch
// started from one projects no edges. A body whose faces cannot be listed keeps the options it gave
// so far and writes one line to `log`.
std::vector<Value> sketch_plane_options(const Document& document, std::ostream& log);

}  // namespace corvalen::ui
