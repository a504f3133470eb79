#pragma once
// What the inspector drops in the viewport when the form that owns a preview is replaced (the extrude
// arrow and the hole preview) or closed (the hole preview). The main window supplies it.
namespace corvalen::ui {

class FormPreviews {
 public:
  virtual ~FormPreviews() = default;
  virtual void drop_extrude_arrow() = 0;
  virtual void drop_hole_preview() = 0;
};

}  // namespace corvalen::ui
