#include "ui/shell/feature_edit_values.h"

namespace corvalen::ui {

Value feature_edit_values(const BaseFeature& feature, const Value& form_map) {
  Value values = form_map.is_object() ? form_map : Value::object();
  for (const char* label : {"face_desc", "open_face_desc"}) {
    const auto it = values.find(label);
    if (it != values.end() && it->is_string() && it->get_ref<const std::string&>().empty() &&
        !feature.parameters.contains(label))
      values.erase(it);
  }
  if (feature.feature_type == FeatureType::PLANE && values.contains("reference_plane") &&
      values["reference_plane"] != feature.parameters.value("reference_plane", Value()))
    values["reference_data"] = nullptr;
  return values;
}

}  // namespace corvalen::ui
