#pragma once
// The inspector's previews as the viewport shows them: the extrude arrow and the hole preview.
#include "ui/panels/forms/form_previews.h"

namespace corvalen::ui {

class Viewport3D;

class ViewportFormPreviews : public FormPreviews {
 public:
  explicit ViewportFormPreviews(Viewport3D& viewport) : viewport_(viewport) {}
  void drop_extrude_arrow() override;
  void drop_hole_preview() override;

 private:
  Viewport3D& viewport_;
};

}  // namespace corvalen::ui
