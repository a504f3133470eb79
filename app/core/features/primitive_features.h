#pragma once
// Box, cylinder and sphere: bodies made from numbers alone.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct BoxParams {
  double length = 40.0;
  double width = 30.0;
  double height = 20.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  std::optional<std::string> body_name;
};

struct CylinderParams {
  double radius = 15.0;
  double height = 30.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  std::optional<std::string> body_name;
};

struct SphereParams {
  double radius = 20.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  std::optional<std::string> body_name;
};

class BoxFeature : public BaseFeature {
 public:
  explicit BoxFeature(std::string name = "Box", BoxParams params = {}, std::string feature_id = {});
  BoxFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

class CylinderFeature : public BaseFeature {
 public:
  explicit CylinderFeature(std::string name = "Cylinder", CylinderParams params = {}, std::string feature_id = {});
  CylinderFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

class SphereFeature : public BaseFeature {
 public:
  explicit SphereFeature(std::string name = "Sphere", SphereParams params = {}, std::string feature_id = {});
  SphereFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
