#pragma once
// Construction planes: offset from, turned about the x axis of, or midway along a reference plane.
#include <optional>
#include <string>

#include "core/features/base_feature.h"

namespace corvalen {

struct PlaneParams {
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

class PlaneFeature : public BaseFeature {
 public:
  explicit PlaneFeature(std::string name = "Plane 1", PlaneParams params = {}, std::string feature_id = {});
  PlaneFeature(std::string name, Value parameters, std::string feature_id);
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
