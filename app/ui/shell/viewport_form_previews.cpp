/*
 * Clears the viewport's extrude arrow and hole preview, calling the viewport only when the one in
 * question is currently set.
 */
#include "ui/shell/viewport_form_previews.h"

#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

void ViewportFormPreviews::drop_extrude_arrow() {
  if (viewport_.solid_preview().extrude_gizmo.visible) viewport_.hide_extrude_arrow();
}

void ViewportFormPreviews::drop_hole_preview() {
  if (!viewport_.solid_preview().hole_preview_params.is_null()) viewport_.set_hole_preview(Value());
}

}  // namespace corvalen::ui
