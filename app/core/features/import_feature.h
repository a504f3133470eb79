#pragma once
// A body read at every recompute from a model file of a format the format table reads (kernel/model_formats.h).
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct ImportParams {
  static constexpr FeatureType kind = FeatureType::IMPORT;
  static constexpr std::string_view default_name = "Imported Body";
  static const FieldTable<ImportParams>& fields();

  std::string filepath;
  std::optional<std::string> body_name;
};

class ImportFeature : public FieldFeature<ImportParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
