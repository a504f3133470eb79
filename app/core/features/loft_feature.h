#pragma once
// Loft: a solid through an ordered list of profiles, smooth or ruled.
#include <optional>
#include <string>
#include <vector>

#include "core/features/field_feature.h"

namespace corvalen {

struct LoftParams {
  static constexpr FeatureType kind = FeatureType::LOFT;
  static constexpr std::string_view default_name = "Loft";
  static const FieldTable<LoftParams>& fields();

  std::vector<std::string> sketch_names;
  bool ruled = false;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class LoftFeature : public FieldFeature<LoftParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string loft(ModelingContext& context);
};

}  // namespace corvalen
