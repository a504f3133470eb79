#include "core/document/feature_dependants.h"

#include <optional>
#include <string>

namespace corvalen {
namespace {

// What the feature adds to the design, as the last recompute that ran it found; for a feature no
// recompute ran yet (past the marker), the sketch or plane of its name and the new body it names.
std::vector<std::string> names_made_by(const Document& document, int index) {
  const BaseFeature& feature = *document.features[static_cast<std::size_t>(index)];
  if (std::optional<std::vector<std::string>> made = document.names_made_by(feature.feature_id)) return *made;
  const Value& p = feature.parameters;
  switch (feature.feature_type) {
    case FeatureType::SKETCH:
    case FeatureType::PLANE: return {feature.name};
    case FeatureType::BOX:
    case FeatureType::CYLINDER:
    case FeatureType::SPHERE:
    case FeatureType::IMPORT: return {get_string(p, "body_name")};
    default: return {get_string(p, "operation") == "New Body" ? get_string(p, "target_body") : std::string()};
  }
}

bool reads_name(const std::string& text, const std::string& name) {
  return text == name || (text.size() > name.size() + 1 && text.starts_with(name) && text[name.size()] == ':');
}

bool names_any(const Value& value, const std::vector<std::string>& names) {
  if (value.is_string()) {
    for (const std::string& name : names)
      if (reads_name(value.get_ref<const std::string&>(), name)) return true;
    return false;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items())
      if (key != "entities" && names_any(item, names)) return true;
    return false;
  }
  if (value.is_array()) {
    for (const auto& item : value)
      if (names_any(item, names)) return true;
  }
  return false;
}

}  // namespace

std::vector<int> dependant_features(const Document& document, int index) {
  std::vector<int> readers;
  if (index < 0 || index >= static_cast<int>(document.features.size())) return readers;
  std::vector<std::string> made = names_made_by(document, index);
  std::erase(made, std::string());
  if (made.empty()) return readers;
  for (int i = index + 1; i < static_cast<int>(document.features.size()); ++i)
    if (names_any(document.features[static_cast<std::size_t>(i)]->parameters, made)) readers.push_back(i);
  return readers;
}

}  // namespace corvalen
