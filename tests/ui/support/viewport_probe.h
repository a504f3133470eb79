#pragma once
// Sets a viewport's state up directly, for tests of what it draws and does from a given hover, pick
// or camera, without moving the mouse there first.
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

class ViewportProbe {
 public:
  static ViewCamera& camera(Viewport3D& viewport) { return viewport.camera_; }
  static HoverAndSelection& picks(Viewport3D& viewport) { return viewport.picks_; }
  static SketchSession& sketch_session(Viewport3D& viewport) { return viewport.sketch_; }
  static SolidCommandPreview& solid_preview(Viewport3D& viewport) { return viewport.preview_; }
  static Document* document(Viewport3D& viewport) { return viewport.document_; }
};

}  // namespace corvalen::ui
