#pragma once
// Revolve: a profile turned about a world axis into a new body, or joined to or cut from one.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct RevolveParams {
  std::string sketch_name = "Sketch 1";
  std::string axis = "Z";
  double angle = 360.0;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class RevolveFeature : public BaseFeature {
 public:
  explicit RevolveFeature(std::string name = "Revolve", RevolveParams params = {}, std::string feature_id = {});
  RevolveFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string revolve(ModelingContext& context);
};

}  // namespace corvalen
