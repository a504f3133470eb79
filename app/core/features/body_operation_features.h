/*
 * Pairs a parameter struct with a feature class for each operation on whole bodies. The struct
 * supplies the feature type, the default name, the field table and, through its member
 * initializers, the default values. The class inherits its constructors from FieldFeature and adds
 * only compute, which reads the struct back.
 */
#pragma once
// Features that change a whole existing body: combine, mirror, move and scale.
#include <optional>
#include <string>

#include "core/features/field_feature.h"

namespace corvalen {

struct CombineParams {
  static constexpr FeatureType kind = FeatureType::COMBINE;
  static constexpr std::string_view default_name = "Combine";
  static const FieldTable<CombineParams>& fields();

  std::string target_body = "Body 1";
  std::string tool_body = "Body 2";
  // Must be exactly "Join", "Cut" or "Intersect"; compute refuses other texts.
  std::string operation = "Join";
  // When false, the tool body is removed from the context once the result is stored.
  bool keep_tools = false;
};

struct MirrorParams {
  static constexpr FeatureType kind = FeatureType::MIRROR;
  static constexpr std::string_view default_name = "Mirror";
  static const FieldTable<MirrorParams>& fields();

  std::optional<std::string> body_name;
  // Read without regard to case; a text other than XY or XZ acts as YZ.
  std::string plane = "YZ";
  // True fuses the image into the source body; false stores it as a separate body.
  bool join_with_original = true;
};

struct MoveParams {
  static constexpr FeatureType kind = FeatureType::MOVE;
  static constexpr std::string_view default_name = "Move";
  static const FieldTable<MoveParams>& fields();

  std::optional<std::string> body_name;
  double dx = 0.0;
  double dy = 0.0;
  double dz = 0.0;
  // Rotations in degrees, unlike the offsets above, which are lengths.
  double rx = 0.0;
  double ry = 0.0;
  double rz = 0.0;
  bool copy = false;
};

struct ScaleParams {
  static constexpr FeatureType kind = FeatureType::SCALE;
  static constexpr std::string_view default_name = "Scale";
  static const FieldTable<ScaleParams>& fields();

  std::optional<std::string> body_name;
  // Refused when its magnitude is below 0.0001.
  double factor = 1.0;
};

class CombineFeature : public FieldFeature<CombineParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

class MirrorFeature : public FieldFeature<MirrorParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

class MoveFeature : public FieldFeature<MoveParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

class ScaleFeature : public FieldFeature<ScaleParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
