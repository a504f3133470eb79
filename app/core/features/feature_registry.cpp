/*
 * Holds one table from stored kind text to the maker of a feature class, and rebuilds features
 * from stored objects with it. The table sits in a function-local static that the public const
 * reference, the register and unregister calls and the search by type all share, so a kind added
 * at run time can be loaded at once. Loading checks the object, finds the maker, lays the stored
 * parameters over the maker's defaults and only then constructs the feature.
 */
#include "core/features/feature_registry.h"

#include <cctype>

#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/import_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"

namespace corvalen {
namespace {

// The constructor's map, with every stored value copied over exactly as written (unknown keys kept).
// A stored value that the constructor reads as a number must be one, as compute will read it.
Value stored_over_defaults(Value defaults, const Value& stored, const std::string& feature_name) {
  for (const auto& [key, value] : stored.items()) {
    auto known = defaults.find(key);
    // The type of the default decides whether a value is checked: a key with a non-numeric
    // default, or with no default, is copied unchecked.
    if (known != defaults.end() && is_number(*known)) {
      try {
        // The conversion is a probe for its exception and its result is dropped. A default of 2.5
        // is probed as a double, a default of 3 as an int.
        if (known->is_number_float()) {
          (void)get_double(stored, key, 0.0);
        } else {
          (void)get_int(stored, key, 0);
        }
      } catch (const ParameterError&) {
        // Rethrown as a FeatureLoadError subclass, so a caller catching load errors sees it too,
        // with the feature and key named.
        throw FeatureParameterError("Parameter '" + key + "' of feature '" + feature_name + "' must be a number, not " +
                                    value.dump() + ".");
      }
    }
    // Defaults {a:1, b:2} with stored {b:5, c:7} give {a:1, b:5, c:7}.
    defaults[key] = value;
  }
  return defaults;
}

// The member as text; missing or null gives the fallback, another type is a malformed object.
std::string text_member(const Value& data, const char* key, const std::string& fallback) {
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw MalformedFeatureError(std::string("Feature member \"") + key + "\" must be text.");
  return it->get<std::string>();
}

std::map<std::string, FeatureMaker, std::less<>>& registered_kinds() {
  // Built on the first call, so the table exists for whichever caller comes first, even during
  // static initialisation.
  static std::map<std::string, FeatureMaker, std::less<>> kinds = {
      {"sketch", feature_maker<SketchFeature>("SketchFeature")},
      {"box", feature_maker<BoxFeature>("BoxFeature")},
      {"cylinder", feature_maker<CylinderFeature>("CylinderFeature")},
      {"sphere", feature_maker<SphereFeature>("SphereFeature")},
      {"combine", feature_maker<CombineFeature>("CombineFeature")},
      {"shell", feature_maker<ShellFeature>("ShellFeature")},
      {"mirror", feature_maker<MirrorFeature>("MirrorFeature")},
      {"move", feature_maker<MoveFeature>("MoveFeature")},
      {"scale", feature_maker<ScaleFeature>("ScaleFeature")},
      {"import", feature_maker<ImportFeature>("ImportFeature")},
      {"extrude", feature_maker<ExtrudeFeature>("ExtrudeFeature")},
      {"revolve", feature_maker<RevolveFeature>("RevolveFeature")},
      {"sweep", feature_maker<SweepFeature>("SweepFeature")},
      {"loft", feature_maker<LoftFeature>("LoftFeature")},
      {"rib", feature_maker<RibFeature>("RibFeature")},
      {"emboss", feature_maker<EmbossFeature>("EmbossFeature")},
      {"fillet", feature_maker<FilletFeature>("FilletFeature")},
      {"chamfer", feature_maker<ChamferFeature>("ChamferFeature")},
      {"hole", feature_maker<HoleFeature>("HoleFeature")},
      {"plane", feature_maker<PlaneFeature>("PlaneFeature")},
  };
  return kinds;
}

}  // namespace

// Bound to the same object, not a copy, so later registrations and removals show through it.
const std::map<std::string, FeatureMaker, std::less<>>& FEATURE_TYPE_MAP = registered_kinds();

void register_feature_kind(std::string value, FeatureMaker maker) {
  // The key is stored as given, but create_feature_from_dict lower-cases the text it looks up, so
  // a kind must be registered in lower case to be loadable.
  registered_kinds().insert_or_assign(std::move(value), std::move(maker));
}

// An unregistered value is ignored. Erasing an entry invalidates pointers to it from
// find_feature_kind and text views from feature_type_value.
void unregister_feature_kind(std::string_view value) {
  auto& kinds = registered_kinds();
  if (auto it = kinds.find(value); it != kinds.end()) kinds.erase(it);
}

const std::pair<const std::string, FeatureMaker>* find_feature_kind(FeatureType type) {
  // A linear scan in key order, so if two entries share a type, the one whose key sorts first is
  // returned.
  for (const auto& entry : registered_kinds())
    if (entry.second.type == type) return &entry;
  return nullptr;
}

std::unique_ptr<BaseFeature> create_feature_from_dict(const Value& data) {
  if (!data.is_object()) throw MalformedFeatureError("A stored feature must be an object.");
  std::string kind = text_member(data, "feature_type", "");
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  // "Box" and "BOX" both become "box".
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto entry = FEATURE_TYPE_MAP.find(kind);
  if (entry == FEATURE_TYPE_MAP.end()) throw FeatureLoadError("Unknown feature type for deserialization: " + kind);

  Value parameters = Value::object();
  if (auto it = data.find("parameters"); it != data.end() && !it->is_null()) {
    if (!it->is_object()) throw MalformedFeatureError("Feature member \"parameters\" must be an object.");
    parameters = *it;
  }
  bool suppressed = false;
  if (auto it = data.find("suppressed"); it != data.end() && !it->is_null()) {
    if (!it->is_boolean()) throw MalformedFeatureError("Feature member \"suppressed\" must be true or false.");
    suppressed = it->get<bool>();
  }

  const FeatureMaker& maker = entry->second;
  // Read before the merge because a rejected parameter is reported under this name.
  std::string name = text_member(data, "name", maker.class_name);
  Value merged = stored_over_defaults(maker.defaults(), parameters, name);
  std::unique_ptr<BaseFeature> feature =
      maker.make(std::move(name), std::move(merged), text_member(data, "feature_id", ""));
  // The maker takes no suppressed flag, so it is set after construction.
  feature->suppressed = suppressed;
  return feature;
}

}  // namespace corvalen
