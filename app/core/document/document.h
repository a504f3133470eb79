#pragma once
// The design: an ordered feature history with a rollback marker, and the results of its recompute.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/document/recompute_cache.h"
#include "core/features/base_feature.h"
#include "core/ordered_map.h"
#include "core/records.h"
#include "core/tessellation/mesh_data.h"

namespace corvalen {

// The outcome of adding or editing a feature through the checked paths below.
struct FeatureChange {
  bool found = true;  // false: no feature has the id asked for
  std::string error;  // the feature's error sentence; empty on success
  bool ok() const { return found && error.empty(); }
};

class Document {
 public:
  using ChangeCallback = std::function<void()>;

  explicit Document(std::string name = "Untitled");

  std::string name;
  std::vector<std::unique_ptr<BaseFeature>> features;
  int timeline_index = 0;

  OrderedMap<TopoDS_Shape> bodies;
  OrderedMap<MeshData> body_meshes;
  OrderedMap<SketchRecord> sketches;
  OrderedMap<Value> construction_planes;
  std::optional<std::string> selected_body;
  std::string filepath;

  // Inserts at the marker and advances it; recomputes unless told not to. Returns the feature.
  BaseFeature& add_feature(std::unique_ptr<BaseFeature> feature, bool recompute = true);
  void remove_feature_at(int index);
  void remove_feature(const std::string& feature_id);
  void set_timeline_index(int index);
  void recompute();
  // Forgets every result kept from earlier recomputes, then recomputes the whole history.
  void recompute_from_scratch();
  // How many features the last recompute computed; the other active ones kept their results.
  int computed_features() const { return computed_features_; }
  // The names of the bodies, sketches and construction planes the feature added to the design the
  // last time a recompute ran it; nullopt when none kept its result.
  std::optional<std::vector<std::string>> names_made_by(const std::string& feature_id) const;
  BaseFeature* get_feature(const std::string& feature_id) const;
  // Position of the feature with this id in the history, or -1.
  int feature_index(const std::string& feature_id) const;
  // Whether the sketch of this name is shown while its feature holds no visibility choice: a sketch that
  // a feature before the marker consumes is hidden.
  bool sketch_shown_by_default(const std::string& sketch_name) const;
  // Shows or hides the sketch record of this name and keeps the choice in the parameters of the feature
  // that made the record, only where it differs from the default (so turning a sketch off and on
  // leaves the feature as it was). No recompute runs.
  void set_sketch_visible(const std::string& sketch_name, bool visible);
  // "{prefix} N" for the lowest N >= 1 that no feature, sketch or construction plane is named.
  std::string unique_name(const std::string& prefix) const;

  // Adds at the marker and recomputes; a feature that reports an error is removed again, which
  // restores the history, the marker and the results, and its error is returned.
  FeatureChange add_feature_checked(std::unique_ptr<BaseFeature> feature);
  // Merges `values` into the parameters of the feature with this id (each key replaces or adds)
  // and recomputes; when the feature then reports an error, the old parameters come back and the
  // document recomputes again. A feature at or after the marker is judged by evaluate_through.
  FeatureChange edit_feature(const std::string& feature_id, const Value& values);
  // The error the feature at `index` reports when the history runs through it, whatever the marker,
  // left in its error_message; the results and the other features' error_message stay as they were.
  std::string evaluate_through(int index);
  void clear();

  void add_change_callback(ChangeCallback callback);
  void notify_change();
  // How many times the design has notified a change; every change of the history ends in one.
  std::uint64_t change_count() const { return change_count_; }

 private:
  std::set<std::string> consumed_sketch_names() const;
  // The one rule of a sketch record's visibility: the choice its feature's map holds (SketchParams::visible)
  // when it holds one, else hidden while an active feature consumes the sketch.
  static bool sketch_visible(const BaseFeature& sketch, const std::set<std::string>& consumed);
  // Meshes every body whose shape changed since the last recompute; the others keep their mesh.
  void refresh_meshes();
  // Runs features [begin, end) on the context, recording each one's error_message; with
  // keep_results, a feature whose kept result is still valid writes it again instead, and each
  // result computed is kept for the next recompute.
  void run_features(ModelingContext& context, int begin, int end, bool keep_results);
  // Computes one feature; a failed one leaves the bodies as it found them.
  void run_feature(ModelingContext& context, BaseFeature& feature,
                   const std::vector<OrderedMap<TopoDS_Shape>::Entry>& bodies_before);
  std::vector<ChangeCallback> change_callbacks_;
  std::uint64_t change_count_ = 0;
  // Results kept between recomputes, so a recompute computes only the features whose inputs changed.
  RecomputeCache results_;
  int computed_features_ = 0;
  // Meshes of the bodies the marker took away, while a kept result still makes the same shape.
  struct RetiredMesh {
    TopoDS_Shape shape;
    MeshData mesh;
    std::uint64_t revision;
  };
  OrderedMap<RetiredMesh> retired_meshes_;
  OrderedMap<TopoDS_Shape> meshed_shapes_;  // the shape each entry of body_meshes was made from
  std::shared_ptr<ModelingContext::SurfaceCaches> surface_caches_ = std::make_shared<ModelingContext::SurfaceCaches>();
};

}  // namespace corvalen
