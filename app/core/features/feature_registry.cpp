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
    if (known != defaults.end() && is_number(*known)) {
      try {
        if (known->is_number_float()) {
          (void)get_double(stored, key, 0.0);
        } else {
          (void)get_int(stored, key, 0);
        }
      } catch (const ParameterError&) {
        throw FeatureParameterError("Parameter '" + key + "' of feature '" + feature_name + "' must be a number, not " +
                                    value.dump() + ".");
      }
    }
    defaults[key] = value;
  }
  return defaults;
}

template <class Feature>
FeatureMaker maker(std::string class_name) {
  return FeatureMaker{std::move(class_name), [](std::string name, Value stored, std::string feature_id) {
                        Value parameters = stored_over_defaults(Feature().parameters, stored, name);
                        return std::unique_ptr<BaseFeature>(
                            new Feature(std::move(name), std::move(parameters), std::move(feature_id)));
                      }};
}

// The member as text; missing or null gives the fallback, another type is a malformed object.
std::string text_member(const Value& data, const char* key, const std::string& fallback) {
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw MalformedFeatureError(std::string("Feature member \"") + key + "\" must be text.");
  return it->get<std::string>();
}

}  // namespace

// One line per kind; kinds whose classes are not in this build yet are simply absent.
const std::map<std::string, FeatureMaker, std::less<>> FEATURE_TYPE_MAP = {
    {"sketch", maker<SketchFeature>("SketchFeature")},
    {"box", maker<BoxFeature>("BoxFeature")},
    {"cylinder", maker<CylinderFeature>("CylinderFeature")},
    {"sphere", maker<SphereFeature>("SphereFeature")},
    {"combine", maker<CombineFeature>("CombineFeature")},
    {"shell", maker<ShellFeature>("ShellFeature")},
    {"mirror", maker<MirrorFeature>("MirrorFeature")},
    {"move", maker<MoveFeature>("MoveFeature")},
    {"scale", maker<ScaleFeature>("ScaleFeature")},
    {"import", maker<ImportFeature>("ImportFeature")},
    {"extrude", maker<ExtrudeFeature>("ExtrudeFeature")},
    {"revolve", maker<RevolveFeature>("RevolveFeature")},
    {"sweep", maker<SweepFeature>("SweepFeature")},
    {"loft", maker<LoftFeature>("LoftFeature")},
    {"rib", maker<RibFeature>("RibFeature")},
    {"emboss", maker<EmbossFeature>("EmbossFeature")},
    {"fillet", maker<FilletFeature>("FilletFeature")},
    {"chamfer", maker<ChamferFeature>("ChamferFeature")},
    {"hole", maker<HoleFeature>("HoleFeature")},
    {"plane", maker<PlaneFeature>("PlaneFeature")},
};

std::unique_ptr<BaseFeature> create_feature_from_dict(const Value& data) {
  if (!data.is_object()) throw MalformedFeatureError("A stored feature must be an object.");
  std::string kind = text_member(data, "feature_type", "");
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

  std::unique_ptr<BaseFeature> feature = entry->second.make(text_member(data, "name", entry->second.class_name),
                                                            std::move(parameters), text_member(data, "feature_id", ""));
  feature->suppressed = suppressed;
  return feature;
}

}  // namespace corvalen
