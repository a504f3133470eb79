/*
 * Holds what features share during a recompute: bodies, sketches and planes by name, with the
 * planar faces of bodies mirrored as surface records among the sketches. sync_body_surfaces
 * compares the bodies with those of its last run, drops the records of changed or removed ones and
 * registers what is missing. A cache per body name, which contexts can share, saves collecting the
 * faces of an unchanged shape again.
 */
#include "core/features/modeling_context.h"

#include <TopoDS_Face.hxx>

#include <unordered_set>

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
  // A centre and normal that give no plane fall back to the XY plane, so one odd face does not end
  // the collection; origin and normal keep the measured values.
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
    // Skipped faces still use up their index: if face 0 is curved, the first record carries index
    // 1. This keeps face_index in step with kernel::indexed_faces.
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

// The pointer must not be null, since register_surfaces dereferences it without a test.
ModelingContext::ModelingContext(std::shared_ptr<SurfaceCaches> surface_caches)
    : surface_caches_(std::move(surface_caches)) {
  planes.set("XY Plane", kernel::xy_plane());
  planes.set("XZ Plane", kernel::xz_plane());
  planes.set("YZ Plane", kernel::yz_plane());
}

std::string ModelingContext::get_or_create_body_name(const std::string& prefix) const {
  auto hint = name_hints_.find(prefix);
  // The hint holds only while the stamp is the same; otherwise the search restarts at 1, as lower
  // numbers may be free again. With "Body 1" and "Body 2" present the result is "Body 3", and the
  // next call tries 3 first, because that name may not have been taken.
  int n = hint != name_hints_.end() && hint->second.stamp == bodies.stamp() ? hint->second.next : 1;
  for (;; ++n) {
    std::string candidate = prefix + " " + std::to_string(n);
    if (bodies.contains(candidate)) continue;
    name_hints_[prefix] = {bodies.stamp(), n};
    return candidate;
  }
}

void ModelingContext::forget_registered_surfaces() {
  // With no registered bodies and no synced shapes, the next sync finds nothing unchanged,
  // whatever the stamp is. The shared caches stay, so unchanged shapes are registered from them.
  registered_.clear();
  synced_shapes_.clear();
  synced_stamp_ = 0;
}

void ModelingContext::register_surfaces(const std::string& body_name, const TopoDS_Shape& body) {
  SurfaceCache& cache = (*surface_caches_)[body_name];
  // IsEqual compares the shared shape, location and orientation, not the geometry, so it is quick,
  // and a body rebuilt with equal dimensions counts as changed.
  if (cache.shape.IsNull() || !cache.shape.IsEqual(body)) {
    cache.shape = body;
    cache.entries.clear();
    // A failure ends this body's registration silently; faces already collected stay.
    (void)kernel::run_guarded([&] { collect_body_surfaces(cache.entries, body_name, body); });
  }
  for (const auto& [key, record] : cache.entries) sketches.set(key, record);
  // emplace does not overwrite an existing entry, so a stale body must be erased from registered_
  // before it gets here.
  registered_.emplace(body_name, body);
}

void ModelingContext::sync_body_surfaces() {
  // While `bodies` keeps the stamp of the last sync, its first entries are the bodies synced then,
  // in order: only their shapes can differ, and a glance at each tells which did.
  const auto& entries = bodies.entries();
  const bool in_step = synced_stamp_ == bodies.stamp() && entries.size() >= synced_shapes_.size();
  auto unchanged = [&](std::size_t i) {
    return in_step && i < synced_shapes_.size() && entries[i].second.IsEqual(synced_shapes_[i]);
  };
  // Bodies whose records no longer match. In step, a comparison by position is enough; otherwise
  // bodies may have gone or moved, so each registered one is looked up by name.
  std::unordered_set<std::string> stale;
  if (in_step) {
    for (std::size_t i = 0; i < synced_shapes_.size(); ++i)
      if (!unchanged(i)) stale.insert(entries[i].first);
  } else {
    for (const auto& [body_name, shape] : registered_) {
      const TopoDS_Shape* now = bodies.find(body_name);
      if (!now || !now->IsEqual(shape)) stale.insert(body_name);
    }
  }
  if (!stale.empty()) {
    // Old records go before new ones are added, because a changed body may have fewer faces or
    // other descriptions and its old keys would remain. The flag test spares real sketches.
    sketches.erase_if([&](const auto& entry) {
      return entry.second.is_body_surface && stale.count(entry.second.body_name) != 0;
    });
    for (const std::string& name : stale) registered_.erase(name);
  }
  // Out of step, unchanged is false for every body, and registered_ alone keeps those with current
  // records from being registered again.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!unchanged(i) && registered_.count(entries[i].first) == 0) register_surfaces(entries[i].first, entries[i].second);

  // The snapshot is updated last, because unchanged reads it up to this point.
  if (!in_step) synced_shapes_.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i >= synced_shapes_.size()) synced_shapes_.push_back(entries[i].second);
    else if (!entries[i].second.IsEqual(synced_shapes_[i])) synced_shapes_[i] = entries[i].second;
  }
  synced_stamp_ = bodies.stamp();
}

}  // namespace corvalen
