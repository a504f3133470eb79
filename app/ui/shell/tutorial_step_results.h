#pragma once
// What the tutorial steps leave in a design, found by feature kind and by what each feature reads,
// so that a step can tell whether its result is already there and still stands.
#include <optional>
#include <string>

#include "core/document/document.h"
#include "core/features/feature_fields.h"

namespace corvalen::ui {

// Whether a step's feature stands: found, computed without error and before the history's marker.
enum class ResultState { missing, made, broken };

struct FoundResult {
  ResultState state = ResultState::missing;
  const BaseFeature* feature = nullptr;
};

FoundResult standing(const Document& document, const BaseFeature* feature);

// The first sketch on the XY Plane whose records hold a rectangle.
const BaseFeature* xy_rectangle_sketch(const Document& document);
// An extrude that cuts: operation "Cut" or a negative distance.
bool extrude_cuts(const BaseFeature& extrude);
// The first extrude of `sketch_name`: one that cuts (negative distance or "Cut") or one that does not.
const BaseFeature* extrude_of(const Document& document, const std::string& sketch_name, bool cut);
// The first extrude that cuts (or does not) and reports an error, such as one whose sketch is gone.
const BaseFeature* failing_extrude(const Document& document, bool cut);
// The first sketch drawn on an upward planar face of `body_name`.
const BaseFeature* top_face_sketch(const Document& document, const std::string& body_name);
// The first sketch drawn on an upward planar face of any body, one the design has or had, that an extrude
// cuts with: a pocket, whatever it was cut into.
const BaseFeature* pocket_sketch_of_any_body(const Document& document);
const BaseFeature* first_of_type(const Document& document, FeatureType type);
// The body a feature of the kind of `Params` makes or changes (its `body_name` parameter), or empty.
template <class Params>
std::string body_of(const BaseFeature* feature) {
  return feature ? get_string(feature->parameters, key_of(&Params::body_name)) : std::string();
}

// The first planar face of the body's mesh, in face order, whose normal points up (z within 0.1 of 1).
const FaceInfo* upward_face(const Document& document, const std::string& body_name);
// A sketch plane record on an upward face of `body_name` (as the viewport's plane picker hands it over).
bool is_top_face_record(const Value& plane_record, const std::string& body_name);

}  // namespace corvalen::ui
