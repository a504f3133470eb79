#pragma once
// Rib and emboss: profiles added to (or, for a deboss, cut from) an existing body.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct RibParams {
  std::string sketch_name = "Sketch 1";
  double thickness = 3.0;
  double depth = 20.0;
  bool symmetric = true;
  std::optional<std::string> target_body;
};

struct EmbossParams {
  std::string sketch_name = "Sketch 1";
  double depth = 2.0;
  std::string emboss_type = "Raise";
  std::optional<std::string> target_body;
};

class RibFeature : public BaseFeature {
 public:
  explicit RibFeature(std::string name = "Rib", RibParams params = {}, std::string feature_id = {});
  RibFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string attach_rib(ModelingContext& context);
};

class EmbossFeature : public BaseFeature {
 public:
  explicit EmbossFeature(std::string name = "Emboss", EmbossParams params = {}, std::string feature_id = {});
  EmbossFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;

 private:
  std::string emboss(ModelingContext& context);
};

}  // namespace corvalen
