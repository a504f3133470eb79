/*
 * Turns an edit form's map into the values to merge into a feature, adjusting a copy so that
 * neither the form's map nor the feature is altered.
 */
#include "ui/shell/feature_edit_values.h"

#include <string>

#include "core/features/plane_feature.h"
#include "ui/panels/forms/form_rows.h"

namespace corvalen::ui {

Value feature_edit_values(const BaseFeature& feature, const Value& form_map) {
  // A map that is not an object becomes an empty one, so the lookups below have an object to
  // search.
  Value values = form_map.is_object() ? form_map : Value::object();
  for (const std::string_view label : {HOLE_FACE_DESC_KEY, SHELL_FACE_DESC_KEY}) {
    const auto it = values.find(label);
    // The string test must precede get_ref, which demands that type. An empty label stays when the
    // feature already holds the key, so clearing a label still reaches the feature.
    if (it != values.end() && it->is_string() && it->get_ref<const std::string&>().empty() &&
        !feature.parameters.contains(label))
      values.erase(it);
  }
  const std::string reference(key_of(&PlaneParams::reference_plane));
  // A feature without a stored reference compares as null, so any other value from the form counts
  // as a new choice.
  if (feature.feature_type == FeatureType::PLANE && values.contains(reference) &&
      values[reference] != feature.parameters.value(reference, Value()))
    values[std::string(key_of(&PlaneParams::reference_data))] = nullptr;
  return values;
}

}  // namespace corvalen::ui
