#pragma once
// Holes drilled into one body: simple, counterbored or countersunk, optionally with modelled
// ISO metric threads; placed on a sketch, a picked face, a face index or a bounding-box side.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <gp_XYZ.hxx>

#include "core/features/field_feature.h"

namespace corvalen {

struct ThreadSize {
  std::string_view name;
  double major_diameter;  // mm
  double pitch;           // mm
};

inline constexpr std::array<ThreadSize, 9> ISO_METRIC_THREADS{{
    {"M3x0.5", 3.0, 0.5},
    {"M4x0.7", 4.0, 0.7},
    {"M5x0.8", 5.0, 0.8},
    {"M6x1.0", 6.0, 1.0},
    {"M8x1.25", 8.0, 1.25},
    {"M10x1.5", 10.0, 1.5},
    {"M12x1.75", 12.0, 1.75},
    {"M16x2.0", 16.0, 2.0},
    {"M20x2.5", 20.0, 2.5},
}};

// The table entry of that name, or nullptr.
const ThreadSize* find_iso_metric_thread(std::string_view name);

struct HoleParams {
  static constexpr FeatureType kind = FeatureType::HOLE;
  static constexpr std::string_view default_name = "Hole";
  static const FieldTable<HoleParams>& fields();

  std::optional<std::string> body_name;
  double diameter = 10.0;
  double depth = 25.0;
  bool through_all = false;
  double center_x = 0.0;
  double center_y = 0.0;
  std::string axis = "Z";
  std::optional<int> face_index;
  std::optional<gp_XYZ> face_origin;
  std::optional<gp_XYZ> face_normal;
  std::optional<std::string> sketch_name;
  std::string hole_type = "Simple";  // "Simple", "Counterbore", "Countersink"
  double cbore_diameter = 16.0;
  double cbore_depth = 5.0;
  double csink_diameter = 16.0;
  double csink_angle = 90.0;
  bool is_threaded = false;
  std::string thread_size = "M10x1.5";
  double thread_pitch = 1.5;
  bool thread_modeled = true;
};

class HoleFeature : public FieldFeature<HoleParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;
};

}  // namespace corvalen
