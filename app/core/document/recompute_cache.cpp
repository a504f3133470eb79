#include "core/document/recompute_cache.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>


namespace corvalen {
namespace {

// Checkpoints: every 16th step (in long histories further apart, so that at most 32 are spaced
// out and keeping them costs in proportion to the history), and the last three active ones
// (editing the last feature and moving the marker one step then start from a kept state).
constexpr int kCheckpointSpacing = 16;
constexpr int kSpacedCheckpoints = 32;
constexpr int kTrailingCheckpoints = 3;

void append_file_stamp(std::string& out, const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const auto time = error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  out += '\x1f';
  out += path;
  if (error) {
    out += ":missing";
    return;
  }
  out += ':' + std::to_string(size) + ':' + std::to_string(time.time_since_epoch().count());
}

void append_file_stamps(std::string& out, const Value& value) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if ((key == "filepath" || key == "file_path") && item.is_string())
        append_file_stamp(out, item.get_ref<const std::string&>());
      else
        append_file_stamps(out, item);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) append_file_stamps(out, item);
  }
}

}  // namespace

ContextState ContextState::capture(const ModelingContext& context) {
  ContextState state;
  state.bodies = context.bodies;
  for (const auto& [key, record] : context.sketches)
    if (!record.is_body_surface) state.sketches.set(key, record);
  state.planes = context.planes;
  state.construction_planes = context.construction_planes;
  return state;
}

void ContextState::restore_into(ModelingContext& context) const {
  context.bodies = bodies;
  context.sketches = sketches;
  context.planes = planes;
  context.construction_planes = construction_planes;
  context.forget_registered_surfaces();
}

std::string feature_inputs(const BaseFeature& feature) {
  std::string out = feature.feature_id;
  out += '\x1e';
  out += feature_type_value(feature.feature_type);
  out += '\x1e';
  out += feature.name;
  out += '\x1e';
  // CBOR keeps every value and type exactly and takes strings as bytes (a text dump throws on a
  // string that is not UTF-8).
  const std::vector<std::uint8_t> parameters = Value::to_cbor(feature.parameters);
  out.append(parameters.begin(), parameters.end());
  append_file_stamps(out, feature.parameters);
  return out;
}

bool RecomputeCache::is_checkpoint(int index, int active) {
  const int spacing = std::max(kCheckpointSpacing, active / kSpacedCheckpoints);
  return index % spacing == spacing - 1 || index >= active - kTrailingCheckpoints;
}

int RecomputeCache::prepare(const std::vector<std::unique_ptr<BaseFeature>>& features, int active,
                            ModelingContext& context) {
  // The leading steps whose inputs are unchanged stay valid; the rest describe another history.
  std::size_t valid = 0;
  while (valid < steps_.size() && valid < features.size() && steps_[valid].inputs == feature_inputs(*features[valid]))
    ++valid;
  steps_.resize(valid);

  int start = 0;
  for (int i = std::min(static_cast<int>(valid), active) - 1; i >= 0; --i) {
    if (steps_[static_cast<std::size_t>(i)].after) {
      steps_[static_cast<std::size_t>(i)].after->restore_into(context);
      start = i + 1;
      break;
    }
  }
  for (int i = 0; i < start; ++i) features[static_cast<std::size_t>(i)]->error_message = steps_[static_cast<std::size_t>(i)].error_message;
  return start;
}

void RecomputeCache::record(int index, const BaseFeature& feature, const ModelingContext& context, int active) {
  const auto at = static_cast<std::size_t>(index);
  if (steps_.size() <= at) steps_.resize(at + 1);
  FeatureStep& step = steps_[at];
  step.inputs = feature_inputs(feature);
  step.error_message = feature.error_message;
  step.after.reset();
  if (is_checkpoint(index, active)) step.after = ContextState::capture(context);
}

void RecomputeCache::clear() {
  steps_.clear();
}

}  // namespace corvalen
