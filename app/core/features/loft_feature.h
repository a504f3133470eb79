#pragma once
// Loft: a solid through an ordered list of profiles, smooth or ruled.
#include <optional>
#include <string>
#include <vector>

#include "core/features/base_feature.h"

namespace corvalen {

struct LoftParams {
  std::vector<std::string> sketch_names;
  bool ruled = false;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class LoftFeature : public BaseFeature {
 public:
  explicit LoftFeature(std::string name = "Loft", LoftParams params = {}, std::string feature_id = {});
  LoftFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string loft(ModelingContext& context);
};

}  // namespace corvalen
