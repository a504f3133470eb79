#pragma once
// Reaches an inspector's form widgets, frame and picked state, for tests that drive a form's widgets
// as a user does and read what it shows. Each takes the panel or a pointer to it.
#include "ui/panels/feature_inspector_panel.h"

namespace corvalen::ui {

class InspectorProbe {
 public:
  static FormFields& fields(FeatureInspectorPanel& panel) { return panel; }
  static InspectorFrame& frame(FeatureInspectorPanel& panel) { return panel; }
  static InspectorState& state(FeatureInspectorPanel& panel) { return panel; }
  static const FormFields& fields(const FeatureInspectorPanel& panel) { return panel; }
  static const InspectorFrame& frame(const FeatureInspectorPanel& panel) { return panel; }
  static const InspectorState& state(const FeatureInspectorPanel& panel) { return panel; }
};

inline FormFields& fields_of(FeatureInspectorPanel& panel) { return InspectorProbe::fields(panel); }
inline FormFields& fields_of(FeatureInspectorPanel* panel) { return InspectorProbe::fields(*panel); }
inline const FormFields& fields_of(const FeatureInspectorPanel& panel) { return InspectorProbe::fields(panel); }
inline InspectorFrame& frame_of(FeatureInspectorPanel& panel) { return InspectorProbe::frame(panel); }
inline InspectorFrame& frame_of(FeatureInspectorPanel* panel) { return InspectorProbe::frame(*panel); }
inline const InspectorFrame& frame_of(const FeatureInspectorPanel& panel) { return InspectorProbe::frame(panel); }
inline InspectorState& state_of(FeatureInspectorPanel& panel) { return InspectorProbe::state(panel); }
inline InspectorState& state_of(FeatureInspectorPanel* panel) { return InspectorProbe::state(*panel); }
inline const InspectorState& state_of(const FeatureInspectorPanel& panel) { return InspectorProbe::state(panel); }

}  // namespace corvalen::ui
