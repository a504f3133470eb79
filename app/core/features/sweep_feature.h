#pragma once
// Sweep: a profile carried along the curve of a path sketch.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct SweepParams {
  std::string profile_sketch = "Sketch 1";
  std::string path_sketch = "Sketch 2";
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class SweepFeature : public BaseFeature {
 public:
  explicit SweepFeature(std::string name = "Sweep", SweepParams params = {}, std::string feature_id = {});
  SweepFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string sweep(ModelingContext& context);
};

}  // namespace corvalen
