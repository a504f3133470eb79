#include "core/features/hole_placement.h"

#include <algorithm>
#include <cctype>

#include "core/features/body_selection.h"
#include "core/features/hole_feature.h"
#include "core/kernel/bounds.h"
#include "core/kernel/planes.h"
#include "core/kernel/topology.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

bool present(const Value& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() && !it->is_null();
}

double stored_depth(const Value& p) { return std::max(0.5, get_model_number(p, "depth", HoleParams{}.depth)); }

bool gives_hole_point(const Value& entity) {
  if (!entity.is_object()) return false;
  std::string type = get_string(entity, "type");
  return type == "circle" || type == "rectangle" || type == "polygon" || type == "ellipse";
}

// The `axis` text upper-cased; "Z" when missing or empty.
std::string hole_axis(const Value& p) {
  std::string axis = get_string(p, "axis", HoleParams{}.axis);
  if (axis.empty()) return "Z";
  std::transform(axis.begin(), axis.end(), axis.begin(), [](unsigned char c) { return std::toupper(c); });
  return axis;
}

gp_Ax3 bounding_box_side(const TopoDS_Shape& body, const std::string& axis) {
  const kernel::Bounds box = kernel::bounding_box(body);
  const bool minimum = axis.find('-') != std::string::npos;
  const double sign = minimum ? -1.0 : 1.0;
  if (axis.rfind('X', 0) == 0)
    return kernel::make_plane({minimum ? box.min.X() : box.max.X(), 0, 0}, {0, 1, 0}, {sign, 0, 0});
  if (axis.rfind('Y', 0) == 0)
    return kernel::make_plane({0, minimum ? box.min.Y() : box.max.Y(), 0}, {1, 0, 0}, {0, sign, 0});
  return kernel::make_plane({0, 0, minimum ? box.min.Z() : box.max.Z()}, {1, 0, 0}, {0, 0, sign});
}

// The first placement rule that applies: sketch, stored face, face index, bounding-box side.
void place(HolePlacement& out, const OrderedMap<SketchRecord>& sketches, const TopoDS_Shape& body, const Value& p) {
  out.points = {gp_XY(get_model_number(p, "center_x", HoleParams{}.center_x),
                      get_model_number(p, "center_y", HoleParams{}.center_y))};

  const std::string sketch_name = get_string(p, "sketch_name");
  const SketchRecord* sketch = sketch_name.empty() ? nullptr : sketches.find(sketch_name);
  if (sketch && !sketch->is_body_surface) {
    out.work_plane = sketch->plane;
    std::vector<gp_XY> points;
    if (sketch->entities.is_array())
      for (const Value& entity : sketch->entities)
        if (gives_hole_point(entity))
          points.emplace_back(get_model_number(entity, "center_x", 0.0), get_model_number(entity, "center_y", 0.0));
    if (!points.empty()) out.points = std::move(points);
    return;
  }

  const std::optional<gp_XYZ> face_origin = get_vec3(p, "face_origin");
  const std::optional<gp_XYZ> face_normal = get_vec3(p, "face_normal");
  if (face_origin && face_normal && face_normal->Modulus() > 1e-4) {
    gp_XYZ n = *face_normal / face_normal->Modulus();
    out.work_plane = kernel::make_plane(*face_origin, kernel::face_frame(n).x_dir, n);
    return;
  }

  if (present(p, "face_index")) {
    const int index = get_int(p, "face_index", -1);
    const std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
    if (index >= 0 && index < static_cast<int>(faces.size())) {
      const TopoDS_Face& face = faces[static_cast<std::size_t>(index)];
      const gp_Pnt center = kernel::face_center(face);
      out.work_plane = kernel::make_plane(center.XYZ(), kernel::face_normal_at(face, center).XYZ());
      return;
    }
  }

  out.work_plane = bounding_box_side(body, hole_axis(p));
}

double cut_depth(const TopoDS_Shape& body, const Value& p) {
  const kernel::Bounds box = kernel::bounding_box(body);
  const gp_XYZ extent = box.max.XYZ() - box.min.XYZ();
  const double span = std::max({extent.X(), extent.Y(), extent.Z()}) + 20.0;
  return get_bool(p, "through_all", false) ? span : stored_depth(p);
}

}  // namespace

kernel::HoleCutterParams read_hole_cutter_params(const Value& p) {
  kernel::HoleCutterParams params;
  const double stored_diameter = get_model_number(p, "diameter", HoleParams{}.diameter);
  params.major_dia = stored_diameter;
  params.hole_type = get_string(p, "hole_type", HoleParams{}.hole_type);
  params.cbore_dia = get_model_number(p, "cbore_diameter", 1.6 * stored_diameter);
  params.cbore_depth = get_model_number(p, "cbore_depth", std::max(2.0, 0.5 * stored_diameter));
  params.csink_dia = get_model_number(p, "csink_diameter", 1.6 * stored_diameter);
  params.csink_angle = get_double(p, "csink_angle", HoleParams{}.csink_angle);
  params.is_threaded = get_bool(p, "is_threaded", HoleParams{}.is_threaded);
  params.pitch = get_model_number(p, "thread_pitch", HoleParams{}.thread_pitch);
  params.thread_modeled = get_bool(p, "thread_modeled", HoleParams{}.thread_modeled);
  if (params.is_threaded) {
    if (const ThreadSize* size = find_iso_metric_thread(get_string(p, "thread_size", HoleParams{}.thread_size))) {
      params.major_dia = size->major_diameter;
      params.pitch = size->pitch;
    }
  }
  params.hole_depth = stored_depth(p);
  return params;
}

std::optional<HolePlacement> resolve_hole(const Value& parameters, const OrderedMap<TopoDS_Shape>& bodies,
                                          const OrderedMap<SketchRecord>& sketches) {
  HolePlacement out;
  out.cutter = read_hole_cutter_params(parameters);
  const std::optional<std::string> chosen = body_or_last(bodies, get_string(parameters, "body_name"));
  if (!chosen) return std::nullopt;
  out.body_name = *chosen;
  const TopoDS_Shape& body = *bodies.find(out.body_name);
  out.cutter.hole_depth = cut_depth(body, parameters);
  place(out, sketches, body, parameters);
  if (out.cutter.hole_type == "Counterbore") out.counterbore_radius = kernel::counterbore_radius(out.cutter);
  if (out.cutter.hole_type == "Countersink") out.countersink_radius = kernel::countersink_radius(out.cutter);
  return out;
}

}  // namespace corvalen
