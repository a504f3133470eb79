/*
 * Settles which existing body a feature acts on and which name a body it makes will keep.
 */
#include "core/features/body_selection.h"

namespace corvalen {

std::optional<std::string> body_or_last(const OrderedMap<TopoDS_Shape>& bodies, const std::string& body_name) {
  if (bodies.empty()) return std::nullopt;
  if (!body_name.empty() && bodies.contains(body_name)) return body_name;
  return bodies.back().first;
}

std::optional<std::string> body_or_last(const ModelingContext& context, const std::string& body_name) {
  return body_or_last(context.bodies, body_name);
}

std::string claim_body_name(BaseFeature& feature, const ModelingContext& context, const std::string& prefix) {
  std::string stored = get_string(feature.parameters, "body_name");
  if (!stored.empty()) return stored;
  std::string fresh = context.get_or_create_body_name(prefix);
  // This counts as a parameter change and happens once: the next call finds the stored name and
  // returns it above.
  feature.set_parameter("body_name", fresh);
  return fresh;
}

}  // namespace corvalen
