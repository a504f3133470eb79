/*
 * Declares two features that modify a body already in the model. The parameter structs hold the
 * defaults and the field tables, while each class pairs a public compute with a private step that
 * does the work and returns a failure sentence, empty on success.
 */
#pragma once
// Rib and emboss: profiles added to (or, for a deboss, cut from) an existing body.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct RibParams {
  static constexpr FeatureType kind = FeatureType::RIB;
  static constexpr std::string_view default_name = "Rib";
  static const FieldTable<RibParams>& fields();

  std::string sketch_name = "Sketch 1";
  // Used only when the sketch holds no faces.
  double thickness = 3.0;
  double depth = 20.0;
  bool symmetric = true;
  std::optional<std::string> target_body;
};

struct EmbossParams {
  static constexpr FeatureType kind = FeatureType::EMBOSS;
  static constexpr std::string_view default_name = "Emboss";
  static const FieldTable<EmbossParams>& fields();

  std::string sketch_name = "Sketch 1";
  // The sign is ignored; emboss_type picks the side.
  double depth = 2.0;
  // Compared exactly, capitals included, with "Raise" and "Deboss".
  std::string emboss_type = "Raise";
  std::optional<std::string> target_body;
};

class RibFeature : public FieldFeature<RibParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string attach_rib(ModelingContext& context);
};

class EmbossFeature : public FieldFeature<EmbossParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string emboss(ModelingContext& context);
};

}  // namespace corvalen
