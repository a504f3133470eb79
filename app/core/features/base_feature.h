#pragma once
// The contract every feature kind implements.
#include <string>
#include <string_view>
#include <vector>

#include "core/features/feature_type.h"
#include "core/value.h"

namespace corvalen {

class ModelingContext;

// 8 lower-case hexadecimal digits, random.
std::string new_feature_id();

class BaseFeature {
 public:
  BaseFeature(std::string name, FeatureType feature_type, Value parameters = Value::object(),
              std::string feature_id = {});
  virtual ~BaseFeature() = default;
  BaseFeature(const BaseFeature&) = delete;
  BaseFeature& operator=(const BaseFeature&) = delete;

  // Reads every parameter again, changes the context and returns true; on a foreseen failure
  // sets error_message and returns false with the context's bodies, sketches and planes unchanged.
  virtual bool compute(ModelingContext& context) = 0;

  // {"feature_id", "name", "feature_type", "parameters", "suppressed"} in this order.
  Value to_dict() const;

  std::string_view icon_symbol() const;

  Value get_parameter(const std::string& key, Value fallback = Value()) const;
  void set_parameter(const std::string& key, Value value);

  std::string feature_id;
  std::string name;
  FeatureType feature_type;
  Value parameters;
  bool suppressed = false;
  std::string error_message;  // empty when the last compute succeeded
  std::vector<std::string> notes;  // what the last compute left out of its result, each a sentence

 protected:
  bool fail(std::string message) {
    error_message = std::move(message);
    return false;
  }
};

}  // namespace corvalen
