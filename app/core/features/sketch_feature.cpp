#include "core/features/sketch_feature.h"

#include <cmath>
#include <filesystem>

#include "core/features/modeling_context.h"
#include "core/kernel/artwork.h"
#include "core/kernel/bounds.h"
#include "core/kernel/guard.h"
#include "core/kernel/planes.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/text_outline.h"
#include "core/kernel/topology.h"
#include "core/model_limits.h"
#include "core/model_numbers.h"
#include "core/sketcher/entity_record_readers.h"
#include "core/sketcher/text_box.h"

namespace corvalen {
namespace {

bool finite(const gp_XYZ& v) { return std::isfinite(v.X()) && std::isfinite(v.Y()) && std::isfinite(v.Z()); }

gp_XY center_of(double u, double v) { return {u, v}; }

// An artwork record's faces, its notes added to `notes`; a null shape when its path is empty or
// names nothing.
TopoDS_Shape artwork_record_faces(const Value& record, std::vector<std::string>& notes) {
  ArtworkRecord artwork = read_artwork(record);
  std::error_code error;
  if (artwork.file_path.empty() || !std::filesystem::exists(artwork.file_path, error)) return {};
  kernel::ArtworkFaces faces =
      kernel::artwork_faces(artwork.file_path, artwork.scale, center_of(artwork.center_x, artwork.center_y));
  notes.insert(notes.end(), faces.notes.begin(), faces.notes.end());
  return faces.faces;
}

std::vector<kernel::Curve2d> contour_curves(const ContourRecord& contour) {
  std::vector<kernel::Curve2d> curves;
  for (const ContourSegment& s : contour.segments)
    curves.push_back(s.is_arc ? kernel::three_point_arc(s.p1, s.p2, s.p3) : kernel::line_segment(s.p1, s.p2));
  return curves;
}

// Adds one record's shape to the profile in the sketch's own frame; other types add nothing. What an
// artwork record leaves out goes to `notes`.
void add_record(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes) {
  const std::string type = entity_record_type(record);
  if (type == "rectangle") {
    RectangleRecord r = read_rectangle(record);
    profile.add(kernel::rectangle_face(r.width, r.height, center_of(r.center_x, r.center_y), r.angle));
  } else if (type == "circle") {
    CircleRecord r = read_circle(record);
    TopoDS_Shape disc = kernel::circle_face(r.radius, center_of(r.center_x, r.center_y));
    r.subtract ? profile.subtract(disc) : profile.add(disc);
  } else if (type == "polygon") {
    // Fewer than three points draw nothing here; the open-wire fallback may use them.
    PolygonRecord r = read_polygon(record);
    if (r.points.size() >= 3) profile.add(kernel::polygon_face(r.points));
  } else if (type == "slot") {
    SlotRecord r = read_slot(record);
    profile.add(kernel::slot_face(r.center1, r.center2, r.height));
  } else if (type == "regular_polygon") {
    RegularPolygonRecord r = read_regular_polygon(record);
    profile.add(kernel::regular_polygon_face(r.radius, r.sides, center_of(r.center_x, r.center_y), r.angle));
  } else if (type == "ellipse") {
    EllipseRecord r = read_ellipse(record);
    profile.add(kernel::ellipse_face(r.radius_x, r.radius_y, center_of(r.center_x, r.center_y), r.angle));
  } else if (type == "contour") {
    // A contour of open chains only gives no face here; the open-wire fallback draws it.
    std::vector<kernel::Curve2d> curves = contour_curves(read_contour(record));
    if (!curves.empty()) profile.add(kernel::contour_faces(curves));
  } else if (type == "text") {
    TextRecord r = read_text(record);
    const TextBox box = text_box(r.text, r.font_size, {r.center_x, r.center_y});
    profile.add(kernel::text_faces(r.text, r.font, r.font_size, center_of(box.min.u, box.min.v),
                                   center_of(box.max.u, box.max.v)));
  } else if (type == "svg_logo") {
    profile.add(artwork_record_faces(record, notes));
  }
}

bool usable(const TopoDS_Shape& profile) { return !profile.IsNull() && kernel::is_valid(profile); }

// The open polylines of the fallback records and the open paths of contour records, in record order,
// placed on the plane; a null shape when none is valid.
TopoDS_Shape fallback_wire(const Value& entities, const gp_Ax3& plane) {
  TopoDS_Shape wire;
  // Any failure inside the fallback leaves the profile as it was.
  (void)kernel::run_guarded([&] {
    std::vector<TopoDS_Wire> wires;
    for (const Value& record : entities) {
      std::vector<TopoDS_Wire> drawn;
      if (entity_record_type(record) == "contour")
        drawn = kernel::contour_path(contour_curves(read_contour(record)));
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
  static const FieldTable<P> table = {
      fields::text("plane_name", &P::plane_name),
      fields::record("entities", &P::entities),
      fields::record("plane_data", &P::plane_data),
  };
  return table;
}

void SketchFeature::add_entity(Value record) {
  Value& entities = parameters["entities"];
  if (entities.is_null()) entities = Value::array();
  if (!entities.is_array()) throw ParameterError("Parameter 'entities' must be a list.");
  entities.push_back(std::move(record));
}

std::optional<gp_Ax3> SketchFeature::resolve_plane(const ModelingContext& context, const SketchParams& p) {
  const Value* record = &p.plane_data;
  if (record->is_object() && !record->empty()) {
    gp_XYZ origin = get_vec3(*record, "origin", {0, 0, 0});
    gp_XYZ normal = get_vec3(*record, "normal", {0, 0, 1});
    gp_XYZ x_dir = get_vec3(*record, "x_dir", {1, 0, 0});
    if (!finite(origin) || !finite(normal) || !finite(x_dir)) {
      fail("The sketch plane record holds numbers that are not finite.");
      return std::nullopt;
    }
    gp_Ax3 plane;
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
  if (!within_model_space(local.shape()))
    return fail(std::string("Sketch geometry must lie within ") + kMaxModelCoordinateText + " mm of the sketch origin.");
  TopoDS_Shape profile = kernel::place_on_plane(local.shape(), plane);
  std::vector<TopoDS_Face> faces = kernel::indexed_faces(profile);
  if (faces.empty() || !usable(profile)) {
    profile = fallback_wire(entities, plane);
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
