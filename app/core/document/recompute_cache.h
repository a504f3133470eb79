#pragma once
// What one recompute keeps for the next, per feature: its inputs, a stamp of what it read, what it
// wrote into the context, its error and notes. A feature whose inputs and reads are what they were
// writes the same again instead of computing.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/document/feature_reads.h"
#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"

namespace corvalen {

// A feature's inputs: its identity, kind, name and parameters, and the identity and modification
// time of every file its parameters name (read again at each recompute).
std::string feature_inputs(const BaseFeature& feature);

// The values a feature stored into one map (with the revisions they were given) and the keys it removed.
template <class V>
struct MapWrites {
  std::vector<std::string> removed;
  std::vector<std::tuple<std::string, V, std::uint64_t>> stored;
  void apply(OrderedMap<V>& map) const {
    for (const std::string& key : removed) map.erase(key);
    for (const auto& [key, value, revision] : stored) map.put(key, value, revision);
  }
};

// What a feature wrote into the context (body surface records aside: they follow from the bodies).
struct FeatureEffects {
  MapWrites<TopoDS_Shape> bodies;
  MapWrites<SketchRecord> sketches;
  MapWrites<gp_Ax3> planes;
  MapWrites<Value> construction_planes;
  std::vector<std::string> made;  // names of the bodies, sketches and construction planes it added

  void apply(ModelingContext& context) const;
};

// The context as a feature found it; `finish` tells what the feature changed since.
class EffectRecorder {
 public:
  explicit EffectRecorder(const ModelingContext& context);
  // The bodies as they were, for a failed feature to put back.
  const std::vector<OrderedMap<TopoDS_Shape>::Entry>& bodies_before() const { return bodies_; }
  // What the feature wrote; nullopt when writing it again would not give the same maps (an entry
  // moved within its map).
  std::optional<FeatureEffects> finish(const ModelingContext& context) const;

 private:
  std::vector<OrderedMap<TopoDS_Shape>::Entry> bodies_;
  std::vector<std::string> sketch_keys_;
  std::vector<std::string> plane_keys_;
  std::vector<std::string> construction_plane_keys_;
  std::uint64_t sketch_revision_;
  std::uint64_t plane_revision_;
  std::uint64_t construction_plane_revision_;
};

struct FeatureStep {
  std::string inputs;
  FeatureReads reads;
  ReadStamp stamp;
  FeatureEffects effects;
  std::string error_message;
  std::vector<std::string> notes;
};

class RecomputeCache {
 public:
  // The step kept for the feature when its inputs, and what it reads as the context holds it now,
  // are those of the kept step; nullptr otherwise.
  const FeatureStep* reusable(const BaseFeature& feature, const ModelingContext& context) const;
  // The step kept for the feature with this id, whatever its inputs; nullptr when none is.
  const FeatureStep* find(const std::string& feature_id) const;
  void keep(const std::string& feature_id, FeatureStep step);
  void forget(const std::string& feature_id);
  // Drops the steps of features no longer in the history.
  void keep_only(const std::vector<std::unique_ptr<BaseFeature>>& features);
  // Whether a kept step wrote this very shape under this body name.
  bool holds_body(const std::string& name, const TopoDS_Shape& shape) const;
  void clear();

 private:
  std::unordered_map<std::string, FeatureStep> steps_;
};

}  // namespace corvalen
