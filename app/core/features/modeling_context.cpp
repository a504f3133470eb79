#include "core/features/modeling_context.h"

#include <TopoDS_Face.hxx>

#include "core/kernel/guard.h"
#include "core/kernel/planes.h"
#include "core/kernel/topology.h"

namespace corvalen {
namespace {

SketchRecord surface_record(const TopoDS_Face& face, const std::string& body_name, int index,
                            const gp_XYZ& center, const gp_XYZ& normal, const std::string& desc) {
  SketchRecord record;
  record.is_body_surface = true;
  record.sketch_obj = face;
  record.faces = {face};
  try {
    record.plane = kernel::make_plane(center, normal);
  } catch (const Standard_Failure&) {
    record.plane = kernel::xy_plane();
  }
  record.origin = center;
  record.normal = normal;
  record.body_name = body_name;
  record.face_index = index;
  record.desc = desc;
  record.visible = false;
  return record;
}

using SurfaceEntries = std::vector<std::pair<std::string, SketchRecord>>;

// Appends the records of the body's planar faces, three keys per face, in face order.
void collect_body_surfaces(SurfaceEntries& entries, const std::string& body_name, const TopoDS_Shape& body) {
  std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const TopoDS_Face& face = faces[i];
    if (!kernel::is_planar(face)) continue;
    gp_Pnt center = kernel::face_center(face);
    gp_XYZ normal = kernel::face_normal_at(face, center).XYZ();
    int index = static_cast<int>(i);
    std::string desc = surface_description(normal, center.XYZ(), index);
    SketchRecord record = surface_record(face, body_name, index, center.XYZ(), normal, desc);
    entries.emplace_back(face_record_name(body_name, desc), record);
    entries.emplace_back(face_number_name(body_name, index), record);
    entries.emplace_back(face_display_name(body_name, desc), std::move(record));
  }
}

}  // namespace

ModelingContext::ModelingContext() : ModelingContext(std::make_shared<SurfaceCaches>()) {}

ModelingContext::ModelingContext(std::shared_ptr<SurfaceCaches> surface_caches)
    : surface_caches_(std::move(surface_caches)) {
  planes.set("XY Plane", kernel::xy_plane());
  planes.set("XZ Plane", kernel::xz_plane());
  planes.set("YZ Plane", kernel::yz_plane());
}

std::string ModelingContext::get_or_create_body_name(const std::string& prefix) const {
  for (int n = 1;; ++n) {
    std::string candidate = prefix + " " + std::to_string(n);
    if (!bodies.contains(candidate)) return candidate;
  }
}

void ModelingContext::sync_body_surfaces() {
  std::unordered_map<std::string, bool> stale;
  for (const auto& [body_name, shape] : registered_) {
    const TopoDS_Shape* now = bodies.find(body_name);
    if (!now || !now->IsEqual(shape)) stale.emplace(body_name, true);
  }
  if (!stale.empty()) {
    sketches.erase_if([&](const auto& entry) {
      return entry.second.is_body_surface && stale.count(entry.second.body_name) != 0;
    });
    for (const auto& entry : stale) registered_.erase(entry.first);
  }
  for (const auto& entry : bodies) {
    const std::string& body_name = entry.first;  // named: clang cannot capture structured bindings
    const TopoDS_Shape& body = entry.second;
    if (registered_.count(body_name) != 0) continue;
    SurfaceCache& cache = (*surface_caches_)[body_name];
    if (cache.shape.IsNull() || !cache.shape.IsEqual(body)) {
      cache.shape = body;
      cache.entries.clear();
      // A failure ends this body's registration silently; faces already collected stay.
      (void)kernel::run_guarded([&] { collect_body_surfaces(cache.entries, body_name, body); });
    }
    for (const auto& [key, record] : cache.entries) sketches.set(key, record);
    registered_.emplace(body_name, body);
  }
}

}  // namespace corvalen
