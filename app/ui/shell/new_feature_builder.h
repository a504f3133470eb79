#pragma once
// A confirmed form's parameter map turned into the new feature it asks for, with its success line.
#include <memory>
#include <string>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/value.h"

namespace corvalen::ui {

struct NewFeature {
  std::unique_ptr<BaseFeature> feature;  // null: the tool makes no feature
  std::string success_message;
  bool zoom_fit = false;
  bool keep_edge_picker_on_error = false;
};

// What a builder reads: the confirmed map, the document (for the new name) and, for a construction
// plane, the plane record picked in the viewport (or null).
struct BuildInput {
  const Value& map;
  const Document& document;
  const Value& construction_ref;
  std::string name(const char* prefix) const { return document.unique_name(prefix); }
};

// The feature for the command table's row of `tool` ("extrude", "box", ... "offset_plane") named with the
// lowest free number, its values read from `map` with the core's defaults; `construction_ref` is the plane
// record picked for a construction plane, or null. A tool whose row builds nothing gives no feature.
NewFeature build_new_feature(const std::string& tool, const Value& map, const Document& document,
                             const Value& construction_ref = Value());

// The extrude of these values (the extrude form's, or the arrow's), named with the lowest free number.
NewFeature new_extrude(const ExtrudeParams& params, const Document& document);

// The builders of the command table's rows, one per feature kind (the three planes share one).
NewFeature build_extrude(const BuildInput& input);
NewFeature build_revolve(const BuildInput& input);
NewFeature build_sweep(const BuildInput& input);
NewFeature build_loft(const BuildInput& input);
NewFeature build_rib(const BuildInput& input);
NewFeature build_emboss(const BuildInput& input);
NewFeature build_hole(const BuildInput& input);
NewFeature build_box(const BuildInput& input);
NewFeature build_cylinder(const BuildInput& input);
NewFeature build_sphere(const BuildInput& input);
NewFeature build_fillet(const BuildInput& input);
NewFeature build_chamfer(const BuildInput& input);
NewFeature build_shell(const BuildInput& input);
NewFeature build_mirror(const BuildInput& input);
NewFeature build_move(const BuildInput& input);
NewFeature build_scale(const BuildInput& input);
NewFeature build_plane(const BuildInput& input);

// "Cannot Apply Extrude", "Cannot Apply Plane": the kind's value with blanks for underscores, words capitalised.
std::string cannot_apply_title(FeatureType type);

// "+25.0", "-10.0": a sign and one decimal.
std::string signed_one_decimal(double value);

}  // namespace corvalen::ui
