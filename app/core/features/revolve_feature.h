#pragma once
// Revolve: a profile turned about a world axis into a new body, or joined to or cut from one.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct RevolveParams {
  static constexpr FeatureType kind = FeatureType::REVOLVE;
  static constexpr std::string_view default_name = "Revolve";
  static const FieldTable<RevolveParams>& fields();

  std::string sketch_name = "Sketch 1";
  std::string axis = "Z";
  double angle = 360.0;
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

class RevolveFeature : public FieldFeature<RevolveParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string revolve(ModelingContext& context);
};

}  // namespace corvalen
