/*
 * Keeps the state that all features share: identity, parameter map and change count. Every write
 * to the map after construction goes through edit_parameters, which raises the count and hands out
 * the private map, while the public reference gives a read-only view of the same object. Which
 * sketches a feature consumes is answered by its registered kind, looked up by feature type.
 */
#include "core/features/base_feature.h"

#include <random>

#include "core/features/feature_registry.h"

namespace corvalen {

// One generator, seeded at the first call, serves all ids. Eight digits of four bits use the low
// 32 of the 64 bits drawn, lowest first, so bits ending in 0x2f start the id with "f2".
std::string new_feature_id() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string id(8, '0');
  for (char& c : id) {
    c = digits[bits & 0xF];
    bits >>= 4;
  }
  return id;
}

// An empty id asks for a fresh one. Parameters that are not an object are replaced by an empty
// object, so the lookups and edits below can rely on having a map.
BaseFeature::BaseFeature(std::string name_, FeatureType type, Value parameters_in, std::string id)
    : feature_id(id.empty() ? new_feature_id() : std::move(id)),
      name(std::move(name_)),
      feature_type(type),
      parameters_(parameters_in.is_object() ? std::move(parameters_in) : Value::object()) {}

Value BaseFeature::to_dict() const {
  Value dict = Value::object();
  dict["feature_id"] = feature_id;
  dict["name"] = name;
  dict["feature_type"] = std::string(feature_type_value(feature_type));
  dict["parameters"] = parameters;
  dict["suppressed"] = suppressed;
  return dict;
}

std::string_view BaseFeature::icon_symbol() const {
  switch (feature_type) {
    case FeatureType::SKETCH: return "\U0001F4D0";
    case FeatureType::EXTRUDE: return "\u2B06";
    case FeatureType::REVOLVE: return "\U0001F504";
    case FeatureType::FILLET: return "\u2312";
    case FeatureType::CHAMFER: return "\u22BF";
    case FeatureType::SHELL: return "\U0001F41A";
    case FeatureType::HOLE: return "\U0001F573";
    case FeatureType::MIRROR: return "\U0001FA9E";
    case FeatureType::PLANE: return "\U0001F4D0";
    case FeatureType::SWEEP: return "\u3030";
    case FeatureType::LOFT: return "\U0001F32A";
    case FeatureType::RIB: return "\U0001F9B4";
    case FeatureType::EMBOSS: return "\U0001F524";
    case FeatureType::MOVE: return "\u2725";
    case FeatureType::SCALE: return "\u2922";
    case FeatureType::BOX: return "\U0001F9CA";
    case FeatureType::CYLINDER: return "\U0001F96B";
    case FeatureType::SPHERE: return "\u26AA";
    case FeatureType::COMBINE: return "\u26D9";
    case FeatureType::IMPORT: return "\U0001F4E5";
  }
  return "\u2699";
}

std::vector<std::string> BaseFeature::consumed_sketches() const {
  const auto* kind = find_feature_kind(feature_type);
  return kind ? kind->second.consumed_sketches(parameters) : std::vector<std::string>{};
}

// Only a missing key gives the fallback; a stored null comes back as null.
Value BaseFeature::get_parameter(const std::string& key, Value fallback) const {
  auto it = parameters.find(key);
  return it == parameters.end() ? fallback : *it;
}

// Counts as a change even when the new value equals the stored one, since nothing is compared.
void BaseFeature::set_parameter(const std::string& key, Value value) { edit_parameters()[key] = std::move(value); }

void BaseFeature::erase_parameter(const std::string& key) { edit_parameters().erase(key); }

Value& BaseFeature::edit_parameters() {
  // Counted when the reference is handed out, so later writes through a kept reference would go
  // unnoticed.
  ++parameters_revision_;
  return parameters_;
}

}  // namespace corvalen
