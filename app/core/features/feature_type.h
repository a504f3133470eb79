#pragma once
// The twenty feature kinds; their lower-case values are what project files store.
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

enum class FeatureType {
  SKETCH, EXTRUDE, REVOLVE, FILLET, CHAMFER, SHELL, HOLE, MIRROR, PLANE, SWEEP,
  LOFT, RIB, EMBOSS, MOVE, SCALE, BOX, CYLINDER, SPHERE, COMBINE, IMPORT,
};

inline constexpr FeatureType ALL_FEATURE_TYPES[] = {
    FeatureType::SKETCH, FeatureType::EXTRUDE, FeatureType::REVOLVE, FeatureType::FILLET,
    FeatureType::CHAMFER, FeatureType::SHELL, FeatureType::HOLE, FeatureType::MIRROR,
    FeatureType::PLANE, FeatureType::SWEEP, FeatureType::LOFT, FeatureType::RIB,
    FeatureType::EMBOSS, FeatureType::MOVE, FeatureType::SCALE, FeatureType::BOX,
    FeatureType::CYLINDER, FeatureType::SPHERE, FeatureType::COMBINE, FeatureType::IMPORT,
};

// A type outside the named ones resolves through the kinds registered since (feature_registry.h).
std::string_view feature_type_value(FeatureType type);
std::optional<FeatureType> parse_feature_type(std::string_view value);

}  // namespace corvalen
