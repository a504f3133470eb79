#pragma once
// Features that change a whole existing body: combine, mirror, move and scale.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct CombineParams {
  Value target_body = "Body 1";
  Value tool_body = "Body 2";
  Value operation = "Join";
  Value keep_tools = false;
};

struct MirrorParams {
  std::optional<std::string> body_name;
  Value plane = "YZ";
  bool join_with_original = true;
};

struct MoveParams {
  std::optional<std::string> body_name;
  double dx = 0.0;
  double dy = 0.0;
  double dz = 0.0;
  double rx = 0.0;
  double ry = 0.0;
  double rz = 0.0;
  bool copy = false;
};

struct ScaleParams {
  std::optional<std::string> body_name;
  double factor = 1.0;
};

class CombineFeature : public BaseFeature {
 public:
  explicit CombineFeature(std::string name = "Combine", CombineParams params = {}, std::string feature_id = {});
  CombineFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

class MirrorFeature : public BaseFeature {
 public:
  explicit MirrorFeature(std::string name = "Mirror", MirrorParams params = {}, std::string feature_id = {});
  MirrorFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

class MoveFeature : public BaseFeature {
 public:
  explicit MoveFeature(std::string name = "Move", MoveParams params = {}, std::string feature_id = {});
  MoveFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

class ScaleFeature : public BaseFeature {
 public:
  explicit ScaleFeature(std::string name = "Scale", ScaleParams params = {}, std::string feature_id = {});
  ScaleFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
