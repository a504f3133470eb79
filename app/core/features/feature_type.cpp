/*
 * Converts between feature types and their stored text. The named types are answered by a fixed
 * switch, and both directions fall back to the registry table for anything else.
 */
#include "core/features/feature_type.h"

#include "core/features/feature_registry.h"

namespace corvalen {

std::string_view feature_type_value(FeatureType type) {
  switch (type) {
    case FeatureType::SKETCH: return "sketch";
    case FeatureType::EXTRUDE: return "extrude";
    case FeatureType::REVOLVE: return "revolve";
    case FeatureType::FILLET: return "fillet";
    case FeatureType::CHAMFER: return "chamfer";
    case FeatureType::SHELL: return "shell";
    case FeatureType::HOLE: return "hole";
    case FeatureType::MIRROR: return "mirror";
    case FeatureType::PLANE: return "plane";
    case FeatureType::SWEEP: return "sweep";
    case FeatureType::LOFT: return "loft";
    case FeatureType::RIB: return "rib";
    case FeatureType::EMBOSS: return "emboss";
    case FeatureType::MOVE: return "move";
    case FeatureType::SCALE: return "scale";
    case FeatureType::BOX: return "box";
    case FeatureType::CYLINDER: return "cylinder";
    case FeatureType::SPHERE: return "sphere";
    case FeatureType::COMBINE: return "combine";
    case FeatureType::IMPORT: return "import";
  }
  // The view points into the table's key, so it holds only while that kind stays registered. A
  // type found nowhere gives an empty view.
  const auto* registered = find_feature_kind(type);
  return registered ? std::string_view(registered->first) : std::string_view();
}

std::optional<FeatureType> parse_feature_type(std::string_view value) {
  // The match is case-sensitive, and named types are tried first: their text resolves to them even
  // if the registry maps it to another type or no longer has it.
  for (FeatureType type : ALL_FEATURE_TYPES)
    if (feature_type_value(type) == value) return type;
  auto registered = FEATURE_TYPE_MAP.find(value);
  if (registered != FEATURE_TYPE_MAP.end()) return registered->second.type;
  return std::nullopt;
}

}  // namespace corvalen
