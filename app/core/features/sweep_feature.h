#pragma once
// Sweep: a profile carried along the curve of a path sketch.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct SweepParams {
  static constexpr FeatureType kind = FeatureType::SWEEP;
  static constexpr std::string_view default_name = "Sweep";
  static const FieldTable<SweepParams>& fields();

  std::string profile_sketch = "Sketch 1";
  std::string path_sketch = "Sketch 2";
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class SweepFeature : public FieldFeature<SweepParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string sweep(ModelingContext& context);
};

}  // namespace corvalen
