#pragma once
// Construction planes: offset from, turned about the x axis of, or midway along a reference plane.
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_XYZ.hxx>

#include "core/features/field_feature.h"

namespace corvalen {

struct PlaneParams {
  static constexpr FeatureType kind = FeatureType::PLANE;
  static constexpr std::string_view default_name = "Plane 1";
  static const FieldTable<PlaneParams>& fields();

  std::string plane_type = "offset";  // "offset", "angle", "midplane"
  std::string reference_plane = "XY Plane";
  double distance = 25.0;
  double angle = 45.0;  // degrees
  std::optional<std::string> second_reference;
  Value reference_data;  // a picked plane record, or null
};

// "📐 Plane 1 (Offset: +25.0 mm)": the type capitalised and the full distance with sign and one decimal.
std::string construction_plane_display_name(const std::string& feature_name, const std::string& plane_type,
                                            double distance);

// "Body 1: Face 3 (20, 0, -10)": a planar face named for a construction-plane reference, face_number
// 1-based in the body's face order, the centre in whole millimetres. The plane feature reads it back.
std::string face_reference_name(const std::string& body_name, int face_number, const gp_XYZ& center);

// The reference names of the body's planar faces in its face order; empty when its faces cannot be listed.
std::vector<std::string> face_reference_names(const std::string& body_name, const TopoDS_Shape& body);

class PlaneFeature : public FieldFeature<PlaneParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
