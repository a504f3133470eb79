#include "ui/shell/new_feature_builder.h"

#include <cctype>
#include <optional>

#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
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
#include "ui/shell/command_table.h"

namespace corvalen::ui {
namespace {

std::string num(double value) { return format_number(value); }

std::optional<std::string> optional_text(const Value& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::optional<int> optional_int(const Value& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !is_number(*it)) return std::nullopt;
  return it->get<int>();
}

std::vector<int> edge_indices(const Value& map) {
  std::vector<int> indices;
  auto it = map.find("edge_indices");
  if (it != map.end() && it->is_array())
    for (const Value& index : *it)
      if (is_number(index)) indices.push_back(index.get<int>());
  return indices;
}

std::string edge_scope(const std::vector<int>& edges, const std::string& selection_type) {
  if (!edges.empty()) return std::to_string(edges.size()) + " clicked edge(s)";
  return selection_type + " edges";
}

NewFeature made(std::unique_ptr<BaseFeature> feature, std::string message, bool zoom_fit,
                bool keep_edge_picker_on_error = false, std::vector<std::string> consumed = {}) {
  return {std::move(feature), std::move(message), zoom_fit, keep_edge_picker_on_error, std::move(consumed)};
}

// Fillet and chamfer: a size under `size_key`, and the edges picked or a selection type.
template <class Feature, class Params>
NewFeature edge_blend(const BuildInput& c, const std::string& kind, const char* size_key, double Params::*size,
                      const char* size_label) {
  Params p;
  p.body_name = optional_text(c.map, "body_name");
  p.*size = get_double(c.map, size_key, p.*size);
  p.selection_type = get_string(c.map, "selection_type", p.selection_type);
  p.edge_indices = edge_indices(c.map);
  const std::string scope = edge_scope(p.edge_indices, p.selection_type);
  return made(std::make_unique<Feature>(c.name(kind.c_str()), p),
              "✔ Applied " + kind + " (" + size_label + ": " + num(p.*size) + " mm on " + scope + ")", false, true);
}

}  // namespace

NewFeature build_extrude(const BuildInput& c) {
  ExtrudeParams p;
  p.sketch_name = get_string(c.map, "sketch_name", p.sketch_name);
  p.distance = get_double(c.map, "distance", p.distance);
  p.symmetric = get_bool(c.map, "symmetric", p.symmetric);
  p.operation = get_string(c.map, "operation", "Join");
  const std::string name = c.name("Extrude");
  return made(
      std::make_unique<ExtrudeFeature>(name, p),
      "✔ Extrude feature '" + name + "' (" + p.operation + " " + signed_one_decimal(p.distance) + " mm) created!", true,
      false, {p.sketch_name});
}

NewFeature build_box(const BuildInput& c) {
  BoxParams p;
  p.length = get_double(c.map, "length", p.length);
  p.width = get_double(c.map, "width", p.width);
  p.height = get_double(c.map, "height", p.height);
  const std::string name = c.name("Box");
  return made(std::make_unique<BoxFeature>(name, p),
              "✔ Created " + name + " (" + num(p.length) + "x" + num(p.width) + "x" + num(p.height) + " mm)", true);
}

NewFeature build_cylinder(const BuildInput& c) {
  CylinderParams p;
  p.radius = get_double(c.map, "radius", p.radius);
  p.height = get_double(c.map, "height", p.height);
  const std::string name = c.name("Cylinder");
  return made(std::make_unique<CylinderFeature>(name, p),
              "✔ Created " + name + " (Radius: " + num(p.radius) + " mm, Height: " + num(p.height) + " mm)", true);
}

NewFeature build_fillet(const BuildInput& c) {
  return edge_blend<FilletFeature>(c, "Fillet", "radius", &FilletParams::radius, "Radius");
}

NewFeature build_chamfer(const BuildInput& c) {
  return edge_blend<ChamferFeature>(c, "Chamfer", "length", &ChamferParams::length, "Distance");
}

NewFeature build_shell(const BuildInput& c) {
  ShellParams p;
  p.body_name = optional_text(c.map, "body_name");
  p.thickness = get_double(c.map, "thickness", p.thickness);
  p.open_face_index = optional_int(c.map, "open_face_index");
  p.open_top = get_bool(c.map, "open_top", p.open_top);
  const std::string name = c.name("Shell");
  return made(std::make_unique<ShellFeature>(name, p),
              "✔ Created " + name + " (Thickness: " + num(p.thickness) + " mm)", true);
}

NewFeature build_revolve(const BuildInput& c) {
  RevolveParams p;
  p.sketch_name = get_string(c.map, "sketch_name", p.sketch_name);
  p.axis = get_string(c.map, "axis", p.axis);
  p.angle = get_double(c.map, "angle", p.angle);
  p.operation = get_string(c.map, "operation", p.operation);
  const std::string name = c.name("Revolve");
  return made(std::make_unique<RevolveFeature>(name, p),
              "✔ Created " + name + " (" + num(p.angle) + "° around " + p.axis + ")", true, false, {p.sketch_name});
}

NewFeature build_hole(const BuildInput& c) {
  HoleParams p;
  p.diameter = get_double(c.map, "diameter", p.diameter);
  p.depth = get_double(c.map, "depth", p.depth);
  p.body_name = optional_text(c.map, "body_name");
  p.sketch_name = optional_text(c.map, "sketch_name");
  p.through_all = get_bool(c.map, "through_all", p.through_all);
  p.center_x = get_double(c.map, "center_x", p.center_x);
  p.center_y = get_double(c.map, "center_y", p.center_y);
  p.axis = get_string(c.map, "axis", p.axis);
  p.face_index = optional_int(c.map, "face_index");
  p.face_origin = get_vec3(c.map, "face_origin");
  p.face_normal = get_vec3(c.map, "face_normal");
  p.hole_type = get_string(c.map, "hole_type", p.hole_type);
  p.cbore_diameter = get_double(c.map, "cbore_diameter", p.cbore_diameter);
  p.cbore_depth = get_double(c.map, "cbore_depth", p.cbore_depth);
  p.csink_diameter = get_double(c.map, "csink_diameter", 18.0);
  p.csink_angle = get_double(c.map, "csink_angle", p.csink_angle);
  p.is_threaded = get_bool(c.map, "is_threaded", p.is_threaded);
  p.thread_size = get_string(c.map, "thread_size", p.thread_size);
  p.thread_pitch = get_double(c.map, "thread_pitch", p.thread_pitch);
  p.thread_modeled = get_bool(c.map, "thread_modeled", p.thread_modeled);
  const std::string name = c.name("Hole");
  const std::string thread_tag = p.is_threaded ? " • Threaded " + p.thread_size : "";
  return made(std::make_unique<HoleFeature>(name, p),
              "✔ Created " + name + " (Ø " + num(p.diameter) + " mm" + thread_tag + ")", true);
}

NewFeature build_mirror(const BuildInput& c) {
  MirrorParams p;
  p.body_name = optional_text(c.map, "body_name");
  p.plane = get_string(c.map, "plane", p.plane.get<std::string>());
  p.join_with_original = get_bool(c.map, "join_with_original", p.join_with_original);
  const std::string name = c.name("Mirror");
  return made(std::make_unique<MirrorFeature>(name, p),
              "✔ Created " + name + " (Reflected across " + p.plane.get<std::string>() + ")", true);
}

NewFeature build_plane(const BuildInput& c) {
  PlaneParams p;
  p.plane_type = get_string(c.map, "plane_type", p.plane_type);
  p.reference_plane = get_string(c.map, "reference_plane", p.reference_plane);
  p.distance = get_double(c.map, "distance", p.distance);
  p.angle = get_double(c.map, "angle", p.angle);
  p.reference_data = c.construction_ref;
  const std::string name = c.name("Plane");
  return made(std::make_unique<PlaneFeature>(name, p),
              "✔ Created Construction Plane '" + name + "' (" + p.plane_type + ")", false);
}

NewFeature build_sweep(const BuildInput& c) {
  SweepParams p;
  p.profile_sketch = get_string(c.map, "profile_sketch", p.profile_sketch);
  p.path_sketch = get_string(c.map, "path_sketch", p.path_sketch);
  p.operation = get_string(c.map, "operation", p.operation);
  const std::string name = c.name("Sweep");
  return made(std::make_unique<SweepFeature>(name, p),
              "✔ Created Sweep feature '" + name + "' (" + p.profile_sketch + " along " + p.path_sketch + ")", true,
              false, {p.profile_sketch, p.path_sketch});
}

NewFeature build_loft(const BuildInput& c) {
  LoftParams p;
  auto names = c.map.find("sketch_names");
  if (names != c.map.end() && names->is_array())
    for (const Value& n : *names)
      if (n.is_string()) p.sketch_names.push_back(n.get<std::string>());
  p.ruled = get_bool(c.map, "ruled", p.ruled);
  p.operation = get_string(c.map, "operation", p.operation);
  std::string joined;
  for (const std::string& n : p.sketch_names) joined += (joined.empty() ? "" : " -> ") + n;
  const std::string name = c.name("Loft");
  std::vector<std::string> consumed = p.sketch_names;
  return made(std::make_unique<LoftFeature>(name, p), "✔ Created Loft feature '" + name + "' (" + joined + ")", true,
              false, std::move(consumed));
}

NewFeature build_rib(const BuildInput& c) {
  RibParams p;
  p.sketch_name = get_string(c.map, "sketch_name", p.sketch_name);
  p.thickness = get_double(c.map, "thickness", p.thickness);
  p.depth = get_double(c.map, "depth", p.depth);
  const std::string name = c.name("Rib");
  return made(std::make_unique<RibFeature>(name, p),
              "✔ Created Rib / Web '" + name + "' (Thickness: " + num(p.thickness) + " mm)", true, false,
              {p.sketch_name});
}

NewFeature build_emboss(const BuildInput& c) {
  EmbossParams p;
  p.sketch_name = get_string(c.map, "sketch_name", p.sketch_name);
  p.depth = get_double(c.map, "depth", p.depth);
  p.emboss_type = get_string(c.map, "emboss_type", p.emboss_type);
  const std::string name = c.name("Emboss");
  return made(std::make_unique<EmbossFeature>(name, p),
              "✔ Created Emboss '" + name + "' (" + p.emboss_type + ": " + num(p.depth) + " mm)", true, false,
              {p.sketch_name});
}

NewFeature build_move(const BuildInput& c) {
  MoveParams p;
  p.body_name = optional_text(c.map, "body_name");
  p.dx = get_double(c.map, "dx", p.dx);
  p.dy = get_double(c.map, "dy", p.dy);
  p.dz = get_double(c.map, "dz", p.dz);
  p.rx = get_double(c.map, "rx", p.rx);
  p.ry = get_double(c.map, "ry", p.ry);
  p.rz = get_double(c.map, "rz", p.rz);
  p.copy = get_bool(c.map, "copy", p.copy);
  const std::string body = p.body_name.value_or("");
  return made(std::make_unique<MoveFeature>(c.name("Move"), p), "✔ Applied Move / Copy to '" + body + "'", true);
}

NewFeature build_scale(const BuildInput& c) {
  ScaleParams p;
  p.body_name = optional_text(c.map, "body_name");
  p.factor = get_double(c.map, "factor", p.factor);
  const std::string body = p.body_name.value_or("");
  return made(std::make_unique<ScaleFeature>(c.name("Scale"), p), "✔ Scaled '" + body + "' by " + num(p.factor) + "x",
              true);
}

NewFeature build_sphere(const BuildInput& c) {
  SphereParams p;
  p.radius = get_double(c.map, "radius", p.radius);
  const std::string name = c.name("Sphere");
  return made(std::make_unique<SphereFeature>(name, p), "✔ Created " + name + " (Radius: " + format_fixed(p.radius, 0) +
              " mm)", true);
}

NewFeature build_new_feature(const std::string& tool, const Value& map, const Document& document,
                             const Value& construction_ref) {
  const std::optional<Tool> known = known_tool(tool);
  const CommandRow* row = known ? standard_commands().command_for_tool(*known) : nullptr;
  if (!row || !row->build) return {};
  const Value parameters = map.is_object() ? map : Value::object();
  return row->build(BuildInput{parameters, document, construction_ref});
}

std::string cannot_apply_title(FeatureType type) {
  std::string words(feature_type_value(type));
  bool word_start = true;
  for (char& ch : words) {
    if (ch == '_') ch = ' ';
    if (word_start && ch != ' ') ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    word_start = ch == ' ';
  }
  return "Cannot Apply " + words;
}

std::string signed_one_decimal(double value) { return format_signed(value, 1); }

}  // namespace corvalen::ui
