#pragma once
// A body read from a STEP, BREP or STL file at every recompute.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct ImportParams {
  std::string filepath;
  std::optional<std::string> body_name;
};

class ImportFeature : public BaseFeature {
 public:
  explicit ImportFeature(std::string name = "Imported Body", ImportParams params = {}, std::string feature_id = {});
  ImportFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
