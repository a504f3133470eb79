#include "core/document/feature_reads.h"

#include <array>
#include <cstdint>

#include "core/records.h"

namespace corvalen {
namespace {

// What each kind reads beyond the names its parameters hold.
struct KindReads {
  FeatureType type;
  BodyScope scope;
  const char* target_key;     // the key naming the body a TargetElse kind acts on
  bool new_body_operation;    // "operation": "New Body" makes a body under the next free name instead
  const char* written_key;    // a key naming what the kind writes, never what it reads
};

constexpr std::array<KindReads, 20> kKindReads{{
    // A sketch reads its plane (a plane name or a face of a named body); a plane its references.
    {FeatureType::SKETCH, BodyScope::Named, "", false, ""},
    {FeatureType::PLANE, BodyScope::Named, "", false, ""},
    // Both bodies are named; a missing one is an error.
    {FeatureType::COMBINE, BodyScope::Named, "", false, ""},
    // A new body: its stored name, or the next free one (then stored).
    {FeatureType::BOX, BodyScope::BodyNames, "", false, "body_name"},
    {FeatureType::CYLINDER, BodyScope::BodyNames, "", false, "body_name"},
    {FeatureType::SPHERE, BodyScope::BodyNames, "", false, "body_name"},
    {FeatureType::IMPORT, BodyScope::BodyNames, "", false, "body_name"},
    // The profile (a sketch, or a face of a named body) and the target body; without one, the last
    // body or the one the tool overlaps most.
    {FeatureType::EXTRUDE, BodyScope::TargetElse, "target_body", true, ""},
    {FeatureType::REVOLVE, BodyScope::TargetElse, "target_body", true, ""},
    {FeatureType::SWEEP, BodyScope::TargetElse, "target_body", true, ""},
    {FeatureType::LOFT, BodyScope::TargetElse, "target_body", true, ""},
    {FeatureType::RIB, BodyScope::TargetElse, "target_body", false, ""},
    {FeatureType::EMBOSS, BodyScope::TargetElse, "target_body", false, ""},
    // The named body, else the last one.
    {FeatureType::FILLET, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::CHAMFER, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::SHELL, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::HOLE, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::MIRROR, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::MOVE, BodyScope::TargetElse, "body_name", false, ""},
    {FeatureType::SCALE, BodyScope::TargetElse, "body_name", false, ""},
}};

void add_name(std::set<std::string>& names, const std::string& text) {
  names.insert(text);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return;
  std::string head = text.substr(0, colon);
  names.insert(head);
  const std::size_t last = head.find_last_not_of(" \t\n\r\f\v");
  const std::size_t first = head.find_first_not_of(" \t\n\r\f\v");
  if (last != std::string::npos) names.insert(head.substr(first, last - first + 1));
}

void add_names(std::set<std::string>& names, const Value& value) {
  if (value.is_string()) {
    add_name(names, value.get_ref<const std::string&>());
  } else if (value.is_object()) {
    for (const auto& entry : value.items()) add_names(names, entry.value());
  } else if (value.is_array()) {
    for (const Value& item : value) add_names(names, item);
  }
}

void append_bytes(std::string& out, const void* data, std::size_t size) {
  out.append(static_cast<const char*>(data), size);
}

void append_plane(std::string& out, const gp_Ax3& plane) {
  const gp_XYZ parts[4] = {plane.Location().XYZ(), plane.Direction().XYZ(), plane.XDirection().XYZ(),
                           plane.YDirection().XYZ()};
  for (const gp_XYZ& part : parts) {
    const double xyz[3] = {part.X(), part.Y(), part.Z()};
    append_bytes(out, xyz, sizeof xyz);
  }
}

void append_every_body(ReadStamp& stamp, const ModelingContext& context, bool with_shapes) {
  for (const auto& [name, shape] : context.bodies) {
    stamp.text += name;
    stamp.text += '\x1f';
    if (with_shapes) stamp.shapes.push_back(shape);
  }
}

}  // namespace

std::optional<FeatureReads> feature_reads(const BaseFeature& feature) {
  const KindReads* kind = nullptr;
  for (const KindReads& row : kKindReads)
    if (row.type == feature.feature_type) kind = &row;
  if (!kind) return std::nullopt;
  FeatureReads reads;
  reads.scope = kind->scope;
  if (feature.parameters.is_object()) {
    for (const auto& [key, value] : feature.parameters.items())
      if (key != kind->written_key) add_names(reads.names, value);
  }
  if (kind->scope == BodyScope::TargetElse) {
    reads.target = get_string(feature.parameters, kind->target_key);
    if (kind->new_body_operation && get_string(feature.parameters, "operation") == "New Body")
      reads.scope = BodyScope::BodyNames;
  }
  return reads;
}

ReadStamp read_stamp(const FeatureReads& reads, const ModelingContext& context) {
  ReadStamp stamp;
  for (const std::string& name : reads.names) {
    stamp.text += name;
    const TopoDS_Shape* body = context.bodies.find(name);
    stamp.text += body ? 'B' : '-';
    stamp.shapes.push_back(body ? *body : TopoDS_Shape());
    // A body's surface records follow from its shape, read above under the body's name.
    const SketchRecord* record = context.sketches.find(name);
    if (record && !record->is_body_surface) {
      const std::uint64_t revision = context.sketches.revision(name);
      stamp.text += 'S';
      append_bytes(stamp.text, &revision, sizeof revision);
    }
    if (const gp_Ax3* plane = context.planes.find(name)) {
      stamp.text += 'P';
      append_plane(stamp.text, *plane);
    }
    if (const Value* record_value = context.construction_planes.find(name)) {
      stamp.text += 'C';
      const std::vector<std::uint8_t> bytes = Value::to_cbor(*record_value);
      append_bytes(stamp.text, bytes.data(), bytes.size());
    }
    stamp.text += '\x1e';
  }
  if (reads.scope == BodyScope::BodyNames) {
    stamp.text += "names:";
    append_every_body(stamp, context, false);
  } else if (reads.scope == BodyScope::TargetElse) {
    const bool named = !reads.target.empty() && context.bodies.contains(reads.target);
    stamp.text += named ? "target" : "every:";
    if (!named) append_every_body(stamp, context, true);
  }
  return stamp;
}

bool ReadStamp::operator==(const ReadStamp& other) const {
  if (text != other.text || shapes.size() != other.shapes.size()) return false;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (!shapes[i].IsEqual(other.shapes[i])) return false;
  return true;
}

}  // namespace corvalen
