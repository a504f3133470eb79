#pragma once
// Extrude: a profile pushed along its normal into a new body, or joined, cut or intersected.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct ExtrudeParams {
  static constexpr FeatureType kind = FeatureType::EXTRUDE;
  static constexpr std::string_view default_name = "Extrude";
  static const FieldTable<ExtrudeParams>& fields();

  std::string sketch_name = "Sketch 1";
  double distance = 25.0;
  bool symmetric = false;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class ExtrudeFeature : public FieldFeature<ExtrudeParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string extrude(ModelingContext& context);
};

}  // namespace corvalen
