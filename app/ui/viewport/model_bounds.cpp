/*
 * Gathers the bounds that fit_bounds returns by growing a box from nothing. Body meshes contribute
 * their ready-made boxes, and rectangle records contribute corners worked out on their sketch's
 * plane. When nothing contributes the result stays empty, so a caller has to handle having no box.
 */
#include "ui/viewport/model_bounds.h"

#include <cmath>

namespace corvalen::ui {
namespace {

// A missing, non-numeric, infinite or NaN value gives the fallback, so one bad number cannot spoil
// the whole box.
double number_or(const Value& record, const char* key, double fallback) {
  auto it = record.find(key);
  if (it == record.end() || !is_number(*it)) return fallback;
  double value = it->get<double>();
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::optional<Box3> mesh_bounds(const OrderedMap<MeshData>& meshes) {
  std::optional<Box3> box;
  for (const auto& [name, mesh] : meshes) box = box_union(box, mesh.bbox);
  return box;
}

std::optional<Box3> sketch_rectangle_bounds(const OrderedMap<SketchRecord>& sketches) {
  std::optional<Box3> box;
  for (const auto& [name, sketch] : sketches) {
    // Sketches flagged as body surfaces add nothing, nor do those whose entities are not an array.
    if (sketch.is_body_surface || !sketch.entities.is_array()) continue;
    const gp_Ax3& plane = sketch.plane;
    const gp_XYZ o = plane.Location().XYZ(), x = plane.XDirection().XYZ(), y = plane.YDirection().XYZ();
    for (const Value& record : sketch.entities) {
      if (!record.is_object() || record.value("type", Value()) != "rectangle") continue;
      double w = number_or(record, "width", 50.0), h = number_or(record, "height", 30.0);
      double cx = number_or(record, "center_x", 0.0), cy = number_or(record, "center_y", 0.0);
      for (double su : {-0.5, 0.5})
        for (double sv : {-0.5, 0.5}) {
          // Width 50 about a centre of 10 puts corners at -15 and 35 along the plane's x axis. All
          // four corners are taken because on a tilted plane two opposite ones need not reach the
          // box's extremes.
          gp_XYZ p = o + (cx + su * w) * x + (cy + sv * h) * y;
          box = box_including(box, {p.X(), p.Y(), p.Z()});
        }
    }
  }
  return box;
}

std::optional<Box3> fit_bounds(const Document& document) {
  // A single mesh is enough to leave the rectangles out, even those lying outside it.
  if (!document.body_meshes.empty()) return mesh_bounds(document.body_meshes);
  return sketch_rectangle_bounds(document.sketches);
}

}  // namespace corvalen::ui
