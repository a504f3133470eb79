/*
 * Keeps the feature history and derives bodies, sketches, planes and meshes from it. An edit
 * changes the feature list or the timeline marker, then recompute() runs the features before the
 * marker in order on a fresh context, replaying kept results where their inputs still match. The
 * context's results then replace the document's, meshes are refreshed for shapes that changed, and
 * the change callbacks run last, so they see a finished state.
 */
#include "core/document/document.h"

#include <algorithm>
#include <string>

#include "core/document/feature_reads.h"
#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/guard.h"
#include "core/log.h"
#include "core/tessellation/tessellate.h"
#include "core/tessellation/tessellate_bodies.h"

namespace corvalen {

Document::Document(std::string name_) : name(std::move(name_)) { kernel::initialize(); }

// The feature goes in at the marker, not at the end: with five features and the marker at 2 it
// becomes index 2 and the marker moves to 3, so it is active. The returned reference stays good
// when the list grows, because the list holds pointers.
BaseFeature& Document::add_feature(std::unique_ptr<BaseFeature> feature, bool recompute_now) {
  BaseFeature& added = *feature;
  timeline_index = std::clamp(timeline_index, 0, static_cast<int>(features.size()));
  features.insert(features.begin() + timeline_index, std::move(feature));
  ++timeline_index;
  if (recompute_now) recompute();
  return added;
}

void Document::remove_feature_at(int index) {
  if (index < 0 || index >= static_cast<int>(features.size())) return;
  features.erase(features.begin() + index);
  // Keeps the marker between the same two features: with the marker at 3, removing index 1 gives
  // 2, while removing index 3 leaves it at 3.
  if (timeline_index > index) --timeline_index;
  recompute();
}

void Document::remove_feature(const std::string& feature_id) {
  for (std::size_t i = 0; i < features.size(); ++i) {
    if (features[i]->feature_id == feature_id) {
      remove_feature_at(static_cast<int>(i));
      return;
    }
  }
}

void Document::set_timeline_index(int index) {
  int clamped = std::clamp(index, 0, static_cast<int>(features.size()));
  if (clamped == timeline_index) return;
  timeline_index = clamped;
  recompute();
}

BaseFeature* Document::get_feature(const std::string& feature_id) const {
  for (const auto& feature : features)
    if (feature->feature_id == feature_id) return feature.get();
  return nullptr;
}

bool Document::sketch_shown_by_default(const std::string& sketch_name) const {
  return consumed_sketch_names().count(sketch_name) == 0;
}

// Only features before the marker count, so moving it back past the feature that uses a sketch
// makes that sketch visible by default again.
std::set<std::string> Document::consumed_sketch_names() const {
  std::set<std::string> names;
  for (int i = 0; i < timeline_index && i < static_cast<int>(features.size()); ++i)
    for (std::string& name : features[static_cast<std::size_t>(i)]->consumed_sketches()) names.insert(std::move(name));
  return names;
}

// An explicit choice in the sketch's parameters wins; without one the sketch shows until an active
// feature consumes it.
bool Document::sketch_visible(const BaseFeature& sketch, const std::set<std::string>& consumed) {
  const std::optional<bool> chosen = fields::read_optional_truth(sketch.parameters, key_of(&SketchParams::visible));
  return chosen ? *chosen : consumed.count(sketch.name) == 0;
}

void Document::set_sketch_visible(const std::string& sketch_name, bool visible) {
  SketchRecord* record = sketches.find(sketch_name);
  if (!record) return;
  // The record names its own feature; another feature may carry the same name.
  BaseFeature* feature = get_feature(record->feature_id);
  if (!feature) return;
  const std::set<std::string> consumed = consumed_sketch_names();
  const std::string key(key_of(&SketchParams::visible));
  // A choice equal to the default is stored as no parameter, so the sketch goes on following the
  // default when a later feature consumes it.
  if (visible == (consumed.count(feature->name) == 0))
    feature->erase_parameter(key);
  else
    feature->set_parameter(key, visible);
  // The record is updated directly because no recompute follows here.
  record->visible = sketch_visible(*feature, consumed);
}

void Document::run_feature(ModelingContext& context, BaseFeature& feature,
                           const std::vector<OrderedMap<TopoDS_Shape>::Entry>& bodies_before) {
  feature.error_message.clear();
  bool ok = true;
  std::optional<std::string> raised = kernel::run_guarded([&] { ok = feature.compute(context); });
  // A feature may have changed bodies before it failed; putting them back lets the next features
  // build on the state before it.
  if (raised || !ok) context.bodies.assign(bodies_before);
  if (raised) {
    // Only a raised error sets the message here. A feature that returns false keeps the message it
    // set itself.
    feature.error_message = *raised;
    log_line("Feature '" + feature.name + "' raised error: " + *raised);
  } else if (!ok) {
    log_line("Feature '" + feature.name + "' execution failed: " + feature.error_message);
  }
  for (const std::string& note : feature.notes) log_line("Feature '" + feature.name + "' note: " + note);
}

// Runs the features in [begin, end) on one context, each seeing what the earlier ones left.
// Without keep_results every feature is computed and the kept results are neither read nor
// changed.
void Document::run_features(ModelingContext& context, int begin, int end, bool keep_results) {
  for (int i = begin; i < end; ++i) {
    BaseFeature& feature = *features[static_cast<std::size_t>(i)];
    if (!keep_results) {
      const std::vector<OrderedMap<TopoDS_Shape>::Entry> bodies_before = context.bodies.entries();
      run_feature(context, feature, bodies_before);
      continue;
    }
    // Replaying the effects also restores the error and notes, so a reused failure still shows as
    // one.
    if (const FeatureStep* kept = results_.reusable(feature, context)) {
      kept->effects.apply(context);
      feature.error_message = kept->error_message;
      feature.notes = kept->notes;
      continue;
    }
    std::optional<FeatureReads> reads = feature_reads(feature);
    std::optional<ReadStamp> stamp;
    // The stamp has to be taken before the run, since the feature may change the very bodies it
    // reads.
    if (reads) stamp = read_stamp(*reads, context);
    const EffectRecorder recorder(context);
    run_feature(context, feature, recorder.bodies_before());
    ++computed_features_;
    // A result is kept only while what the feature reads is what its parameters named before it ran.
    std::optional<FeatureReads> reads_after = feature_reads(feature);
    std::optional<FeatureEffects> effects = recorder.finish(context);
    // If the run changed what the feature reads, or its effects could not be recorded, the stamp
    // does not describe the result, so any older one is dropped too.
    if (!reads || !reads_after || reads_after->names != reads->names || reads_after->scope != reads->scope ||
        reads_after->target != reads->target || !effects) {
      results_.forget(feature.feature_id);
      continue;
    }
    results_.keep(feature.feature_id, FeatureStep{feature_inputs(feature), std::move(*reads), std::move(*stamp),
                                                  std::move(*effects), feature.error_message, feature.notes});
  }
}

void Document::recompute() {
  timeline_index = std::clamp(timeline_index, 0, static_cast<int>(features.size()));
  ModelingContext context(surface_caches_);
  // The suppressed flag follows from the marker alone; whatever it held before is overwritten.
  for (std::size_t i = 0; i < features.size(); ++i)
    features[i]->suppressed = static_cast<int>(i) >= timeline_index;

  computed_features_ = 0;
  run_features(context, 0, timeline_index, true);
  results_.keep_only(features);

  bodies = context.bodies;
  construction_planes = context.construction_planes;
  sketches.clear();
  for (auto& [key, record] : context.sketches)
    if (!record.is_body_surface) sketches.set(key, std::move(record));

  // Visibility waits until all features have run, because a sketch is consumed by features that
  // come after it.
  const std::set<std::string> consumed = consumed_sketch_names();
  for (int i = 0; i < timeline_index; ++i) {
    const BaseFeature& feature = *features[static_cast<std::size_t>(i)];
    if (feature.feature_type != FeatureType::SKETCH) continue;
    if (SketchRecord* record = sketches.find(feature.name)) record->visible = sketch_visible(feature, consumed);
  }

  refresh_meshes();

  notify_change();
}

// Two passes over the bodies: the first collects those without a usable mesh, the second assembles
// the new maps. Both must apply the same test in the same order, since the second takes the made
// meshes by position. With A unchanged and B and C new, made[0] is B's and made[1] is C's.
void Document::refresh_meshes() {
  OrderedMap<MeshData> meshes;
  OrderedMap<TopoDS_Shape> shapes;
  // Every body whose shape has no mesh kept is meshed in one go; the results go in in body order.
  std::vector<NamedShape> to_mesh;
  for (const auto& [body_name, body] : bodies) {
    const TopoDS_Shape* meshed = meshed_shapes_.find(body_name);
    const MeshData* kept = body_meshes.find(body_name);
    const RetiredMesh* retired = retired_meshes_.find(body_name);
    // IsEqual compares the underlying shape, location and orientation, not geometry, so a rebuilt
    // shape is meshed again even when it looks identical.
    if (!(meshed && kept && meshed->IsEqual(body)) && !(retired && retired->shape.IsEqual(body)))
      to_mesh.emplace_back(body_name, body);
  }
  std::vector<std::optional<MeshData>> made = tessellate_bodies(to_mesh, kDisplayDeflection);
  std::size_t next_made = 0;
  for (const auto& [body_name, body] : bodies) {
    const TopoDS_Shape* meshed = meshed_shapes_.find(body_name);
    MeshData* kept = body_meshes.find(body_name);
    if (meshed && kept && meshed->IsEqual(body)) {
      // The revision moves along with the mesh, as the mesh itself has not changed.
      meshes.put(body_name, std::move(*kept), body_meshes.revision(body_name));
      shapes.set(body_name, body);
      continue;
    }
    if (RetiredMesh* retired = retired_meshes_.find(body_name); retired && retired->shape.IsEqual(body)) {
      meshes.put(body_name, std::move(retired->mesh), retired->revision);
      shapes.set(body_name, body);
      retired_meshes_.erase(body_name);
      continue;
    }
    // The index advances even when meshing gave nothing, or later bodies would get the wrong mesh.
    // Such a body enters neither map, so the next refresh tries it again.
    if (std::optional<MeshData>& mesh = made[next_made++]) {
      meshes.set(body_name, std::move(*mesh));
      shapes.set(body_name, body);
    }
  }
  // A mesh whose body went away stays while a kept result makes that shape again (the marker back and on).
  for (auto& [body_name, shape] : meshed_shapes_) {
    MeshData* mesh = body_meshes.find(body_name);
    // A name in shapes has had its mesh moved out above or replaced by a newer one, so only the
    // other names still have a mesh to retire.
    if (!shapes.contains(body_name) && mesh)
      retired_meshes_.set(body_name, {shape, std::move(*mesh), body_meshes.revision(body_name)});
  }
  retired_meshes_.erase_if([&](const auto& entry) { return !results_.holds_body(entry.first, entry.second.shape); });
  body_meshes = std::move(meshes);
  meshed_shapes_ = std::move(shapes);
}

// Nullopt means no result is kept for the feature, which differs from an empty list: a kept result
// that made nothing.
std::optional<std::vector<std::string>> Document::names_made_by(const std::string& feature_id) const {
  const FeatureStep* step = results_.find(feature_id);
  if (!step) return std::nullopt;
  return step->effects.made;
}

void Document::recompute_from_scratch() {
  results_.clear();
  retired_meshes_.clear();
  // Without the recorded shapes no old mesh matches in refresh_meshes(), so every body is meshed
  // again.
  meshed_shapes_.clear();
  surface_caches_->clear();
  recompute();
}

// Callbacks stay registered and hear of the emptied document once, after all state is reset.
void Document::clear() {
  features.clear();
  results_.clear();
  retired_meshes_.clear();
  meshed_shapes_.clear();
  surface_caches_->clear();
  bodies.clear();
  body_meshes.clear();
  sketches.clear();
  construction_planes.clear();
  timeline_index = 0;
  selected_body.reset();
  notify_change();
}

void Document::add_change_callback(ChangeCallback callback) { change_callbacks_.push_back(std::move(callback)); }

void Document::notify_change() {
  // Counted before the callbacks run, so a callback already sees the new count.
  ++change_count_;
  // A copy: a callback may register another one while the list runs.
  std::vector<ChangeCallback> callbacks = change_callbacks_;
  for (const auto& callback : callbacks) {
    // Caught per callback, so one that throws does not keep the rest from running.
    try {
      callback();
    } catch (const std::exception& e) {
      log_line(std::string("Error in change callback: ") + e.what());
    } catch (...) {
      log_line("Error in change callback: unknown error");
    }
  }
}

}  // namespace corvalen
