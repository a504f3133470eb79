/*
 * Lets a test write a feature's compute inline: BaseFeature keeps the name, type and parameters,
 * and each compute hands the feature and the context to the stored function, whose result it
 * returns.
 */
#pragma once
// A test-only feature whose compute runs a given function.
#include <functional>
#include <string>

#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"

namespace corvalen::testing {

class LambdaFeature : public BaseFeature {
 public:
  using Body = std::function<bool(LambdaFeature&, ModelingContext&)>;
  LambdaFeature(std::string name, FeatureType type, Body body, Value parameters = Value::object())
      : BaseFeature(std::move(name), type, std::move(parameters)), body_(std::move(body)) {}

  // An empty `body_` would throw std::bad_function_call here.
  bool compute(ModelingContext& context) override { return body_(*this, context); }
  bool fail_with(std::string message) { return fail(std::move(message)); }

 private:
  Body body_;
};

}  // namespace corvalen::testing
