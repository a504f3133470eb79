#pragma once
// Sketch: entity records on a plane turned into a planar profile (faces, or an open wire), stored
// as the sketch record under the feature's name.
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include "core/features/base_feature.h"

namespace corvalen {

// The one record a sketch made without entities holds: a 50 x 30 rectangle at the plane origin.
Value default_sketch_entities();

struct SketchParams {
  std::string plane_name = "XY Plane";
  Value entities = default_sketch_entities();  // an empty list stays empty
  Value plane_data;                            // null: no plane record
};

class SketchFeature : public BaseFeature {
 public:
  explicit SketchFeature(std::string name = "Sketch", SketchParams params = {}, std::string feature_id = {});
  SketchFeature(std::string name, Value parameters, std::string feature_id);

  // Appends one entity record to `entities` (creating the list when missing); no recompute.
  void add_entity(Value record);

  bool compute(ModelingContext& context) override;

 private:
  // The sketch plane, or nullopt after fail().
  std::optional<gp_Ax3> resolve_plane(const ModelingContext& context);
  bool build(ModelingContext& context, const gp_Ax3& plane, const Value& entities);
};

}  // namespace corvalen
