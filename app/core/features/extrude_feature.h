#pragma once
// Extrude: a profile pushed along its normal into a new body, or joined, cut or intersected.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct ExtrudeParams {
  std::string sketch_name = "Sketch 1";
  double distance = 25.0;
  bool symmetric = false;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class ExtrudeFeature : public BaseFeature {
 public:
  explicit ExtrudeFeature(std::string name = "Extrude", ExtrudeParams params = {}, std::string feature_id = {});
  ExtrudeFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string extrude(ModelingContext& context);
};

}  // namespace corvalen
