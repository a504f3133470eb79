#pragma once
// Hollows a body into walls of a given thickness, open at one face or closed.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct ShellParams {
  static constexpr FeatureType kind = FeatureType::SHELL;
  static constexpr std::string_view default_name = "Shell";
  static const FieldTable<ShellParams>& fields();

  std::optional<std::string> body_name;
  double thickness = 2.0;
  std::optional<int> open_face_index;
  bool open_top = true;
};

class ShellFeature : public FieldFeature<ShellParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
