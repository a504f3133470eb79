#pragma once
// Rebuilding features from their stored form: the table from kind value to feature class.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/features/base_feature.h"
#include "core/features/feature_fields.h"

namespace corvalen {

// Raised when a stored feature cannot be rebuilt; its text is a user-facing sentence.
class FeatureLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored feature that is not an object, or whose members have the wrong types.
class MalformedFeatureError : public FeatureLoadError {
 public:
  using FeatureLoadError::FeatureLoadError;
};

// A stored parameter value that its constructor cannot convert (a text where a number is read).
class FeatureParameterError : public FeatureLoadError {
 public:
  using FeatureLoadError::FeatureLoadError;
};

struct FeatureMaker {
  std::string class_name;  // the name a stored feature without "name" gets
  // The feature holding exactly these parameters.
  std::function<std::unique_ptr<BaseFeature>(std::string name, Value parameters, std::string feature_id)> make;
  FeatureType type;
  std::function<Value()> defaults;  // the constructor's map, keys in stored order
  std::function<std::vector<std::string>(const Value& parameters)> consumed_sketches;
};

// A kind whose class takes (name, Value, feature_id) and names its Params (with `kind` and `fields()`).
template <class Feature>
FeatureMaker feature_maker(std::string class_name) {
  using Params = typename Feature::Params;
  return FeatureMaker{
      std::move(class_name),
      [](std::string name, Value parameters, std::string feature_id) -> std::unique_ptr<BaseFeature> {
        return std::make_unique<Feature>(std::move(name), std::move(parameters), std::move(feature_id));
      },
      Params::kind,
      [] { return write_fields(Params::fields(), Params{}); },
      [](const Value& parameters) { return consumed_sketches(Params::fields(), parameters); },
  };
}

// Kind value ("box", "extrude", ...) to its class: the kinds of this build and any registered since.
extern const std::map<std::string, FeatureMaker, std::less<>>& FEATURE_TYPE_MAP;

// Adds a kind under its stored value (replacing one of that value), or takes a registered one away.
void register_feature_kind(std::string value, FeatureMaker maker);
void unregister_feature_kind(std::string_view value);

// The registered kind of that type with its stored value, or nullptr.
const std::pair<const std::string, FeatureMaker>* find_feature_kind(FeatureType type);

// Rebuilds one feature from its to_dict() object: "feature_type" read case-insensitively, "name"
// defaulting to the class name, "feature_id" kept (a new one when missing), the constructor's
// defaults for keys not stored and every stored parameter kept exactly, "suppressed" read back.
// Raises FeatureParameterError for a stored value its constructor cannot convert. Raises FeatureLoadError for an unknown kind, MalformedFeatureError for a malformed object.
std::unique_ptr<BaseFeature> create_feature_from_dict(const Value& data);

}  // namespace corvalen
