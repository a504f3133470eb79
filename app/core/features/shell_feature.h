#pragma once
// Hollows a body into walls of a given thickness, open at one face or closed.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct ShellParams {
  std::optional<std::string> body_name;
  double thickness = 2.0;
  std::optional<int> open_face_index;
  bool open_top = true;
};

class ShellFeature : public BaseFeature {
 public:
  explicit ShellFeature(std::string name = "Shell", ShellParams params = {}, std::string feature_id = {});
  ShellFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
