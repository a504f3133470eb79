#pragma once
// What a confirmed edit form writes into the feature it edits.
#include "core/features/base_feature.h"
#include "core/value.h"

namespace corvalen::ui {

// The form's map as it merges into `feature`'s parameters, less an empty face label ("face_desc",
// "open_face_desc") that the feature does not hold, so that OK on a form left as it opened changes
// nothing. A construction plane whose reference was chosen anew in the list drops the plane record
// picked when it was made ("reference_data" null).
Value feature_edit_values(const BaseFeature& feature, const Value& form_map);

}  // namespace corvalen::ui
