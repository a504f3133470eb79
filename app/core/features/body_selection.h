#pragma once
// How body features find the body they act on and name the bodies they make.
#include <optional>
#include <string>

#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"

namespace corvalen {

// The named body when it is non-empty and present, else the last body; nullopt when there are none.
std::optional<std::string> body_or_last(const OrderedMap<TopoDS_Shape>& bodies, const std::string& body_name);
std::optional<std::string> body_or_last(const ModelingContext& context, const std::string& body_name);

// The feature's stored `body_name` when non-empty; otherwise the next free name with the prefix,
// written back into the feature's parameters so every later recompute reuses it.
std::string claim_body_name(BaseFeature& feature, const ModelingContext& context, const std::string& prefix);

}  // namespace corvalen
