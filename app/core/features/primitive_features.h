/*
 * Declares three solids that need neither a sketch nor an existing body. Each parameter struct
 * carries its feature type, default name, starting values and field table, and is handed to
 * FieldFeature as the template argument; the matching class adds only compute, which builds the
 * shape from those values and stores it as a body.
 */
#pragma once
// Box, cylinder and sphere: bodies made from numbers alone.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct BoxParams {
  static constexpr FeatureType kind = FeatureType::BOX;
  static constexpr std::string_view default_name = "Box";
  static const FieldTable<BoxParams>& fields();

  double length = 40.0;
  double width = 30.0;
  double height = 20.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  // Optional, so "no name given" stays distinct from an empty name.
  std::optional<std::string> body_name;
};

struct CylinderParams {
  static constexpr FeatureType kind = FeatureType::CYLINDER;
  static constexpr std::string_view default_name = "Cylinder";
  static const FieldTable<CylinderParams>& fields();

  double radius = 15.0;
  double height = 30.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  std::optional<std::string> body_name;
};

struct SphereParams {
  static constexpr FeatureType kind = FeatureType::SPHERE;
  static constexpr std::string_view default_name = "Sphere";
  static const FieldTable<SphereParams>& fields();

  double radius = 20.0;
  double origin_x = 0.0;
  double origin_y = 0.0;
  double origin_z = 0.0;
  std::optional<std::string> body_name;
};

class BoxFeature : public FieldFeature<BoxParams> {
 public:
  using FieldFeature::FieldFeature;
  // Returns true once the body is stored; no path returns false.
  bool compute(ModelingContext& context) override;
};

class CylinderFeature : public FieldFeature<CylinderParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

class SphereFeature : public FieldFeature<SphereParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
