#pragma once
// The contract every feature kind implements.
#include <cstdint>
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

  // Reads its parameters, changes the context and returns true; on a foreseen failure sets
  // error_message and returns false with the context's bodies, sketches and planes unchanged.
  virtual bool compute(ModelingContext& context) = 0;

  // The sketches the feature uses up as its profiles, in the order its parameters name them; a sketch
  // that an active feature consumes is hidden. Unless the class says otherwise, the names its
  // registered kind's consuming rows find in the map.
  virtual std::vector<std::string> consumed_sketches() const;

  // {"feature_id", "name", "feature_type", "parameters", "suppressed"} in this order.
  Value to_dict() const;

  std::string_view icon_symbol() const;

  Value get_parameter(const std::string& key, Value fallback = Value()) const;
  void set_parameter(const std::string& key, Value value);
  void erase_parameter(const std::string& key);
  // The parameter map to change in place: what the feature read from it is read again at its next
  // use. Hold the reference only for the change at hand.
  Value& edit_parameters();
  // Counts the changes of the parameter map (each set, erase or edit_parameters call).
  std::uint64_t parameters_revision() const { return parameters_revision_; }

  std::string feature_id;
  std::string name;
  FeatureType feature_type;

 private:
  Value parameters_;
  std::uint64_t parameters_revision_ = 0;

 public:
  // The parameter map as stored, read-only; changes go through the members above.
  const Value& parameters{parameters_};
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
