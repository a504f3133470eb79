// Frame steps whose modules are still to come. Each definition moves to its own module (body, plane,
// grid, sketch wireframe and hole renderers; view cube) when that module is written, and this file
// then goes away.
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

void Viewport3D::render_document_sketches_3d() {}

}  // namespace corvalen::ui
