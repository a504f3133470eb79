#pragma once
// The design: an ordered feature history with a rollback marker, and the results of its recompute.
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
  BaseFeature* get_feature(const std::string& feature_id) const;
  void clear();

  void add_change_callback(ChangeCallback callback);
  void notify_change();

 private:
  std::set<std::string> consumed_sketch_names() const;
  // Meshes every body whose shape changed since the last recompute; the others keep their mesh.
  void refresh_meshes();
  std::vector<ChangeCallback> change_callbacks_;
  // Results kept between recomputes, so a recompute re-runs only from the first changed feature.
  RecomputeCache results_;
  OrderedMap<TopoDS_Shape> meshed_shapes_;  // the shape each entry of body_meshes was made from
  std::shared_ptr<ModelingContext::SurfaceCaches> surface_caches_ = std::make_shared<ModelingContext::SurfaceCaches>();
};

}  // namespace corvalen
