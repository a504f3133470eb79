#pragma once
// What one recompute keeps for the next: the state after each feature it ran (at checkpoints) and
// each feature's inputs as they were. A recompute re-runs from the first
// feature whose inputs changed and takes the state before it from the nearest checkpoint.
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/features/modeling_context.h"
#include "core/features/base_feature.h"

namespace corvalen {

// The context between two features, without the surface records (they follow from the bodies).
struct ContextState {
  OrderedMap<TopoDS_Shape> bodies;
  OrderedMap<SketchRecord> sketches;
  OrderedMap<gp_Ax3> planes;
  OrderedMap<Value> construction_planes;

  static ContextState capture(const ModelingContext& context);
  void restore_into(ModelingContext& context) const;
};

// A feature's inputs: its identity, kind, name and parameters, and the identity and modification
// time of every file its parameters name (read again at each recompute).
std::string feature_inputs(const BaseFeature& feature);

struct FeatureStep {
  std::string inputs;
  std::string error_message;
  std::optional<ContextState> after;  // kept at checkpoints only
};

class RecomputeCache {
 public:
  // How many leading steps are still valid for these features, and the context to start from:
  // features [start, active) must run on `context`, which holds the state after start - 1.
  int prepare(const std::vector<std::unique_ptr<BaseFeature>>& features, int active, ModelingContext& context);
  // Records the result of feature `index` (run, or reused while index < start).
  void record(int index, const BaseFeature& feature, const ModelingContext& context, int active);

  void clear();

 private:
  static bool is_checkpoint(int index, int active);

  std::vector<FeatureStep> steps_;
};

}  // namespace corvalen
