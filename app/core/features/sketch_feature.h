#pragma once
// Sketch: entity records on a plane turned into a planar profile (faces, or an open wire), stored
// as the sketch record under the feature's name.
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include "core/features/field_feature.h"

namespace corvalen {

// The one record a sketch made without entities holds: a 50 x 30 rectangle at the plane origin.
Value default_sketch_entities();

struct SketchParams {
  static constexpr FeatureType kind = FeatureType::SKETCH;
  static constexpr std::string_view default_name = "Sketch";
  static const FieldTable<SketchParams>& fields();

  std::string plane_name = "XY Plane";
  Value entities = default_sketch_entities();  // an empty list stays empty
  Value plane_data;                            // null: no plane record
  // The user's choice to show or hide the sketch; unset, the document's default rule decides.
  std::optional<bool> visible{};
};

class SketchFeature : public FieldFeature<SketchParams> {
 public:
  using FieldFeature::FieldFeature;

  // Appends one entity record to `entities` (creating the list when missing); no recompute.
  void add_entity(Value record);

  bool compute(ModelingContext& context) override;

 private:
  // The sketch plane, or nullopt after fail().
  std::optional<gp_Ax3> resolve_plane(const ModelingContext& context, const SketchParams& p);
  bool build(ModelingContext& context, const gp_Ax3& plane, const SketchParams& p);
};

}  // namespace corvalen
