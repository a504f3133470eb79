#include "ui/shell/viewport_form_previews.h"

#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

void ViewportFormPreviews::drop_extrude_arrow() {
  if (!viewport_.extrude_gizmo.visible) return;
  viewport_.extrude_gizmo.set_active(false);
  viewport_.update();
}

void ViewportFormPreviews::drop_hole_preview() {
  if (viewport_.hole_preview_params.is_null()) return;
  viewport_.hole_preview_params = Value();
  viewport_.update();
}

}  // namespace corvalen::ui
