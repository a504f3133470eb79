#pragma once
// Rebuilding features from their stored form: the table from kind value to feature class.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/features/base_feature.h"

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
  std::function<std::unique_ptr<BaseFeature>(std::string name, Value parameters, std::string feature_id)> make;
};

// Kind value ("box", "extrude", ...) to its class.
extern const std::map<std::string, FeatureMaker, std::less<>> FEATURE_TYPE_MAP;

// Rebuilds one feature from its to_dict() object: "feature_type" read case-insensitively, "name"
// defaulting to the class name, "feature_id" kept (a new one when missing), the constructor's
// defaults for keys not stored and every stored parameter kept exactly, "suppressed" read back.
// Raises FeatureParameterError for a stored value its constructor cannot convert. Raises FeatureLoadError for an unknown kind, MalformedFeatureError for a malformed object.
std::unique_ptr<BaseFeature> create_feature_from_dict(const Value& data);

}  // namespace corvalen
