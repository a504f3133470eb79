// Checked adds and edits of features, names for new features and lookups by id.
#include <set>

#include "core/document/document.h"
#include "core/features/modeling_context.h"

namespace corvalen {

int Document::feature_index(const std::string& feature_id) const {
  for (std::size_t i = 0; i < features.size(); ++i)
    if (features[i]->feature_id == feature_id) return static_cast<int>(i);
  return -1;
}

std::string Document::unique_name(const std::string& prefix) const {
  std::set<std::string> taken;
  for (const auto& feature : features) taken.insert(feature->name);
  for (const auto& entry : sketches) taken.insert(entry.first);
  for (const auto& entry : construction_planes) taken.insert(entry.first);
  // The loop ends because `taken` is finite: with "Box 1" and "Box 3" taken, the prefix "Box"
  // gives "Box 2".
  for (int n = 1;; ++n) {
    std::string name = prefix + " " + std::to_string(n);
    if (taken.count(name) == 0) return name;
  }
}

FeatureChange Document::add_feature_checked(std::unique_ptr<BaseFeature> feature) {
  BaseFeature& added = add_feature(std::move(feature));
  FeatureChange change;
  if (added.error_message.empty()) return change;
  // Copied out before the removal, which destroys the feature that `added` refers to.
  change.error = added.error_message;
  remove_feature(added.feature_id);
  return change;
}

std::string Document::evaluate_through(int index) {
  if (index < 0 || index >= static_cast<int>(features.size())) return {};
  std::vector<std::string> messages;
  // The run below rewrites the error_message of features 0 to index, so the messages are saved
  // first; the one at index is not put back, since the new message is the result.
  for (int i = 0; i <= index; ++i) messages.push_back(features[static_cast<std::size_t>(i)]->error_message);
  ModelingContext context;
  run_features(context, 0, index + 1, false);
  const std::string error = features[static_cast<std::size_t>(index)]->error_message;
  for (int i = 0; i < index; ++i)
    features[static_cast<std::size_t>(i)]->error_message = messages[static_cast<std::size_t>(i)];
  return error;
}

FeatureChange Document::edit_feature(const std::string& feature_id, const Value& values) {
  FeatureChange change;
  const int index = feature_index(feature_id);
  if (index < 0) {
    change.found = false;
    return change;
  }
  BaseFeature& feature = *features[static_cast<std::size_t>(index)];
  // A full copy, so restoring it also drops the keys the merge added.
  const Value saved = feature.parameters;
  const std::string saved_error = feature.error_message;
  if (values.is_object()) {
    Value& parameters = feature.edit_parameters();
    for (const auto& [key, value] : values.items()) parameters[key] = value;
  }
  recompute();
  // The recompute stops at the marker: with timeline_index 3 it runs features 0 to 2, so an edit
  // at index 3 needs a run of its own.
  change.error = index < timeline_index ? feature.error_message : evaluate_through(index);
  if (!change.error.empty()) {
    feature.edit_parameters() = saved;
    recompute();
    // The second recompute does not reach a feature at or past the marker, so the message
    // evaluate_through left there is replaced by hand.
    if (index >= timeline_index) feature.error_message = saved_error;
  }
  return change;
}

}  // namespace corvalen
