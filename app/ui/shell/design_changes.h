#pragma once
// Whether the design differs from what was last saved, opened or started, and the question asked
// before such a design is replaced or closed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "core/document/document.h"
#include "ui/dialogs.h"

namespace corvalen::ui {

// Compares the design with what it held when it was last marked unchanged: its name, its marker and
// each feature as the project file stores it, so a change that is undone (the marker rolled back to
// where it was) leaves no change behind. Nothing is compared while the design has notified no change
// since it was marked, nor again until it notifies the next one.
class DesignChanges {
 public:
  void mark_unchanged(const Document& document);
  bool has_changes(const Document& document) const;

 private:
  struct Feature {
    std::string feature_id;
    std::string name;
    FeatureType feature_type;
    bool suppressed;
    Value parameters;
  };
  struct Snapshot {
    std::string name;
    int timeline_index = 0;
    std::vector<Feature> features;
  };
  bool differs(const Document& document) const;

  std::optional<Snapshot> unchanged_;  // absent: never marked
  std::uint64_t unchanged_count_ = 0;  // the design's change count when it was marked
  mutable std::optional<std::pair<std::uint64_t, bool>> last_answer_;  // change count, changed
};

// "Unsaved Changes": Save, Discard or Cancel, Save by default. `design_label` names the design
// (its file name, or its name while it has no file); with `open_sketch` the text names the sketch
// being drawn, which Save finishes first.
MessageRequest unsaved_changes_request(const QString& design_label, bool open_sketch = false);

// "Cancel Sketch": Discard or Cancel (keep drawing), Cancel by default.
MessageRequest cancel_sketch_request();

}  // namespace corvalen::ui
