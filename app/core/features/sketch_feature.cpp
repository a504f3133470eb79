/*
 * Turns the stored sketch records into one shape on a plane and files it in the context for later
 * features. compute() copies the parameters, resolves and range-checks the plane, then hands both
 * to build(), which fills a profile from the records and falls back to open wires when no valid
 * face results. The context's sketch record is written as the last step, so a run that fails adds
 * nothing to it. Kernel work runs inside run_guarded, whose returned message becomes the feature's
 * failure.
 */
#include "core/features/sketch_feature.h"

#include <cmath>

#include "core/features/modeling_context.h"
#include "core/kernel/bounds.h"
#include "core/kernel/guard.h"
#include "core/kernel/planes.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/model_limits.h"
#include "core/model_numbers.h"
#include "core/sketcher/entity_record_readers.h"
#include "core/sketcher/sketch_shape_kinds.h"

namespace corvalen {
namespace {

bool finite(const gp_XYZ& v) { return std::isfinite(v.X()) && std::isfinite(v.Y()) && std::isfinite(v.Z()); }

// Adds one record's shape to the profile in the sketch's own frame, by its kind's row; other types add
// nothing. What an artwork record leaves out goes to `notes`.
void add_record(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes) {
  // A type without a row gives a null kind, and a row may lack add_faces; both are skipped without
  // a note.
  const SketchShapeKind* kind = find_shape_kind(entity_record_type(record));
  if (kind && kind->profile.add_faces) kind->profile.add_faces(profile, record, notes);
}

bool usable(const TopoDS_Shape& profile) { return !profile.IsNull() && kernel::is_valid(profile); }

// The open polylines of the fallback records and the open paths of contour records, in record order,
// placed on the plane; a null shape when none is valid.
TopoDS_Shape fallback_wire(const Value& entities, const gp_Ax3& plane) {
  // Assigned only after the placed shape has passed usable(), so an exception at any earlier step
  // returns a null shape.
  TopoDS_Shape wire;
  // Any failure inside the fallback leaves the profile as it was.
  (void)kernel::run_guarded([&] {
    std::vector<TopoDS_Wire> wires;
    for (const Value& record : entities) {
      std::vector<TopoDS_Wire> drawn;
      const SketchShapeKind* kind = find_shape_kind(entity_record_type(record));
      // A kind's own open_paths wins; the polyline reader is asked only when the kind has none or
      // the type is unknown.
      if (kind && kind->profile.open_paths)
        drawn = kind->profile.open_paths(record);
      else if (std::vector<gp_XY> points = read_fallback_polyline(record); !points.empty())
        drawn = kernel::open_polylines({points});
      wires.insert(wires.end(), drawn.begin(), drawn.end());
    }
    TopoDS_Shape drawn = kernel::place_on_plane(kernel::wire_or_compound(wires), plane);
    if (usable(drawn)) wire = drawn;
  });
  return wire;
}

}  // namespace

Value default_sketch_entities() {
  Value rectangle = Value::object();
  rectangle["type"] = "rectangle";
  rectangle["width"] = 50.0;
  rectangle["height"] = 30.0;
  rectangle["center_x"] = 0.0;
  rectangle["center_y"] = 0.0;
  return Value::array({rectangle});
}

const FieldTable<SketchParams>& SketchParams::fields() {
  using P = SketchParams;
  // Built on the first call and shared by all later ones; each row ties a stored key to the member
  // it fills.
  static const FieldTable<P> table = {
      fields::text("plane_name", &P::plane_name),
      fields::record("entities", &P::entities),
      fields::record("plane_data", &P::plane_data),
      fields::optional_truth("visible", &P::visible),
  };
  return table;
}

void SketchFeature::add_entity(Value record) {
  // Must be a reference: the record has to land in the stored parameters, not in a copy.
  Value& entities = edit_parameters()["entities"];
  if (entities.is_null()) entities = Value::array();
  // Only a missing list is created. A value of another type is refused rather than overwritten,
  // and nothing here catches the error, so it reaches the caller.
  if (!entities.is_array()) throw ParameterError("Parameter 'entities' must be a list.");
  entities.push_back(std::move(record));
}

std::optional<gp_Ax3> SketchFeature::resolve_plane(const ModelingContext& context, const SketchParams& p) {
  const Value* record = &p.plane_data;
  // An absent or empty record is no error: the plane is then looked up by name. A filled record
  // wins over the name.
  if (record->is_object() && !record->empty()) {
    gp_XYZ origin = get_vec3(*record, "origin", {0, 0, 0});
    gp_XYZ normal = get_vec3(*record, "normal", {0, 0, 1});
    gp_XYZ x_dir = get_vec3(*record, "x_dir", {1, 0, 0});
    if (!finite(origin) || !finite(normal) || !finite(x_dir)) {
      fail("The sketch plane record holds numbers that are not finite.");
      return std::nullopt;
    }
    gp_Ax3 plane;
    // run_guarded returns a message on failure, so `!` means success. The second attempt drops
    // x_dir and leaves the x axis to make_plane: a bad x_dir costs the sketch its chosen rotation,
    // not its plane.
    if (!kernel::run_guarded([&] { plane = kernel::make_plane(origin, x_dir, normal); }) ||
        !kernel::run_guarded([&] { plane = kernel::make_plane(origin, normal); }))
      return plane;
    fail("The sketch plane record has no usable normal.");
    return std::nullopt;
  }
  if (const gp_Ax3* plane = context.planes.find(p.plane_name)) return *plane;
  fail("Plane '" + p.plane_name + "' not found.");
  return std::nullopt;
}

bool SketchFeature::compute(ModelingContext& context) {
  notes.clear();
  // Stays false on the early returns below, each of which has already called fail() with its own
  // sentence.
  bool ok = false;
  std::optional<std::string> raised = kernel::run_guarded([&] {
    SketchParams p = stored_params();
    std::optional<gp_Ax3> plane = resolve_plane(context, p);
    if (!plane) return;
    if (!within_model_space(plane->Location().XYZ())) {
      fail(std::string("The sketch plane origin must lie within ") + kMaxModelCoordinateText +
           " mm of the world origin.");
      return;
    }
    // Changes only the local copy: missing entities then get the "no entities" message below
    // instead of the type error.
    if (p.entities.is_null()) p.entities = Value::array();
    if (!p.entities.is_array()) throw ParameterError("Parameter 'entities' must be a list.");
    if (p.entities.empty()) {
      fail("Sketch contains no entities.");
      return;
    }
    ok = build(context, *plane, p);
  });
  if (raised) return fail(*raised);
  return ok;
}

bool SketchFeature::build(ModelingContext& context, const gp_Ax3& plane, const SketchParams& p) {
  const Value& entities = p.entities;
  kernel::SketchProfile local;
  for (const Value& record : entities) add_record(local, record, notes);
  // Tested before placement, while coordinates still count from the sketch origin. The plane's own
  // origin was tested in compute().
  if (!within_model_space(local.shape()))
    return fail(std::string("Sketch geometry must lie within ") + kMaxModelCoordinateText + " mm of the sketch origin.");
  TopoDS_Shape profile = kernel::place_on_plane(local.shape(), plane);
  // Taken from the placed shape, so the stored faces lie on the sketch plane together with
  // sketch_obj.
  std::vector<TopoDS_Face> faces = kernel::indexed_faces(profile);
  if (faces.empty() || !usable(profile)) {
    profile = fallback_wire(entities, plane);
    // Faces of the rejected profile must not be stored beside the wire; an empty list goes with a
    // sketch that has only open curves.
    faces.clear();
  }
  if (profile.IsNull()) return fail("Failed to create valid sketch geometry.");

  SketchRecord record;
  record.feature_id = feature_id;
  record.plane_name = p.plane_name;
  record.plane_data = p.plane_data;
  record.plane = plane;
  record.entities = entities;
  record.sketch_obj = profile;
  record.faces = std::move(faces);
  context.sketches.set(name, std::move(record));
  return true;
}

}  // namespace corvalen
