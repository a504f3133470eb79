/*
 * Decides whether a feature's kept result can stand in for computing it, and works out what a
 * computation wrote so that it can be written again. An EffectRecorder is built on the context
 * before a feature runs; its finish then compares the context with that state, by shape identity
 * for bodies and by revision for the other maps. The effects are kept in a step under the
 * feature's id, and that step is reusable while the feature's inputs and a fresh stamp of its
 * reads both match.
 */
#include "core/document/recompute_cache.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace corvalen {
namespace {

void append_file_stamp(std::string& out, const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // Both calls report through the same error code, so a failure of either ends in ":missing" below
  // rather than an exception. A file that appears later then gives a different stamp.
  const auto time = error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  out += '\x1f';
  out += path;
  if (error) {
    out += ":missing";
    return;
  }
  out += ':' + std::to_string(size) + ':' + std::to_string(time.time_since_epoch().count());
}

// Searches nested objects and arrays too, but a string counts as a path only directly under one of
// the two keys; a string in an array gets no stamp.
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

// Whether removing `removed` from the keys before and then storing `stored` (a new key goes to the
// end) gives the keys after, in their order.
template <class V>
bool replays_in_order(const std::vector<std::string>& before, const MapWrites<V>& writes,
                      const std::vector<std::string>& after) {
  // Example: before A, B, C with B removed and D stored gives A, C, D. A key stored again keeps
  // its old place, so a feature that erased A and added it back, leaving B, C, A, fails the
  // comparison.
  const std::unordered_set<std::string> removed(writes.removed.begin(), writes.removed.end());
  std::vector<std::string> keys;
  std::unordered_set<std::string> present;
  for (const std::string& key : before)
    if (removed.count(key) == 0 && present.insert(key).second) keys.push_back(key);
  for (const auto& entry : writes.stored)
    if (present.insert(std::get<0>(entry)).second) keys.push_back(std::get<0>(entry));
  return keys == after;
}

// The writes into a map whose values carry no identity of their own beside their revision: every
// entry given a revision after `since` (and kept by `counts`) is stored, every key before that is
// gone (among those `counts` keeps) is removed.
template <class V, class Counts>
std::optional<MapWrites<V>> writes_since(const std::vector<std::string>& before, std::uint64_t since,
                                         const OrderedMap<V>& after, Counts counts,
                                         std::vector<std::string>& made) {
  MapWrites<V> writes;
  std::vector<std::string> after_keys;
  std::unordered_set<std::string> was(before.begin(), before.end());
  for (std::size_t i = 0; i < after.size(); ++i) {
    const auto& [key, value] = after.entries()[i];
    // Entries `counts` rejects stay out of after_keys as well, so the order check compares like
    // with like; `before` has to be filtered by the same rule.
    if (!counts(value)) continue;
    after_keys.push_back(key);
    if (after.revision_at(i) <= since) continue;
    writes.stored.emplace_back(key, value, after.revision_at(i));
    // An overwritten entry is stored but not listed as made; only a key that was absent before is
    // new.
    if (was.count(key) == 0) made.push_back(key);
  }
  const std::unordered_set<std::string> now(after_keys.begin(), after_keys.end());
  for (const std::string& key : before)
    if (now.count(key) == 0) writes.removed.push_back(key);
  if (!replays_in_order(before, writes, after_keys)) return std::nullopt;
  return writes;
}

template <class V, class Counts>
std::vector<std::string> keys_of(const OrderedMap<V>& map, Counts counts) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map)
    if (counts(value)) keys.push_back(key);
  return keys;
}

constexpr auto kEvery = [](const auto&) { return true; };
// Used both when the recorder is built and when it finishes; with different filters, surface
// records would look like entries the feature added or removed.
constexpr auto kSketchRecords = [](const SketchRecord& record) { return !record.is_body_surface; };

}  // namespace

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
  // The parameters hold just the path, so a file edited on disk would leave the bytes above
  // unchanged; the stamp makes the inputs differ.
  append_file_stamps(out, feature.parameters);
  return out;
}

// The stored revisions are written back along with the values, because read_stamp puts a sketch's
// revision into the stamp: a later feature reading a replayed sketch can then still match its own
// kept step.
void FeatureEffects::apply(ModelingContext& context) const {
  bodies.apply(context.bodies);
  sketches.apply(context.sketches);
  planes.apply(context.planes);
  construction_planes.apply(context.construction_planes);
}

// Has to be built before the feature runs: the latest revisions taken here are the line between
// old entries and the feature's writes, and a write made earlier would be missed by finish.
EffectRecorder::EffectRecorder(const ModelingContext& context)
    : bodies_(context.bodies.entries()),
      sketch_keys_(keys_of(context.sketches, kSketchRecords)),
      plane_keys_(context.planes.keys()),
      construction_plane_keys_(context.construction_planes.keys()),
      sketch_revision_(OrderedMap<SketchRecord>::latest_revision()),
      plane_revision_(OrderedMap<gp_Ax3>::latest_revision()),
      construction_plane_revision_(OrderedMap<Value>::latest_revision()) {}

std::optional<FeatureEffects> EffectRecorder::finish(const ModelingContext& context) const {
  FeatureEffects effects;
  // Bodies by shape identity: a failed feature puts back the very shapes it found.
  std::unordered_map<std::string, const TopoDS_Shape*> before;
  std::vector<std::string> before_keys;
  for (const auto& [name, shape] : bodies_) {
    // Points into bodies_, which this const method leaves alone, so the pointers hold for the
    // whole comparison.
    before.emplace(name, &shape);
    before_keys.push_back(name);
  }
  std::unordered_set<std::string> now;
  for (std::size_t i = 0; i < context.bodies.size(); ++i) {
    const auto& [name, shape] = context.bodies.entries()[i];
    now.insert(name);
    auto found = before.find(name);
    // IsEqual compares identity, not geometry: a rebuilt body with the same dimensions counts as
    // written.
    if (found != before.end() && found->second->IsEqual(shape)) continue;
    effects.bodies.stored.emplace_back(name, shape, context.bodies.revision_at(i));
    if (found == before.end()) effects.made.push_back(name);
  }
  for (const std::string& name : before_keys)
    if (now.count(name) == 0) effects.bodies.removed.push_back(name);
  if (!replays_in_order(before_keys, effects.bodies, context.bodies.keys())) return std::nullopt;

  auto sketches = writes_since(sketch_keys_, sketch_revision_, context.sketches, kSketchRecords, effects.made);
  std::vector<std::string> unnamed;  // a plane is made and named as a construction plane
  auto planes = writes_since(plane_keys_, plane_revision_, context.planes, kEvery, unnamed);
  auto construction = writes_since(construction_plane_keys_, construction_plane_revision_,
                                   context.construction_planes, kEvery, effects.made);
  // One map that cannot be replayed in order discards the effects of all four, so no partial
  // result is returned.
  if (!sketches || !planes || !construction) return std::nullopt;
  effects.sketches = std::move(*sketches);
  effects.planes = std::move(*planes);
  effects.construction_planes = std::move(*construction);
  return effects;
}

// The stamp is taken from the step's kept reads, which is sound because the inputs, parameters
// included, were found equal first. The cheaper lookup and input check also spare the stamp when
// they fail.
const FeatureStep* RecomputeCache::reusable(const BaseFeature& feature, const ModelingContext& context) const {
  const FeatureStep* step = find(feature.feature_id);
  if (!step || step->inputs != feature_inputs(feature)) return nullptr;
  return step->stamp == read_stamp(step->reads, context) ? step : nullptr;
}

// The pointer refers to the entry inside the map: it dangles once that step is forgotten, dropped
// or cleared, and keeping a new step for the same id changes what it shows.
const FeatureStep* RecomputeCache::find(const std::string& feature_id) const {
  auto it = steps_.find(feature_id);
  return it == steps_.end() ? nullptr : &it->second;
}

void RecomputeCache::keep(const std::string& feature_id, FeatureStep step) {
  steps_.insert_or_assign(feature_id, std::move(step));
}

void RecomputeCache::forget(const std::string& feature_id) { steps_.erase(feature_id); }

// Goes by id alone, so a step stays while its feature is in the list, even if its inputs have
// changed since; reusable checks those.
void RecomputeCache::keep_only(const std::vector<std::unique_ptr<BaseFeature>>& features) {
  std::unordered_set<std::string> ids;
  for (const auto& feature : features) ids.insert(feature->feature_id);
  std::erase_if(steps_, [&](const auto& entry) { return ids.count(entry.first) == 0; });
}

// Scans the stored bodies of every step; name and shape identity must both match, so the same
// shape kept under another name does not count.
bool RecomputeCache::holds_body(const std::string& name, const TopoDS_Shape& shape) const {
  for (const auto& entry : steps_)
    for (const auto& [body, kept, revision] : entry.second.effects.bodies.stored)
      if (body == name && kept.IsEqual(shape)) return true;
  return false;
}

void RecomputeCache::clear() { steps_.clear(); }

}  // namespace corvalen
