#pragma once
// Features computed in order on one modelling context, each guarded as a recompute guards it, but
// without the recompute's meshing of every body: a harness checks the features, not the mesher.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/guard.h"

namespace corvalen::fuzz {

// Each feature's outcome: empty when it succeeded, else its message (a raised failure's text or the
// feature's error_message, which may be empty: a finding for the harness).
struct Outcome {
  bool ok = true;
  std::string message;
};

// The first `count` features (all by default).
inline std::vector<Outcome> compute_features(ModelingContext& context,
                                             const std::vector<std::unique_ptr<BaseFeature>>& features,
                                             std::size_t count = SIZE_MAX) {
  std::vector<Outcome> outcomes;
  for (std::size_t i = 0; i < std::min(count, features.size()); ++i) {
    const auto& feature = features[i];
    bool ok = true;
    auto bodies_before = context.bodies.entries();  // a failed feature leaves the bodies as they were
    std::optional<std::string> raised = kernel::run_guarded([&] { ok = feature->compute(context); });
    if (raised || !ok) context.bodies.assign(std::move(bodies_before));
    outcomes.push_back(raised ? Outcome{false, *raised} : Outcome{ok, ok ? std::string() : feature->error_message});
  }
  return outcomes;
}

}  // namespace corvalen::fuzz
