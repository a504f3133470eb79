#include "core/features/hole_feature.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/booleans.h"
#include "core/kernel/bounds.h"
#include "core/kernel/guard.h"
#include "core/kernel/hole_cutters.h"
#include "core/kernel/planes.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

template <class T>
Value optional_value(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

Value optional_vec3(const std::optional<gp_XYZ>& v) { return v ? vec3_value(*v) : Value(); }

bool present(const Value& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() && !it->is_null();
}

// Cutter settings with the compute defaults; a known thread size overrides diameter and pitch.
kernel::HoleCutterSpec read_cutter_spec(const Value& p) {
  kernel::HoleCutterSpec spec;
  const double stored_diameter = get_model_number(p, "diameter", HoleParams{}.diameter);
  spec.major_dia = stored_diameter;
  spec.hole_type = get_string(p, "hole_type", HoleParams{}.hole_type);
  spec.cbore_dia = get_model_number(p, "cbore_diameter", 1.6 * stored_diameter);
  spec.cbore_depth = get_model_number(p, "cbore_depth", std::max(2.0, 0.5 * stored_diameter));
  spec.csink_dia = get_model_number(p, "csink_diameter", 1.6 * stored_diameter);
  spec.csink_angle = get_double(p, "csink_angle", HoleParams{}.csink_angle);
  spec.is_threaded = get_bool(p, "is_threaded", HoleParams{}.is_threaded);
  spec.pitch = get_model_number(p, "thread_pitch", HoleParams{}.thread_pitch);
  spec.thread_modeled = get_bool(p, "thread_modeled", HoleParams{}.thread_modeled);
  if (spec.is_threaded) {
    if (const ThreadSize* size = find_iso_metric_thread(get_string(p, "thread_size", HoleParams{}.thread_size))) {
      spec.major_dia = size->major_diameter;
      spec.pitch = size->pitch;
    }
  }
  return spec;
}

struct WorkPlane {
  gp_Ax3 plane;
  std::vector<gp_XY> points;  // hole centres in the plane's (u, v)
};

bool gives_hole_point(const Value& entity) {
  if (!entity.is_object()) return false;
  std::string type = get_string(entity, "type");
  return type == "circle" || type == "rectangle" || type == "polygon" || type == "ellipse";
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
WorkPlane choose_work_plane(const ModelingContext& context, const TopoDS_Shape& body, const Value& p) {
  WorkPlane out;
  out.points = {gp_XY(get_model_number(p, "center_x", HoleParams{}.center_x),
                            get_model_number(p, "center_y", HoleParams{}.center_y))};

  const std::string sketch_name = get_string(p, "sketch_name");
  const SketchRecord* sketch = sketch_name.empty() ? nullptr : context.sketches.find(sketch_name);
  if (sketch && !sketch->is_body_surface) {
    out.plane = sketch->plane;
    std::vector<gp_XY> points;
    if (sketch->entities.is_array())
      for (const Value& entity : sketch->entities)
        if (gives_hole_point(entity))
          points.emplace_back(get_model_number(entity, "center_x", 0.0), get_model_number(entity, "center_y", 0.0));
    if (!points.empty()) out.points = std::move(points);
    return out;
  }

  const std::optional<gp_XYZ> face_origin = get_vec3(p, "face_origin");
  const std::optional<gp_XYZ> face_normal = get_vec3(p, "face_normal");
  if (face_origin && face_normal && face_normal->Modulus() > 1e-4) {
    gp_XYZ n = *face_normal / face_normal->Modulus();
    out.plane = kernel::make_plane(*face_origin, kernel::face_frame(n).x_dir, n);
    return out;
  }

  if (present(p, "face_index")) {
    const int index = get_int(p, "face_index", -1);
    const std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
    if (index >= 0 && index < static_cast<int>(faces.size())) {
      const TopoDS_Face& face = faces[static_cast<std::size_t>(index)];
      const gp_Pnt center = kernel::face_center(face);
      out.plane = kernel::make_plane(center.XYZ(), kernel::face_normal_at(face, center).XYZ());
      return out;
    }
  }

  std::string axis = get_string(p, "axis", HoleParams{}.axis);
  if (axis.empty()) axis = "Z";
  std::transform(axis.begin(), axis.end(), axis.begin(), [](unsigned char c) { return std::toupper(c); });
  out.plane = bounding_box_side(body, axis);
  return out;
}

double cut_depth(const TopoDS_Shape& body, const Value& p) {
  const kernel::Bounds box = kernel::bounding_box(body);
  const gp_XYZ extent = box.max.XYZ() - box.min.XYZ();
  const double span = std::max({extent.X(), extent.Y(), extent.Z()}) + 20.0;
  if (get_bool(p, "through_all", HoleParams{}.through_all)) return span;
  return std::max(0.5, get_model_number(p, "depth", HoleParams{}.depth));
}

}  // namespace

const ThreadSize* find_iso_metric_thread(std::string_view name) {
  for (const ThreadSize& size : ISO_METRIC_THREADS)
    if (size.name == name) return &size;
  return nullptr;
}

HoleFeature::HoleFeature(std::string name_, HoleParams h, std::string id)
    : HoleFeature(std::move(name_), Value::object(), std::move(id)) {
  Value& p = parameters;
  p["body_name"] = optional_name_value(h.body_name);
  p["diameter"] = h.diameter;
  p["depth"] = h.depth;
  p["through_all"] = h.through_all;
  p["center_x"] = h.center_x;
  p["center_y"] = h.center_y;
  p["axis"] = h.axis;
  p["face_index"] = optional_value(h.face_index);
  p["face_origin"] = optional_vec3(h.face_origin);
  p["face_normal"] = optional_vec3(h.face_normal);
  p["sketch_name"] = optional_value(h.sketch_name);
  p["hole_type"] = h.hole_type;
  p["cbore_diameter"] = h.cbore_diameter;
  p["cbore_depth"] = h.cbore_depth;
  p["csink_diameter"] = h.csink_diameter;
  p["csink_angle"] = h.csink_angle;
  p["is_threaded"] = h.is_threaded;
  p["thread_size"] = h.thread_size;
  p["thread_pitch"] = h.thread_pitch;
  p["thread_modeled"] = h.thread_modeled;
}

HoleFeature::HoleFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::HOLE, std::move(parameters_), std::move(id)) {}

bool HoleFeature::compute(ModelingContext& context) {
  std::string message;
  auto failure = kernel::run_guarded([&] {
    const kernel::HoleCutterSpec base_spec = read_cutter_spec(parameters);
    const std::optional<std::string> chosen = body_or_last(context, get_string(parameters, "body_name"));
    if (!chosen) {
      message = "No 3D bodies available to create hole in.";
      return;
    }
    const std::string body_name = *chosen;
    const TopoDS_Shape body = *context.bodies.find(body_name);

    kernel::HoleCutterSpec spec = base_spec;
    spec.hole_depth = cut_depth(body, parameters);
    const WorkPlane work = choose_work_plane(context, body, parameters);

    TopoDS_Shape result = body;
    for (const gp_XY& point : work.points)
      result = kernel::boolean(kernel::BooleanOp::Cut, result,
                               kernel::build_hole_cutter_at_plane(work.plane, point.X(), point.Y(), spec));

    // A hole that removes the whole body leaves nothing worth storing.
    if (kernel::is_empty_or_invalid(result)) {
      message = "Hole subtraction resulted in invalid geometry.";
      return;
    }
    const double before = kernel::volume(body);
    if (before - kernel::volume(result) <= 1e-6 * std::max(1.0, before)) {
      message = "Hole does not intersect the body.";
      return;
    }
    context.bodies.set(body_name, result);
  });
  if (failure) return fail(*failure);
  if (!message.empty()) return fail(message);
  return true;
}

}  // namespace corvalen
