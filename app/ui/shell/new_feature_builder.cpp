/*
 * Turns a confirmed form into a feature ready to be added to the document. build_new_feature finds
 * the tool's command row and calls its builder, which reads the form's map into typed parameters,
 * takes a name and returns the feature with its status message and flags for what follows. Nothing
 * here changes the document: the caller owns the returned feature and has to add it. The builders
 * share form_params for reading and made for packing the result, so most of them differ only in
 * their parameters and message.
 */
#include "ui/shell/new_feature_builder.h"

#include <cctype>
#include <vector>

#include "core/features/body_operation_features.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sweep_feature.h"
#include "core/number_format.h"
#include "ui/command_table.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

std::string num(double value) { return format_number(value); }

// The confirmed map read through the kind's field table, over `start` (the core's defaults unless a form
// gives its own).
template <class Params>
Params form_params(const BuildInput& c, Params start = {}) {
  // Reads in the form's mode through the table Params declares, so a field missing from that table
  // is not taken from the map.
  return read_fields(Params::fields(), c.map, Reading::Form, std::move(start));
}

// The feature of those values, which it keeps for its computes.
template <class Feature>
NewFeature made(const std::string& name, const typename Feature::Params& p, std::string message, bool zoom_fit,
                bool keep_edge_picker_on_error = false) {
  // NewFeature is filled by position: feature, message, zoom_fit, keep_edge_picker_on_error. The
  // message is used as given, so builders word it before calling.
  return {std::make_unique<Feature>(name, p), std::move(message), zoom_fit, keep_edge_picker_on_error};
}

std::string edge_scope(const std::vector<int>& edges, const std::string& selection_type) {
  // Clicked edges win over the selection type. Three picked edges give "3 clicked edge(s)"; with
  // none picked, a type of "All" gives "All edges".
  if (!edges.empty()) return std::to_string(edges.size()) + " clicked edge(s)";
  return selection_type + " edges";
}

// Fillet and chamfer: a size, and the edges picked or a selection type.
template <class Feature>
NewFeature edge_blend(const BuildInput& c, const std::string& kind, const char* size_label) {
  using Params = typename Feature::Params;
  const Params p = form_params<Params>(c);
  // Params::size is a pointer to the member that holds the size, so one template serves the
  // fillet's radius and the chamfer's distance without a branch.
  const double size = p.*Params::size;
  const std::string scope = edge_scope(p.edge_indices, p.selection_type);
  // The two flags at the end are false for zooming, since the view should stay on the edges, and
  // true for keeping the edge picker on an error, so the picked edges can be corrected.
  return made<Feature>(c.name(kind.c_str()), p,
                       "✔ Applied " + kind + " (" + size_label + ": " + num(size) + " mm on " + scope + ")", false,
                       true);
}

}  // namespace

// Takes finished parameters and a document instead of a form's input, so an extrude can also be
// made without a form. It therefore asks the document itself for a unique name.
NewFeature new_extrude(const ExtrudeParams& p, const Document& document) {
  const std::string name = document.unique_name("Extrude");
  return made<ExtrudeFeature>(
      name, p,
      "✔ Extrude feature '" + name + "' (" + p.operation + " " + signed_one_decimal(p.distance) + " mm) created!",
      true);
}

NewFeature build_extrude(const BuildInput& c) {
  ExtrudeParams start;
  // The form has its own starting operation, which differs in source from the core's default. It
  // is set before the map is read, so it serves as the starting value for that read.
  start.operation = EXTRUDE_FORM_OPERATION;
  return new_extrude(form_params(c, start), c.document);
}

NewFeature build_box(const BuildInput& c) {
  const auto p = form_params<BoxParams>(c);
  const std::string name = c.name("Box");
  const std::string size = num(p.length) + "x" + num(p.width) + "x" + num(p.height);
  return made<BoxFeature>(name, p, "✔ Created " + name + " (" + size + " mm)", true);
}

NewFeature build_cylinder(const BuildInput& c) {
  const auto p = form_params<CylinderParams>(c);
  const std::string name = c.name("Cylinder");
  return made<CylinderFeature>(
      name, p, "✔ Created " + name + " (Radius: " + num(p.radius) + " mm, Height: " + num(p.height) + " mm)", true);
}

NewFeature build_fillet(const BuildInput& c) { return edge_blend<FilletFeature>(c, "Fillet", "Radius"); }

NewFeature build_chamfer(const BuildInput& c) { return edge_blend<ChamferFeature>(c, "Chamfer", "Distance"); }

NewFeature build_shell(const BuildInput& c) {
  const auto p = form_params<ShellParams>(c);
  const std::string name = c.name("Shell");
  return made<ShellFeature>(name, p, "✔ Created " + name + " (Thickness: " + num(p.thickness) + " mm)", true);
}

NewFeature build_revolve(const BuildInput& c) {
  const auto p = form_params<RevolveParams>(c);
  const std::string name = c.name("Revolve");
  return made<RevolveFeature>(name, p, "✔ Created " + name + " (" + num(p.angle) + "° around " + p.axis + ")", true);
}

NewFeature build_hole(const BuildInput& c) {
  HoleParams start;
  // The form's own countersink diameter is put in before the read, in the same way as the
  // extrude's operation.
  start.csink_diameter = HOLE_FORM_CSINK_DIAMETER;
  const HoleParams p = form_params(c, start);
  const std::string name = c.name("Hole");
  // Empty for a plain hole, so the thread size appears in the message only when the hole is
  // threaded.
  const std::string thread_tag = p.is_threaded ? " • Threaded " + p.thread_size : "";
  return made<HoleFeature>(name, p, "✔ Created " + name + " (Ø " + num(p.diameter) + " mm" + thread_tag + ")", true);
}

NewFeature build_mirror(const BuildInput& c) {
  const auto p = form_params<MirrorParams>(c);
  const std::string name = c.name("Mirror");
  return made<MirrorFeature>(name, p, "✔ Created " + name + " (Reflected across " + p.plane + ")", true);
}

NewFeature build_plane(const BuildInput& c) {
  auto p = form_params<PlaneParams>(c);
  // The reference comes from what was picked in the window, not from the form's map. It is set
  // after the read, so it replaces whatever the read left there.
  p.reference_data = c.construction_ref;
  const std::string name = c.name("Plane");
  return made<PlaneFeature>(name, p, "✔ Created Construction Plane '" + name + "' (" + p.plane_type + ")", false);
}

NewFeature build_sweep(const BuildInput& c) {
  const auto p = form_params<SweepParams>(c);
  const std::string name = c.name("Sweep");
  return made<SweepFeature>(
      name, p, "✔ Created Sweep feature '" + name + "' (" + p.profile_sketch + " along " + p.path_sketch + ")", true);
}

NewFeature build_loft(const BuildInput& c) {
  const auto p = form_params<LoftParams>(c);
  std::string joined;
  // The arrow goes before each name but the first: sketches A, B and C give "A -> B -> C", and an
  // empty list gives an empty text.
  for (const std::string& n : p.sketch_names) joined += (joined.empty() ? "" : " -> ") + n;
  const std::string name = c.name("Loft");
  return made<LoftFeature>(name, p, "✔ Created Loft feature '" + name + "' (" + joined + ")", true);
}

NewFeature build_rib(const BuildInput& c) {
  const auto p = form_params<RibParams>(c);
  const std::string name = c.name("Rib");
  return made<RibFeature>(name, p, "✔ Created Rib / Web '" + name + "' (Thickness: " + num(p.thickness) + " mm)",
                          true);
}

NewFeature build_emboss(const BuildInput& c) {
  const auto p = form_params<EmbossParams>(c);
  const std::string name = c.name("Emboss");
  return made<EmbossFeature>(
      name, p, "✔ Created Emboss '" + name + "' (" + p.emboss_type + ": " + num(p.depth) + " mm)", true);
}

NewFeature build_move(const BuildInput& c) {
  const auto p = form_params<MoveParams>(c);
  // The body name is optional, and an unset one shows as empty quotes in the message. The
  // parameters keep it unset.
  return made<MoveFeature>(c.name("Move"), p, "✔ Applied Move / Copy to '" + p.body_name.value_or("") + "'", true);
}

NewFeature build_scale(const BuildInput& c) {
  const auto p = form_params<ScaleParams>(c);
  return made<ScaleFeature>(c.name("Scale"), p,
                            "✔ Scaled '" + p.body_name.value_or("") + "' by " + num(p.factor) + "x", true);
}

NewFeature build_sphere(const BuildInput& c) {
  const auto p = form_params<SphereParams>(c);
  const std::string name = c.name("Sphere");
  // The radius is shown without decimals, so 12.3 reads as 12 in the message; the feature keeps
  // the full value.
  return made<SphereFeature>(name, p, "✔ Created " + name + " (Radius: " + format_fixed(p.radius, 0) + " mm)", true);
}

NewFeature build_new_feature(const std::string& tool, const Value& map, const Document& document,
                             const Value& construction_ref) {
  const std::optional<Tool> known = known_tool(tool);
  const CommandRow* row = known ? standard_commands().command_for_tool(*known) : nullptr;
  // An unknown tool, a tool without a command row and a row without a builder all give an empty
  // NewFeature, so the caller must check for a missing feature before using it.
  if (!row || !row->build) return {};
  // Anything but an object, such as a null map, is replaced by an empty one, so the builders can
  // always look up fields by key.
  const Value parameters = map.is_object() ? map : Value::object();
  return row->build(BuildInput{parameters, document, construction_ref});
}

std::string cannot_apply_title(FeatureType type) {
  // Underscores become spaces and each word gets a capital: "linear_pattern" gives "Cannot Apply
  // Linear Pattern". word_start is true at the beginning and again after each space, including one
  // just made from an underscore.
  std::string words(feature_type_value(type));
  bool word_start = true;
  for (char& ch : words) {
    if (ch == '_') ch = ' ';
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold.
    if (word_start && ch != ' ') ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    word_start = ch == ' ';
  }
  return "Cannot Apply " + words;
}

// Shared with the sketch workflow, which words a picked pattern centre with it, so a change here
// alters both messages.
std::string signed_one_decimal(double value) { return format_signed(value, 1); }

}  // namespace corvalen::ui
