#pragma once
// A confirmed form's parameter map turned into the new feature it asks for, with its success line.
#include <memory>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/value.h"

namespace corvalen::ui {

struct NewFeature {
  std::unique_ptr<BaseFeature> feature;  // null: the tool makes no feature
  std::string success_message;
  bool zoom_fit = false;
  bool keep_edge_picker_on_error = false;
  std::vector<std::string> consumed_sketches;  // sketch records hidden after a success
};

// The feature for `tool` ("extrude", "box", ... "offset_plane") named with the lowest free number, its
// values read from `map` with the command defaults; `construction_ref` is the plane record picked for a
// construction plane, or null.
NewFeature build_new_feature(const std::string& tool, const Value& map, const Document& document,
                             const Value& construction_ref = Value());

// "Cannot Apply Extrude", "Cannot Apply Plane": the kind's value with blanks for underscores, words capitalised.
std::string cannot_apply_title(FeatureType type);

// "+25.0", "-10.0": a sign and one decimal.
std::string signed_one_decimal(double value);

}  // namespace corvalen::ui
