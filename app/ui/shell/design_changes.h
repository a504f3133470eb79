#pragma once
// Whether the design differs from what was last saved, opened or started, and the question asked
// before such a design is replaced or closed.
#include <optional>
#include <string>

#include <QString>

#include "core/document/document.h"
#include "ui/dialogs.h"

namespace corvalen::ui {

// Compares the design's project-file text with the text it had when it was last marked unchanged,
// so a change that is undone (the marker rolled back to where it was) leaves no change behind.
class DesignChanges {
 public:
  void mark_unchanged(const Document& document);
  bool has_changes(const Document& document) const;

 private:
  std::optional<std::string> unchanged_text_;  // absent: the design could not be written as text
};

// "Unsaved Changes": Save, Discard or Cancel, Save by default. `design_label` names the design
// (its file name, or its name while it has no file); with `open_sketch` the text names the sketch
// being drawn, which Save finishes first.
MessageRequest unsaved_changes_request(const QString& design_label, bool open_sketch = false);

// "Cancel Sketch": Discard or Cancel (keep drawing), Cancel by default.
MessageRequest cancel_sketch_request();

}  // namespace corvalen::ui
