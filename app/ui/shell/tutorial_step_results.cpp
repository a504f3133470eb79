/*
 * Judges from the document alone whether a tutorial step's result is there. The finders go through
 * the features in document order and match kind and stored parameters, so a feature the user made
 * by hand counts as well; standing then grades what was found. extrude_cuts and is_top_face_record
 * hold the rules that several finders share. The pointers returned lead into the document and hold
 * only until the feature or mesh behind them is removed or replaced.
 */
#include "ui/shell/tutorial_step_results.h"

#include <cmath>
#include <functional>

#include "core/features/extrude_feature.h"
#include "core/features/sketch_feature.h"

namespace corvalen::ui {
namespace {

const BaseFeature* first_feature(const Document& document, const std::function<bool(const BaseFeature&)>& wanted) {
  for (const auto& feature : document.features)
    if (wanted(*feature)) return feature.get();
  return nullptr;
}

// The slack on z is 0.1: 0.95 passes, 0.85 and -1 do not. A record without a normal does not point
// up.
bool points_up(const Value& record) {
  const std::optional<gp_XYZ> normal = get_vec3(record, "normal");
  return normal && std::fabs(normal->Z() - 1.0) < 0.1;
}

}  // namespace

FoundResult standing(const Document& document, const BaseFeature* feature) {
  if (!feature) return {};
  // The marker is exclusive: at 3, features 0 to 2 are active, and feature 3 counts as broken even
  // without an error.
  const bool active = document.feature_index(feature->feature_id) < document.timeline_index;
  return {active && feature->error_message.empty() ? ResultState::made : ResultState::broken, feature};
}

const BaseFeature* xy_rectangle_sketch(const Document& document) {
  return first_feature(document, [](const BaseFeature& feature) {
    if (feature.feature_type != FeatureType::SKETCH || get_string(feature.parameters, key_of(&SketchParams::plane_name)) != "XY Plane")
      return false;
    // A sketch without entities reads as an empty array and so holds no rectangle.
    const Value entities = feature.parameters.value(key_of(&SketchParams::entities), Value::array());
    for (const Value& record : entities)
      if (get_string(record, "type") == "rectangle") return true;
    return false;
  });
}

// Either sign is enough: a distance of -5 cuts under any operation, and "Cut" cuts with +5.
bool extrude_cuts(const BaseFeature& extrude) {
  return get_string(extrude.parameters, key_of(&ExtrudeParams::operation)) == "Cut" ||
         get_double(extrude.parameters, key_of(&ExtrudeParams::distance), 0.0) < 0.0;
}

const BaseFeature* extrude_of(const Document& document, const std::string& sketch_name, bool cut) {
  return first_feature(document, [&](const BaseFeature& feature) {
    return feature.feature_type == FeatureType::EXTRUDE &&
           get_string(feature.parameters, key_of(&ExtrudeParams::sketch_name)) == sketch_name && extrude_cuts(feature) == cut;
  });
}

const BaseFeature* failing_extrude(const Document& document, bool cut) {
  return first_feature(document, [cut](const BaseFeature& feature) {
    return feature.feature_type == FeatureType::EXTRUDE && extrude_cuts(feature) == cut &&
           !feature.error_message.empty();
  });
}

const BaseFeature* top_face_sketch(const Document& document, const std::string& body_name) {
  return first_feature(document, [&](const BaseFeature& feature) {
    // A sketch without plane data yields a null value, which is_top_face_record refuses.
    return feature.feature_type == FeatureType::SKETCH &&
           is_top_face_record(feature.parameters.value(key_of(&SketchParams::plane_data), Value()), body_name);
  });
}

const BaseFeature* pocket_sketch_of_any_body(const Document& document) {
  return first_feature(document, [&](const BaseFeature& feature) {
    if (feature.feature_type != FeatureType::SKETCH) return false;
    const Value plane = feature.parameters.value(key_of(&SketchParams::plane_data), Value());
    // The record's own body name is passed back in, so the name comparison always holds and the
    // other conditions decide. The body need not exist any more.
    return plane.is_object() && is_top_face_record(plane, get_string(plane, "body_name")) &&
           extrude_of(document, feature.name, true);
  });
}

const BaseFeature* first_of_type(const Document& document, FeatureType type) {
  return first_feature(document, [type](const BaseFeature& feature) { return feature.feature_type == type; });
}

const FaceInfo* upward_face(const Document& document, const std::string& body_name) {
  const MeshData* mesh = document.body_meshes.find(body_name);
  if (!mesh) return nullptr;
  for (const FaceInfo& face : mesh->faces_info)
    if (face.is_planar && std::fabs(face.normal[2] - 1.0) < 0.1) return &face;
  return nullptr;
}

bool is_top_face_record(const Value& plane_record, const std::string& body_name) {
  // An empty name is refused first; otherwise it could match a record that names no body.
  return plane_record.is_object() && !body_name.empty() && get_bool(plane_record, "is_surface", false) &&
         get_string(plane_record, "body_name") == body_name && points_up(plane_record);
}

}  // namespace corvalen::ui
